#include "cli/cli_harness.hpp"

#include <algorithm>
#include <filesystem>

namespace velkaro::cli {

CliHarness::CliHarness() : fs_(platform::realFileSystem()) {}

std::vector<std::string> CliHarness::names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

RunResult CliHarness::run(const std::vector<std::string>& args, const std::string& input) {
    std::vector<const char*> argv = {"velkaro"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    std::istringstream in(input);
    RunResult r;
    r.status = runCommandLine(static_cast<int>(argv.size()), argv.data(), "3.0", fs_,
                              {out, err, in});
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace velkaro::cli
