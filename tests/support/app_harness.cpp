#include "support/app_harness.hpp"

namespace velkaro::testsupport {

AppHarness::AppHarness() : fs(platform::realFileSystem()) {
    previousDirectory_ = fs.currentDirectory();
    fs.setCurrentDirectory(dir.path());
    app = mainwin::startApp(desktop, fs);
}

AppHarness::~AppHarness() { fs.setCurrentDirectory(previousDirectory_); }

const ui::CellGrid& AppHarness::render() {
    desktop.render();
    return backend.screen();
}

int AppHarness::rowOf(const std::string& text) {
    const ui::CellGrid& g = render();
    for (int r = 0; r < g.rows(); ++r)
        if (g.rowText(r).find(text) != std::string::npos) return r;
    return -1;
}

}  // namespace velkaro::testsupport
