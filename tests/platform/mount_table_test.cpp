/*
 * Checks how mount table text becomes a list of drives and how a path is matched to one of them.
 * parseMountTable turns the text into entries, pickDrives reduces entries to a sorted list of
 * mount points, and longestDrivePrefix finds the one a path lies on. The inputs are literals, so
 * the results do not depend on the mounts of the machine that runs the tests.
 */
#include "platform/mount_table.hpp"

#include <gtest/gtest.h>

namespace velkaro::platform {
namespace {

// The doubled backslash leaves \040 in the text, the octal escape for a space. /home is listed
// twice on purpose of the duplicate check below.
constexpr const char* kMounts =
    "proc /proc proc rw,relatime 0 0\n"
    "sysfs /sys sysfs rw 0 0\n"
    "devtmpfs /dev devtmpfs rw 0 0\n"
    "tmpfs /dev/shm tmpfs rw 0 0\n"
    "/dev/sda2 / ext4 rw 0 0\n"
    "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
    "tmpfs /run tmpfs rw 0 0\n"
    "tmpfs /run/user/1000 tmpfs rw 0 0\n"
    "/dev/sdb1 /run/media/pilot/USB\\040STICK vfat rw 0 0\n"
    "/dev/sda3 /home ext4 rw 0 0\n"
    "tmpfs /tmp tmpfs rw 0 0\n"
    "/dev/sdc1 /media/usb vfat rw 0 0\n"
    "/dev/loop0 /snap/core/1 squashfs ro 0 0\n"
    "/dev/sda3 /home ext4 rw 0 0\n"
    "binfmt_misc /proc/sys/fs/binfmt_misc binfmt_misc rw 0 0\n"
    "short line\n"
    "\n";

TEST(MountTable, ParsesFieldsAndDecodesEscapes) {
    std::vector<MountEntry> entries = parseMountTable(kMounts);
    // Of the 17 lines, the one with two words and the empty one give no entry.
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries[4].mountPoint, "/");
    EXPECT_EQ(entries[4].type, "ext4");
    EXPECT_EQ(entries[8].mountPoint, "/run/media/pilot/USB STICK");
    EXPECT_EQ(entries[8].type, "vfat");
}

TEST(MountTable, PicksWhatAUserWouldChoose) {
    // The two /home lines give one drive. The type alone does not decide: tmpfs is kept at /tmp
    // but dropped at /run and /dev/shm.
    EXPECT_EQ(pickDrives(parseMountTable(kMounts)),
              (std::vector<std::string>{"/", "/home", "/media/usb", "/run/media/pilot/USB STICK",
                                        "/tmp"}));
}

// As getmntinfo lists them on FreeBSD and on macOS.
TEST(MountTable, PicksTheDrivesOfTheBsdsAndMacOs) {
    const std::vector<MountEntry> freebsd = {
        {"/", "ufs"},           {"/dev", "devfs"},          {"/dev/fd", "fdescfs"},
        {"/proc", "procfs"},    {"/compat/linux/proc", "linprocfs"},
        {"/home", "zfs"},       {"/media/da0s1", "msdosfs"}, {"/tmp", "tmpfs"}};
    EXPECT_EQ(pickDrives(freebsd),
              (std::vector<std::string>{"/", "/home", "/media/da0s1", "/tmp"}));
    const std::vector<MountEntry> macos = {
        {"/", "apfs"},
        {"/dev", "devfs"},
        {"/System/Volumes/VM", "apfs"},
        {"/System/Volumes/Data", "apfs"},
        {"/System/Volumes/Data/home", "autofs"},
        {"/Volumes/XWING", "msdos"},
        {"/Volumes/Games SSD", "apfs"}};
    // /System/Volumes/Data is apfs just like the root and is still left out, so the mount point
    // counts as well.
    EXPECT_EQ(pickDrives(macos),
              (std::vector<std::string>{"/", "/Volumes/Games SSD", "/Volumes/XWING"}));
}

TEST(MountTable, KeepsRootEvenWithoutAnyMount) {
    EXPECT_EQ(pickDrives({}), std::vector<std::string>{"/"});
    // Root stays even with a type such as overlay.
    EXPECT_EQ(pickDrives({{"/", "overlay"}}), std::vector<std::string>{"/"});
}

TEST(MountTable, DriveIsTheLongestWholeComponentPrefix) {
    std::vector<std::string> drives = {"/", "/home", "/home/pilot/games", "/media/usb"};
    const struct {
        const char* path;
        const char* drive;
    } cases[] = {
        {"/", "/"},
        {"/etc/passwd", "/"},
        {"/home", "/home"},
        {"/home/pilot", "/home"},
        {"/homework/x", "/"},
        {"/home/pilot/games/XW.OVL", "/home/pilot/games"},
        {"/home/pilot/gamesX", "/home"},
        {"/media/usb/A", "/media/usb"},
    };
    for (const auto& c : cases) {
        // A drive matches only up to a slash or the end of the path, so /homework/x belongs to /
        // and /home/pilot/gamesX to /home.
        EXPECT_EQ(longestDrivePrefix(drives, c.path), c.drive) << c.path;
    }
}

}  // namespace
}  // namespace velkaro::platform
