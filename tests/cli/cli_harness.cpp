/*
 * Runs the command line inside the test process, with string streams in place of the standard
 * ones, and returns its status and both outputs. For a test of failing streams, run swaps in a
 * stream whose buffer throws the system error such a stream would meet.
 */
#include "cli/cli_harness.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <streambuf>
#include <system_error>

namespace velkaro::cli {

CliHarness::CliHarness() : fs_(platform::realFileSystem()) {}

std::vector<std::string> CliHarness::names() const {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        out.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order, so tests could not compare the list
    // unsorted.
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// Takes nothing: every write fails as on a full disk, with its cause as the
// program's standard output gives it.
class FullDisk : public std::streambuf {
protected:
    // The buffer has no room of its own, so the first character written already lands here.
    int_type overflow(int_type) override { throw std::system_error(ENOSPC, std::generic_category()); }
};

// Standard input closed, as the platform's stream tells it.
class ClosedInput : public std::streambuf {
protected:
    int_type underflow() override { throw std::system_error(EBADF, std::generic_category()); }
};

}  // namespace

RunResult CliHarness::run(const std::vector<std::string>& args, const std::string& input,
                          Broken broken) {
    std::vector<const char*> argv = {"velkaro"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    std::istringstream in(input);
    FullDisk full;
    ClosedInput closed;
    std::ostream fullOut(&full);
    // Without this mask the stream would swallow the buffer's exception and only set badbit, and
    // the cause would be lost.
    fullOut.exceptions(std::ios::badbit);
    std::istream closedIn(&closed);
    RunResult r;
    r.status = runCommandLine(static_cast<int>(argv.size()), argv.data(), "3.0", fs_,
                              {broken == Broken::Output ? fullOut : out, err,
                               broken == Broken::Input ? closedIn : in});
    r.out = out.str();
    r.err = err.str();
    return r;
}

}  // namespace velkaro::cli
