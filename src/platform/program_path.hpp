#pragma once
// Where the running program's file is, to find what is installed beside it.

#include <string>

namespace velkaro::platform {

// The directory of the program's file, symbolic links resolved, with a
// trailing '/'; empty when it cannot be found. `argv0` is the program's
// argv[0], which the portable form resolves (through PATH when it names no
// directory) where the system cannot say.
std::string programDirectory(const char* argv0);

}  // namespace velkaro::platform
