// The entry the program looks up when it loads the command line.

#include <iostream>

#include "cli/commands.hpp"
#include "platform/streams.hpp"

extern "C" __attribute__((visibility("default"))) int velkaro_command_line(
    int argc, const char* const* argv, const char* version) {
    // Not std::cin and std::cout: they keep the cause of a failed read or
    // write from the program.
    std::istream in(&velkaro::platform::standardInput());
    std::ostream out(&velkaro::platform::standardOutput());
    out.exceptions(std::ios::badbit);
    return velkaro::cli::runCommandLine(argc, argv, version, velkaro::platform::realFileSystem(),
                                        {out, std::cerr, in});
}
