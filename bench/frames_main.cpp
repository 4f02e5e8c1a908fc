// velkaro-bench-frames OUT: runs the scenario's steps on the headless
// application in the working directory (which must hold the scenario's
// overlay file) and writes the screen after start-up and after every step to
// OUT, for the ncurses reference program. OUT belongs outside the working
// directory, or the Open dialog would list it.

#include <cstdio>
#include <memory>

#include "frame_file.hpp"
#include "mainwin/program.hpp"
#include "platform/file_system.hpp"
#include "scenario.hpp"
#include "ui/desktop.hpp"
#include "ui/headless_backend.hpp"
#include "ui/term/colour_map.hpp"
#include "ui/term/curses_include.hpp"

namespace {

using namespace velkaro;

bench::Frame frameOf(const ui::CellGrid& grid, std::uint32_t trigger) {
    bench::Frame f;
    f.trigger = trigger;
    if (grid.cursor) {
        f.cursorRow = grid.cursor->row;
        f.cursorCol = grid.cursor->col;
    }
    for (int r = 0; r < bench::kFrameRows; ++r)
        for (int c = 0; c < bench::kFrameCols; ++c) {
            const ui::Cell& cell = grid.at(r, c);
            // As the terminal backend shows it on a 256-colour terminal.
            const ui::term::TerminalColours tc = ui::term::terminalColours(cell.fg, cell.bg, 256);
            f.cells[static_cast<std::size_t>(r * bench::kFrameCols + c)] = {
                cell.ch, static_cast<std::uint8_t>(tc.fg), static_cast<std::uint8_t>(tc.bg)};
        }
    return f;
}

// The events the terminal backend makes of the scenario's key bytes.
void queueKeys(ui::HeadlessBackend& b, std::string_view keys) {
    while (!keys.empty()) {
        if (keys.starts_with(bench::kDownKey)) {
            b.key(ui::Key::Down);
            keys.remove_prefix(bench::kDownKey.size());
        } else if (keys.size() >= 2 && keys[0] == '\033') {
            b.alt(keys[1]);
            keys.remove_prefix(2);
        } else {
            if (keys[0] == '\r') b.key(ui::Key::Enter);
            else if (keys[0] == '\t') b.key(ui::Key::Tab);
            else b.type(keys.substr(0, 1));
            keys.remove_prefix(1);
        }
    }
}

std::uint32_t triggerOf(std::string_view referenceKeys) {
    if (referenceKeys == bench::kDownKey) return bench::kKeyCodeFlag | KEY_DOWN;
    return static_cast<unsigned char>(referenceKeys[0]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: velkaro-bench-frames OUT\n", stderr);
        return 2;
    }
    ui::HeadlessBackend backend;
    ui::Desktop desktop(backend);
    auto app = mainwin::startApp(desktop, platform::realFileSystem());
    std::vector<bench::Frame> frames;
    backend.then([&](const ui::CellGrid& g) { frames.push_back(frameOf(g, 0)); });
    for (const bench::Step& step : bench::scenarioSteps(bench::allPhases())) {
        queueKeys(backend, step.velkaroKeys);
        const std::uint32_t trigger = triggerOf(step.referenceKeys);
        backend.then(
            [&frames, trigger](const ui::CellGrid& g) { frames.push_back(frameOf(g, trigger)); });
    }
    desktop.run();
    if (!app->state.fileLoaded()) {
        std::fprintf(stderr, "velkaro-bench-frames: %s was not loaded\n",
                     std::string(bench::kOverlayName).c_str());
        return 1;
    }
    if (!bench::writeFrames(argv[1], frames)) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
