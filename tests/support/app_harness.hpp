#pragma once
// The whole application on a headless desktop, in a fresh working directory,
// with a file system whose operations a test can make fail.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mainwin/program.hpp"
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
    std::unique_ptr<mainwin::Program> app;

    // Runs the queued script to its end.
    void run() { desktop.run(); }
    mainwin::Program& a() { return *app; }
    const ui::CellGrid& screen() const { return backend.screen(); }
    // Renders and returns the screen as it stands now.
    const ui::CellGrid& render();
    // The row of the screen on which `text` appears, or -1.
    int rowOf(const std::string& text);

    // Writes a generated overlay file of a release into the working
    // directory and returns its bytes.
    std::vector<std::uint8_t> makeOverlay(const std::string& name, std::string_view versionCode,
                                          std::uint32_t seed = 7);
    std::string path(const std::string& name) const { return dir.file(name); }
    std::vector<std::uint8_t> bytesOf(const std::string& name) const;
    // Queues File, Open..., the typed name and Enter.
    void queueOpen(const std::string& typed);
    // The same, and runs it.
    void open(const std::string& typed);
    // Queues File, Save... and the answer to the question.
    void queueSave(bool yes);
    // Queues File, Save As..., the typed name and Enter.
    void queueSaveAs(const std::string& typed);

private:
    std::string previousDirectory_;
};

}  // namespace velkaro::testsupport
