#pragma once
// The mount table as the drive list sees it: which mounted file systems a user
// would pick as a "drive", and which drive a path lies on.

#include <string>
#include <string_view>
#include <vector>

namespace velkaro::platform {

struct MountEntry {
    std::string mountPoint;
    std::string type;
};

// Lines in the form of /proc/self/mounts; octal escapes (\040) are decoded.
std::vector<MountEntry> parseMountTable(std::string_view text);

// False for kernel and runtime file systems (proc, sysfs, cgroup, devpts,
// devfs, tmpfs outside /tmp, anything under /proc, /sys, /dev or /run except
// /run/media, macOS's /System/Volumes).
bool isUserMount(const MountEntry& entry);

// "/" first, then the other user mounts sorted, each once.
std::vector<std::string> pickDrives(const std::vector<MountEntry>& mounts);

// The longest drive that is `path` itself or a leading run of its components;
// "/" when none is. `path` must be absolute and normalised.
std::string longestDrivePrefix(const std::vector<std::string>& drives, const std::string& path);

}  // namespace velkaro::platform
