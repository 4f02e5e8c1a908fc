#pragma once
// The write lock of a file over flock(2): taken on the file's inode, so
// that every name of the file and every program that takes it shares it.

#include <memory>
#include <string>

#include "platform/file_system.hpp"

namespace velkaro::platform {

std::unique_ptr<FileLock> lockPosixFile(const std::string& path, Status* why);

}  // namespace velkaro::platform
