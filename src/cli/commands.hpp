#pragma once
// The command line: dump, diff and apply. Without arguments the program is
// the editor; main hands everything else to runCommandLine.

#include <iosfwd>
#include <string_view>

#include "platform/file_system.hpp"

namespace velkaro::cli {

struct Streams {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;  // a patch named "-"
};

// The exit status: 0 done (diff: no difference), 1 diff found one, 2 error.
int runCommandLine(int argc, const char* const* argv, std::string_view version,
                   platform::FileSystem& fs, Streams io);

}  // namespace velkaro::cli
