/*
 * Turns the text of a mount table into the list of drives a user would pick from, and finds the
 * drive a path lies on. parseMountTable splits the lines into entries, pickDrives keeps those that
 * isUserMount accepts, and longestDrivePrefix matches a path against such a list. The functions
 * work only on their arguments and keep no state.
 */
#include "platform/mount_table.hpp"

#include <algorithm>
#include <iterator>

namespace velkaro::platform {

namespace {

// Turns a backslash and three octal digits back into the byte they stand for: "\040" gives 0*64 +
// 4*8 + 0 = 32, a space. A backslash without three octal digits after it is kept as it is.
std::string decodeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            std::string_view digits = field.substr(i + 1, 3);
            bool octal = std::all_of(digits.begin(), digits.end(),
                                     [](char c) { return c >= '0' && c <= '7'; });
            if (octal) {
                int value = (digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0');
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The field of `line` that starts at or after `pos`, blanks before it
// skipped; `pos` moves past it. Empty when the line has no more.
std::string_view nextField(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && isBlank(line[pos])) {
        ++pos;
    }
    const std::size_t start = pos;
    while (pos < line.size() && !isBlank(line[pos])) {
        ++pos;
    }
    return line.substr(start, pos - start);
}

// The separator after the root must match too, so "/running" is not under "/run". A root of "/"
// matches only itself here, because the character after it in "/home" is 'h'.
bool isUnder(std::string_view path, std::string_view root) {
    return path == root || (path.size() > root.size() && path.substr(0, root.size()) == root &&
                            path[root.size()] == '/');
}

constexpr std::string_view kPseudoTypes[] = {
    "proc",        "sysfs",           "devtmpfs",    "devpts",
    "cgroup",      "cgroup2",         "securityfs",  "pstore",
    "debugfs",     "tracefs",         "configfs",    "fusectl",
    "mqueue",      "hugetlbfs",       "bpf",         "autofs",
    "binfmt_misc", "efivarfs",        "selinuxfs",   "nsfs",
    "rpc_pipefs",  "ramfs",           "squashfs",    "overlay",
    "fuse.lxcfs",  "fuse.gvfsd-fuse", "fuse.portal",
    // The BSDs' and macOS's, as getmntinfo names them.
    "devfs",       "fdescfs",         "procfs",      "linprocfs",
    "linsysfs",    "mtmfs",           "nfsd",
};

}  // namespace

std::vector<MountEntry> parseMountTable(std::string_view text) {
    std::vector<MountEntry> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Device, mount point and type lead; the options after them are
        // never read.
        const std::string_view line = text.substr(pos, end - pos);
        std::size_t at = 0;
        nextField(line, at);
        const std::string_view mountPoint = nextField(line, at);
        const std::string_view type = nextField(line, at);
        // A line with fewer than three fields, a blank one included, is skipped. The mount point
        // is decoded only now, after the split, because a decoded space would have cut it in two.
        if (!type.empty()) {
            entries.push_back({decodeMountField(mountPoint), std::string(type)});
        }
        pos = end + 1;
    }
    return entries;
}

bool isUserMount(const MountEntry& entry) {
    const std::string& at = entry.mountPoint;
    // Comes before the type checks so that the root counts even when its type is in the list, as
    // with an overlay root.
    if (at == "/") {
        return true;
    }
    if (at.empty() || at.front() != '/') {
        return false;
    }
    if (std::find(std::begin(kPseudoTypes), std::end(kPseudoTypes), entry.type) !=
        std::end(kPseudoTypes)) {
        return false;
    }
    if (entry.type == "tmpfs" && at != "/tmp") {
        return false;
    }
    // Below /run only what lies under /run/media counts: "/run/media/ann/usb" is kept,
    // "/run/media" itself and "/run/lock" are not.
    if (isUnder(at, "/run")) {
        return isUnder(at, "/run/media") && at != "/run/media";
    }
    // macOS mounts the parts of its system volume under /System/Volumes.
    return !isUnder(at, "/proc") && !isUnder(at, "/sys") && !isUnder(at, "/dev") &&
           !isUnder(at, "/snap") && !isUnder(at, "/System/Volumes");
}

std::vector<std::string> pickDrives(const std::vector<MountEntry>& mounts) {
    std::vector<std::string> others;
    for (const MountEntry& entry : mounts) {
        if (entry.mountPoint != "/" && isUserMount(entry)) {
            others.push_back(entry.mountPoint);
        }
    }
    // unique drops only neighbouring duplicates, so the sort has to come first; a point mounted
    // over twice is then listed once.
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    std::vector<std::string> drives{"/"};
    drives.insert(drives.end(), others.begin(), others.end());
    return drives;
}

std::string longestDrivePrefix(const std::vector<std::string>& drives, const std::string& path) {
    // "/" is the starting answer because isUnder would not match it for a longer path. Only a
    // longer match replaces it, so "/home/ann" wins over "/home" for "/home/ann/x" in whatever
    // order the drives come.
    std::string best = "/";
    for (const std::string& drive : drives) {
        if (drive.size() > best.size() && isUnder(path, drive)) {
            best = drive;
        }
    }
    return best;
}

}  // namespace velkaro::platform
