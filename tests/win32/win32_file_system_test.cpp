// The Windows file system through the program's own interface: UTF-8 names
// with '/', saves that replace the file whole, and the refusals a Windows
// user meets (read-only, a file another program holds open).

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/durable_write.hpp"
#include "platform/file_system.hpp"
#include "platform/win32_text.hpp"
#include "support/temp_dir.hpp"

namespace velkaro::platform {
namespace {

using testsupport::fileExists;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeTestFile;

// Byte i is i * step + 1 modulo 256: 1, 8, 15 for step 7 and 1, 4, 7 for step 3. Contents made
// with different steps agree in byte 0 but differ from byte 1 on, so tests can tell old from new
// even at equal length.
std::vector<std::uint8_t> counting(std::size_t n, int step = 7) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * step + 1);
    return bytes;
}

// Each test gets its own empty folder, removed when the fixture is destroyed, while the file
// system object is the one the program itself uses.
class Win32FileSystemTest : public ::testing::Test {
protected:
    FileSystem& fs = realFileSystem();
    TempDir dir;

    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    std::string folder(const std::string& name) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(::CreateDirectoryW(win32::widePath(path).c_str(), nullptr)) << path;
        return path;
    }
    // The names in a folder: a save leaves nothing beside the file.
    std::vector<std::string> names(const std::string& directory) {
        std::vector<std::string> out;
        // A folder that can't be listed counts as empty, so the comparison with the expected names
        // fails. The names keep the order of fs.list, and the tests compare that order too.
        for (const DirEntry& e : fs.list(directory).value_or(std::vector<DirEntry>{}))
            out.push_back(e.name);
        return out;
    }
};

TEST_F(Win32FileSystemTest, NonAsciiFoldersAreListedOpenedAndSavedInUtf8) {
    for (const std::string name : {"Jeux vidéo", "ゲーム"}) {
        SCOPED_TRACE(name);
        const std::string games = folder(name);
        const std::string file = joinPath(games, "XW.OVL");
        writeTestFile(file, counting(3000));

        const auto top = fs.list(dir.path());
        ASSERT_TRUE(top);
        EXPECT_TRUE(std::any_of(top->begin(), top->end(), [&](const DirEntry& e) {
            return e.name == name && e.isDirectory;
        }));
        // The search ignores case but returns the name as it is stored on disk.
        EXPECT_EQ(fs.findFile(games, "xw.ovl"), "XW.OVL");

        // Same length as before but other bytes, so a save that did nothing would show.
        const std::vector<std::uint8_t> now = counting(3000, 11);
        const WriteOutcome out = replaceContents(fs, file, now);
        ASSERT_TRUE(out.ok()) << out.status.message;
        EXPECT_EQ(readFileBytes(file), now);
        EXPECT_EQ(names(games), std::vector<std::string>{"XW.OVL"});

        ASSERT_TRUE(fs.setCurrentDirectory(games)) << games;
        // The directory must come back in the program's form, UTF-8 with '/', equal to the string
        // that was set.
        EXPECT_EQ(fs.currentDirectory(), games);
    }
    fs.setCurrentDirectory(dir.path());
}

// That ReplaceFileW keeps attributes, ACL and streams only a real Windows
// shows: wine's renames the file.
TEST_F(Win32FileSystemTest, ASaveGivesTheFileANewState) {
    const std::string file = dir.file("XW.OVL");
    writeTestFile(file, counting(500));
    const auto before = fs.identify(file);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->size, 500u);

    const std::vector<std::uint8_t> now = counting(600, 3);
    const WriteOutcome out = replaceContents(fs, file, now);
    ASSERT_TRUE(out.ok()) << out.status.message;
    EXPECT_EQ(readFileBytes(file), now);
    const auto after = fs.identify(file);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size, 600u);
    EXPECT_FALSE(after->sameStateAs(*before));
    // Two looks at an untouched file must agree; otherwise the difference found above would prove
    // nothing about the save.
    EXPECT_TRUE(after->sameStateAs(*fs.identify(file)));
}

TEST_F(Win32FileSystemTest, ReadOnlyAndHeldOpenFilesAreRefusedAndLeftAsTheyWere) {
    const std::vector<std::uint8_t> old = counting(800);
    const std::string readOnly = dir.file("RO.OVL");
    writeTestFile(readOnly, old);
    ASSERT_TRUE(::SetFileAttributesW(win32::widePath(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
    WriteOutcome out = replaceContents(fs, readOnly, counting(800, 5));
    EXPECT_FALSE(out.ok());
    // The outcome must say that the old contents are still on disk, and the read below confirms
    // it.
    EXPECT_EQ(out.state, DiskState::Old);
    EXPECT_NE(out.status.message.find("RO.OVL"), std::string::npos) << out.status.message;
    EXPECT_EQ(readFileBytes(readOnly), old);

    // As the game or DOSBox holds it: open for writing, others may read.
    const std::string held = dir.file("HELD.OVL");
    writeTestFile(held, old);
    // Sharing only reads means that, while this handle is open, Windows refuses others who want to
    // write, delete or rename the file. It has to stay open across the save.
    HANDLE game = ::CreateFileW(win32::widePath(held).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(game, INVALID_HANDLE_VALUE);
    out = replaceContents(fs, held, counting(800, 5));
    ::CloseHandle(game);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.state, DiskState::Old);
    EXPECT_EQ(out.status.error, EBUSY) << out.status.message;
    EXPECT_EQ(readFileBytes(held), old);
    // Neither refused save may leave a temporary file in the folder.
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"HELD.OVL", "RO.OVL"}));
}

// Both names are hard links to one file. Putting a new file under the first name would leave the
// second with the old bytes, so the save has to write into the existing file.
TEST_F(Win32FileSystemTest, AFileWithTwoNamesIsWrittenInPlaceForBoth) {
    const std::string file = dir.file("XW.OVL");
    const std::string other = dir.file("COPY.OVL");
    writeTestFile(file, counting(4000));
    ASSERT_TRUE(
        ::CreateHardLinkW(win32::widePath(other).c_str(), win32::widePath(file).c_str(), nullptr));
    ASSERT_EQ(fs.identify(file)->links, 2u);
    std::vector<std::uint8_t> now = counting(4000);
    // Two separate changes, 2900 bytes apart, with the length kept; XOR with 0xFF always changes a
    // byte.
    now[100] ^= 0xFF;
    now[3000] ^= 0xFF;
    const WriteOutcome out = replaceContents(fs, file, now);
    ASSERT_TRUE(out.ok()) << out.status.message;
    EXPECT_EQ(readFileBytes(file), now);
    EXPECT_EQ(readFileBytes(other), now);
    EXPECT_EQ(names(dir.path()), (std::vector<std::string>{"COPY.OVL", "XW.OVL"}));
}

TEST_F(Win32FileSystemTest, SaveAsMakesANewFileAndNeverReplacesOne) {
    // The new file takes its permissions from this identity: 0666 is writable, 0444 read-only.
    FileIdentity like;
    like.mode = 0666;
    const std::vector<std::uint8_t> bytes = counting(100);
    WriteOutcome out = createWithContents(fs, dir.path(), "NEW.OVL", bytes, like);
    ASSERT_TRUE(out.ok()) << out.status.message;
    EXPECT_EQ(readFileBytes(dir.file("NEW.OVL")), bytes);
    // Other contents than the first time, so that an overwrite would show in the read below.
    out = createWithContents(fs, dir.path(), "NEW.OVL", counting(100, 3), like);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(readFileBytes(dir.file("NEW.OVL")), bytes);
    EXPECT_EQ(names(dir.path()), std::vector<std::string>{"NEW.OVL"});

    like.mode = 0444;  // a copy of a read-only file is one too
    ASSERT_TRUE(createWithContents(fs, dir.path(), "RO.OVL", bytes, like).ok());
    EXPECT_EQ(testsupport::filePermissions(dir.file("RO.OVL")), 0444);
}

// Two Velkaros: the second waits for the first's save, then reports it busy;
// the lock binds no read or write of the file's bytes.
TEST_F(Win32FileSystemTest, AWriteLockKeepsOutTheNextWriterButNoReader) {
    const std::string file = dir.file("XW.OVL");
    const std::vector<std::uint8_t> old = counting(700);
    writeTestFile(file, old);
    Status why;
    std::unique_ptr<FileLock> first = fs.lockForWriting(file, &why);
    ASSERT_TRUE(first) << why.message;
    // The lock keeps out a second request even from the same process, which lets one test play
    // both programs.
    EXPECT_FALSE(fs.lockForWriting(file, &why));
    EXPECT_EQ(why.error, kFileBusy);
    EXPECT_NE(why.message.find("another program"), std::string::npos) << why.message;

    // replaceContents meets the lock held by first and gives up as Busy, with the file untouched.
    const WriteOutcome other = replaceContents(fs, file, counting(700, 3));
    EXPECT_FALSE(other.ok());
    EXPECT_EQ(other.refused, Refusal::Busy) << other.status.message;
    EXPECT_EQ(readFileBytes(file), old);

    // The holder itself saves under its lock.
    auto bytes = fs.open(file, OpenMode::ReadWrite, &why);
    ASSERT_TRUE(bytes) << why.message;
    std::vector<std::uint8_t> now = old;
    now[5] ^= 0xFF;
    // Writes a single byte at offset 5, taken from the same position in now.
    EXPECT_TRUE(bytes->write(5, std::span(now).subspan(5, 1)));
    EXPECT_TRUE(bytes->flush());
    bytes.reset();
    // Only after this can the last line take the lock again.
    first.reset();
    EXPECT_EQ(readFileBytes(file), now);
    EXPECT_TRUE(fs.lockForWriting(file, &why)) << why.message;
}

// Readers share the read lock; a writer waits for them, and they for it.
TEST_F(Win32FileSystemTest, ReadLocksAreSharedAndKeepOutAWriter) {
    const std::string file = dir.file("XW.OVL");
    const std::vector<std::uint8_t> old = counting(700);
    writeTestFile(file, old);
    Status why;
    std::unique_ptr<FileLock> first = fs.lockForReading(file, &why);
    ASSERT_TRUE(first) << why.message;
    std::unique_ptr<FileLock> second = fs.lockForReading(file, &why);
    ASSERT_TRUE(second) << why.message;
    EXPECT_FALSE(fs.lockForWriting(file, &why));
    EXPECT_EQ(why.error, kFileBusy);
    EXPECT_EQ(readFileBytes(file), old) << "a read lock binds no read";
    // Both read locks have to go before the write lock is asked for, as either one alone would
    // keep the writer out.
    first.reset();
    second.reset();
    std::unique_ptr<FileLock> writing = fs.lockForWriting(file, &why);
    ASSERT_TRUE(writing) << why.message;
    // The other direction: a held write lock refuses a reader as well.
    EXPECT_FALSE(fs.lockForReading(file, &why));
    EXPECT_EQ(why.error, kFileBusy);
}

TEST_F(Win32FileSystemTest, AFailedOpenSaysWhyWithTheWindowsPath) {
    Status why;
    EXPECT_FALSE(fs.open(dir.file("none/XW.OVL"), OpenMode::ReadOnly, &why));
    // Here the folder is missing, not just the file, and that must be reported as ENOENT too.
    EXPECT_EQ(why.error, ENOENT);
    EXPECT_NE(why.message.find(fs.shownPath(dir.file("none/XW.OVL"))), std::string::npos)
        << why.message;
    EXPECT_FALSE(fs.list(dir.file("none"), &why));
    EXPECT_FALSE(why.ok);
}

TEST(Win32Paths, DrivesAndRoots) {
    FileSystem& fs = realFileSystem();
    const std::vector<std::string> drives = fs.drives();
    ASSERT_FALSE(drives.empty());
    for (const std::string& d : drives) {
        // A drive is its upper-case letter followed by ":/", so three characters.
        EXPECT_EQ(d.size(), 3u) << d;
        EXPECT_TRUE(d[0] >= 'A' && d[0] <= 'Z' && d.substr(1) == ":/") << d;
    }
    EXPECT_NE(std::find(drives.begin(), drives.end(), "C:/"), drives.end());
    EXPECT_EQ(fs.driveOf("c:/GOG Games/XWING"), "C:/");
    EXPECT_EQ(fs.driveOf("C:"), "C:/");
    // A path without a drive belongs to the drive of the current directory.
    EXPECT_EQ(fs.driveOf("XWING"), fs.driveOf(fs.currentDirectory()));
    EXPECT_EQ(fs.shownPath("C:/GOG Games/XWING"), "C:\\GOG Games\\XWING");

    struct Case {
        const char* path;
        std::size_t root;
    };
    // The root is the part that ".." can't climb above. For "//server/share/x" it is 2 + 6 + 1 + 5
    // + 1 = 15 characters, up to and including the slash after the share; "d:" has no slash and
    // counts 2.
    for (const Case& c : {Case{"C:/x", 3}, Case{"d:", 2}, Case{"C:\\x", 3}, Case{"x/y", 0},
                          Case{"/x", 1}, Case{"//server/share/x", 15}, Case{"//server", 8}})
        EXPECT_EQ(pathRootLength(c.path), c.root) << c.path;

    // "." is dropped, "b/.." cancels out and the trailing slash goes. The second argument is the
    // folder a relative path starts from; a path with its own drive, as in the last case, ignores
    // it.
    EXPECT_EQ(normalPath("C:/a/./b/../c/", {}), "C:/a/c");
    EXPECT_EQ(normalPath("..", "C:/a"), "C:/");
    EXPECT_EQ(normalPath("C:", {}), "C:/");
    EXPECT_EQ(normalPath("D:/x", "C:/a"), "D:/x");
}

}  // namespace
}  // namespace velkaro::platform
