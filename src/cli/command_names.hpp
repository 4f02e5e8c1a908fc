#pragma once
// The command line's subcommands. One argument that is none of these (and no
// option) is a file the editor starts with, so the program decides that
// without loading the command line.

#include <algorithm>
#include <array>
#include <string_view>

namespace velkaro::cli {

inline constexpr std::array<std::string_view, 5> kCommandNames = {"dump", "diff", "apply", "craft",
                                                                  "schema"};

// `velkaro ARGUMENT` starts the editor with ARGUMENT opened.
inline bool isEditorFileArgument(std::string_view argument) {
    return !argument.empty() && argument[0] != '-' &&
           std::find(kCommandNames.begin(), kCommandNames.end(), argument) == kCommandNames.end();
}

}  // namespace velkaro::cli
