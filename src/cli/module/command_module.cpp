// The entry the program looks up when it loads the command line.

#include <iostream>

#include "cli/commands.hpp"

extern "C" __attribute__((visibility("default"))) int velkaro_command_line(
    int argc, const char* const* argv, const char* version) {
    return velkaro::cli::runCommandLine(argc, argv, version, velkaro::platform::realFileSystem(),
                                        {std::cout, std::cerr, std::cin});
}
