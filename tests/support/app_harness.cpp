/*
 * Starts the program on a scripted backend inside a temporary directory and gives tests short ways
 * to drive it. The queue methods just add keystrokes to the backend's script; they take effect
 * when run() plays it, which open() does itself. The constructor changes directory and sets the
 * state folder before it starts the program, so that the program finds both in place.
 */
#include "support/app_harness.hpp"

#include <stdlib.h>

#include "file_bytes.hpp"
#include "overlay_gen.hpp"
#include "support/whole_frame.hpp"

namespace velkaro::testsupport {

AppHarness::AppHarness() : fs(platform::realFileSystem()) {
    previousDirectory_ = fs.currentDirectory();
    // Goes through the fault layer, so calls(Op::SetCurrentDirectory) is at least 1 when a test
    // begins.
    fs.setCurrentDirectory(dir.path());
    // What the program keeps between runs stays with the test.
    ::setenv("XDG_STATE_HOME", (dir.path() + "/state").c_str(), 1);
    app = mainwin::startApp(desktop, fs);
    // Every session of every test draws frame by frame only what changed.
    backend.beforeEachEvent = [this] { EXPECT_TRUE(sameAsWholeFrame(desktop)); };
}

// The body runs before the members are destroyed, so the directory is changed back before `dir`
// removes the one in use.
AppHarness::~AppHarness() { fs.setCurrentDirectory(previousDirectory_); }

const ui::CellGrid& AppHarness::render() {
    desktop.render();
    return backend.screen();
}

int AppHarness::rowOf(const std::string& text) {
    const ui::CellGrid& g = render();
    // The topmost row wins when the text appears twice; text broken over two rows is not found.
    for (int r = 0; r < g.rows(); ++r)
        if (g.rowText(r).find(text) != std::string::npos) return r;
    return -1;
}

std::vector<std::uint8_t> AppHarness::makeOverlay(const std::string& name,
                                                  std::string_view versionCode,
                                                  std::uint32_t seed) {
    const ovl::GameVersion* v = ovl::findGameVersion(versionCode);
    auto bytes = gen::makeOverlay(gen::defaultOverlaySpec(*v, seed));
    writeTestFile(path(name), bytes);
    return bytes;
}

std::vector<std::uint8_t> AppHarness::bytesOf(const std::string& name) const {
    return readFileBytes(path(name));
}

void AppHarness::queueOpen(const std::string& typed) {
    backend.alt('f').type("o").type(typed).key(ui::Key::Enter);
}

void AppHarness::open(const std::string& typed) {
    queueOpen(typed);
    run();
}

void AppHarness::queueSave(bool yes) {
    backend.alt('f').type("s").type(yes ? "y" : "n");
}

void AppHarness::queueSaveAs(const std::string& typed) {
    backend.alt('f').type("a").type(typed).key(ui::Key::Enter);
}

}  // namespace velkaro::testsupport
