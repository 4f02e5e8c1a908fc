#pragma once
// Runs the command line as the program would, on files in a scratch folder,
// and keeps what it printed.

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "support/temp_dir.hpp"

namespace velkaro::cli {

struct RunResult {
    int status = 0;
    std::string out;
    std::string err;
};

// A standard stream that fails: output on a full disk, input closed.
enum class Broken { None, Output, Input };

class CliHarness {
public:
    explicit CliHarness(platform::FileSystem& fs) : fs_(fs) {}
    CliHarness();

    std::string path(const std::string& name) const { return dir_.file(name); }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        testsupport::writeTestFile(path(name), bytes);
    }
    void writeText(const std::string& name, const std::string& text) const {
        write(name, {text.begin(), text.end()});
    }
    std::vector<std::uint8_t> bytes(const std::string& name) const {
        return testsupport::readFileBytes(path(name));
    }
    // Names of the scratch folder, sorted; hidden ones included.
    std::vector<std::string> names() const;

    // Arguments after "velkaro"; a file name is taken as given, so tests
    // pass path(...) for files.
    RunResult run(const std::vector<std::string>& args, const std::string& input = "",
                  Broken broken = Broken::None);

private:
    testsupport::TempDir dir_;
    platform::FileSystem& fs_;
};

}  // namespace velkaro::cli
