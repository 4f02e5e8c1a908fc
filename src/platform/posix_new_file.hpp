#pragma once
// NewFile over a POSIX descriptor: unnamed (O_TMPFILE) where the file system
// has it, else under a temporary name of its target (named_temporary.hpp).

#include <memory>
#include <string>

#include "platform/file_system.hpp"

namespace velkaro::platform {

// `forName` is the name the file is to get, which a named temporary carries;
// `allowUnnamed` false forces the named temporary, as on a file system
// without O_TMPFILE.
std::unique_ptr<NewFile> createPosixNewFile(const std::string& directory,
                                            const std::string& forName, bool allowUnnamed,
                                            Status* why);

// Gives `from` the name `to` without ever replacing a file of that name.
Status renameNoReplace(const std::string& from, const std::string& to);

// A stat of `path` as a FileIdentity (symlinks followed; `symlink` from lstat).
std::optional<FileIdentity> posixIdentity(const std::string& path, Status* why);

}  // namespace velkaro::platform
