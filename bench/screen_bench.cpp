// The screen: one full frame of the main window with a file loaded, drawn
// into cells; and the terminal side of one keystroke (a Down or an Up in the
// ship list): the handlers, the frame and the bytes curses sends for it, on
// the pseudo-terminal of pty_terminal.hpp.

#include <benchmark/benchmark.h>

#include <memory>

#include "mainwin/program.hpp"
#include "platform/file_system.hpp"
#include "pty_terminal.hpp"
#include "scratch.hpp"
#include "ui/desktop.hpp"
#include "ui/headless_backend.hpp"
#include "ui/term/terminal_backend.hpp"

namespace velkaro::bench {
namespace {

// The main window with the scratch file loaded and its second craft shown,
// the list focused.
std::unique_ptr<mainwin::Program> loadedApp(ui::Desktop& desktop) {
    auto app = mainwin::startApp(desktop, platform::realFileSystem());
    app->open.Dir1->setPath(scratch().dir());
    app->open.tbFilename->setText(Scratch::kOverlay);
    mainwin::loadOverlayFile(app->fileView);
    desktop.dispatch(ui::InputEvent::ofKey(ui::Key::Down));
    desktop.dispatch(ui::InputEvent::ofKey(ui::Key::Down));
    desktop.render();
    return app;
}

void BM_FrameIntoCells(benchmark::State& state) {
    ui::HeadlessBackend backend;
    ui::Desktop desktop(backend);
    auto app = loadedApp(desktop);
    if (!app->state.fileLoaded()) state.SkipWithError("not loaded");
    for (auto _ : state) {
        desktop.markAllDirty();
        desktop.render();
        benchmark::DoNotOptimize(desktop.grid());
    }
}
BENCHMARK(BM_FrameIntoCells)->Name("frame_into_cells")->Unit(benchmark::kMicrosecond);

// Down and Up in turn: every frame shows another craft's fields.
void BM_KeystrokeOnTerminal(benchmark::State& state) {
    PtyTerminal& pty = PtyTerminal::instance();
    static ui::TerminalBackend terminal;  // one per process, kept to the end
    ui::Desktop desktop(terminal);
    auto app = loadedApp(desktop);
    if (!app->state.fileLoaded()) state.SkipWithError("not loaded");
    pty.waitQuiet();
    const long before = pty.bytesSoFar();
    bool down = true;
    for (auto _ : state) {
        desktop.dispatch(ui::InputEvent::ofKey(down ? ui::Key::Down : ui::Key::Up));
        desktop.render();
        down = !down;
    }
    pty.waitQuiet();
    state.counters["bytes_per_frame"] =
        double(pty.bytesSoFar() - before) / double(state.iterations());
}
BENCHMARK(BM_KeystrokeOnTerminal)
    ->Name("keystroke_frame_on_terminal")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velkaro::bench
