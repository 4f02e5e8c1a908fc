#pragma once
// The whole application on a headless desktop, in a fresh working directory,
// with a file system whose operations a test can make fail.

#include <memory>
#include <string>

#include "mainwin/app.hpp"
#include "support/fault_file_system.hpp"
#include "support/temp_dir.hpp"
#include "ui/headless_backend.hpp"

namespace velkaro::testsupport {

class AppHarness {
public:
    AppHarness();
    ~AppHarness();

    TempDir dir;
    FaultFileSystem fs;
    ui::HeadlessBackend backend;
    ui::Desktop desktop{backend};
    std::unique_ptr<mainwin::App> app;

    // Runs the queued script to its end.
    void run() { desktop.run(); }
    mainwin::App& a() { return *app; }
    const ui::CellGrid& screen() const { return backend.screen(); }
    // Renders and returns the screen as it stands now.
    const ui::CellGrid& render();
    // The row of the screen on which `text` appears, or -1.
    int rowOf(const std::string& text);

private:
    std::string previousDirectory_;
};

}  // namespace velkaro::testsupport
