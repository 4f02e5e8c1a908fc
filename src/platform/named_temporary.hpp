#pragma once
// Temporary files that carry the name of the file they are made for and the
// id of the process making them: ".TARGET.velkaro-PID-N.tmp" beside TARGET.
// A process killed before it renamed or removed one leaves a name that the
// next load of TARGET recognises as its own and removes once that process
// is gone. Made with O_EXCL, so that an existing file is never reused.

#include <string>
#include <string_view>

#include "platform/file_system.hpp"

namespace velkaro::platform {

struct NamedTemporary {
    int fd = -1;       // open for writing; the caller closes it
    std::string path;  // directory joined with the temporary's name
};

// A new empty file, mode 0600, in `directory`, named for `target` (a name in
// that directory) and this process. Nothing, and `why`, when it cannot be made.
std::optional<NamedTemporary> createNamedTemporary(const std::string& directory,
                                                   const std::string& target, Status* why);

// The start every temporary and replacement copy of `target` has:
// ".TARGET.velkaro-" (a very long name cut, so that the whole fits in a name).
std::string leftOverPrefixFor(const std::string& target);

// `entry` (a name in `target`'s directory) is a temporary or a replacement
// copy (".TARGET.velkaro-PID.new") of `target` whose process is no longer
// running; this process's own count as gone only with `ownGone`.
bool isLeftOverOf(const std::string& target, std::string_view entry, bool ownGone = false);

}  // namespace velkaro::platform
