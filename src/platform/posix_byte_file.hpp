#pragma once
// ByteFile over a POSIX file descriptor.

#include <memory>
#include <string>

#include "platform/file_system.hpp"

namespace velkaro::platform {

// Opens an existing regular file; never creates one.
std::unique_ptr<ByteFile> openPosixByteFile(const std::string& path, OpenMode mode, Status* why);

}  // namespace velkaro::platform
