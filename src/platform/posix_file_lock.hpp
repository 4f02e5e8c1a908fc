#pragma once
// The write and read locks of a file over flock(2): taken on the file's
// inode, so that every name of the file and every program that takes them
// shares them. Readers share theirs; a writer's excludes every other.

#include <memory>
#include <string>

#include "platform/file_system.hpp"

namespace velkaro::platform {

enum class LockKind { Write, Read };

std::unique_ptr<FileLock> lockPosixFile(const std::string& path, LockKind kind, Status* why);

}  // namespace velkaro::platform
