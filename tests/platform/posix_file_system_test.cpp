/*
 * Exercises the real file system through its interface, on files in a temporary directory that
 * each test gets for itself. Besides listing, lookup by name and access in place, it follows a new
 * file through its steps: create, write, setAttributes, flush, and last link, which gives the file
 * its name. Those steps run both for unnamed files and for ones under a hidden temporary name.
 * Failures come back as a Status or an empty result, and some calls also put the reason in an
 * optional out parameter.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "platform/file_system.hpp"
#include "platform/named_temporary.hpp"
#include "platform/posix_new_file.hpp"
#include "support/temp_dir.hpp"

namespace velkaro::platform {
namespace {

using testsupport::fileExists;
using testsupport::filePermissions;
using testsupport::readFileBytes;
using testsupport::TempDir;

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    testsupport::writeTestFile(path, bytes);
}

// Byte i is i * 7 + 1 modulo 256. The values repeat only after 256 bytes, so data read or written
// at a slightly wrong offset shows up.
std::vector<std::uint8_t> counting(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
    return bytes;
}

class PosixFileSystemTest : public ::testing::Test {
protected:
    FileSystem& fs = realFileSystem();
    TempDir dir;
};

TEST_F(PosixFileSystemTest, ListsSortedWithoutDotEntriesAndMarksDirectories) {
    writeFile(dir.file("b.ovl"), {1});
    writeFile(dir.file("A.PLT"), {1});
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
    // The target is relative to the link's own directory, so this points at the sub beside it. The
    // listing follows the link and marks it as a directory.
    ASSERT_EQ(::symlink("sub", dir.file("link").c_str()), 0);
    // Starts as a failure, so that the check below proves a successful list sets it to ok.
    Status why = Status::failure("unset");
    auto entries = fs.list(dir.path(), &why);
    ASSERT_TRUE(entries) << why.message;
    EXPECT_TRUE(why.ok);
    std::vector<std::pair<std::string, bool>> seen;
    for (const DirEntry& e : *entries) seen.emplace_back(e.name, e.isDirectory);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{
                        {"A.PLT", false}, {"b.ovl", false}, {"link", true}, {"sub", true}}));
}

TEST_F(PosixFileSystemTest, ListOfAMissingDirectoryFailsWithReason) {
    Status why;
    EXPECT_FALSE(fs.list(dir.file("nowhere"), &why));
    EXPECT_FALSE(why.ok);
    // Only the system's own words are looked for, so the message may carry more around them.
    EXPECT_NE(why.message.find("No such file or directory"), std::string::npos) << why.message;
}

TEST_F(PosixFileSystemTest, FindFilePrefersTheExactName) {
    writeFile(dir.file("XW.OVL"), {1});
    // This needs a file system that tells case apart; on another one, this write would land in the
    // first file.
    writeFile(dir.file("xw.ovl"), {2});
    EXPECT_EQ(fs.findFile(dir.path(), "XW.OVL"), "XW.OVL");
    EXPECT_EQ(fs.findFile(dir.path(), "xw.ovl"), "xw.ovl");
    // Two names differ from "Xw.Ovl" only in case: no choice is made.
    EXPECT_EQ(fs.findFile(dir.path(), "Xw.Ovl"), std::nullopt);
}

TEST_F(PosixFileSystemTest, FindFileTakesTheOneCaseInsensitiveMatch) {
    writeFile(dir.file("luke.plt"), {1});
    EXPECT_EQ(fs.findFile(dir.path(), "LUKE.PLT"), "luke.plt");
    // The whole name has to match: neither a shorter nor a longer one will do.
    EXPECT_EQ(fs.findFile(dir.path(), "LUKE.PL"), std::nullopt);
    EXPECT_EQ(fs.findFile(dir.path(), "LUKE.PLTX"), std::nullopt);
}

TEST_F(PosixFileSystemTest, FindFileSeesRegularFilesOnly) {
    ASSERT_EQ(::mkdir(dir.file("XW.OVL").c_str(), 0755), 0);
    writeFile(dir.file("sub_target"), {1});
    ASSERT_EQ(::symlink("sub_target", dir.file("LINK.OVL").c_str()), 0);
    // symlink() does not check its target, so a link to nothing can be made.
    ASSERT_EQ(::symlink("missing", dir.file("DANGLING.OVL").c_str()), 0);
    EXPECT_EQ(fs.findFile(dir.path(), "XW.OVL"), std::nullopt);
    EXPECT_EQ(fs.findFile(dir.path(), "xw.ovl"), std::nullopt);
    EXPECT_EQ(fs.findFile(dir.path(), "link.ovl"), "LINK.OVL");  // a link to a file is that file
    EXPECT_EQ(fs.findFile(dir.path(), "DANGLING.OVL"), std::nullopt);
}

TEST_F(PosixFileSystemTest, FindFileRefusesPathsAndEmptyNames) {
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
    writeFile(dir.file("sub/XW.OVL"), {1});
    // The file does exist at that path, so the empty result comes from the slash in the name.
    EXPECT_EQ(fs.findFile(dir.path(), "sub/XW.OVL"), std::nullopt);
    EXPECT_EQ(fs.findFile(dir.path(), ""), std::nullopt);
    // A missing directory gives the same empty result as a missing file.
    EXPECT_EQ(fs.findFile(dir.file("missing"), "XW.OVL"), std::nullopt);
}

TEST_F(PosixFileSystemTest, ReadsAndWritesInPlace) {
    writeFile(dir.file("f"), counting(100));
    Status why;
    auto file = fs.open(dir.file("f"), OpenMode::ReadWrite, &why);
    ASSERT_TRUE(file) << why.message;
    EXPECT_EQ(file->size(), 100u);
    std::vector<std::uint8_t> head(4);
    ASSERT_TRUE(file->read(10, head));
    // Byte 10 is 10 * 7 + 1 = 71, and each next one is 7 more.
    EXPECT_EQ(head, (std::vector<std::uint8_t>{71, 78, 85, 92}));
    const std::vector<std::uint8_t> patch = {0xAA, 0xBB};
    // 98 + 2 is exactly the size of 100, the last place where two bytes fit.
    ASSERT_TRUE(file->write(98, patch));
    ASSERT_TRUE(file->flush());
    file.reset();
    std::vector<std::uint8_t> expected = counting(100);
    expected[98] = 0xAA;
    expected[99] = 0xBB;
    EXPECT_EQ(readFileBytes(dir.file("f")), expected);
}

TEST_F(PosixFileSystemTest, AccessPastTheEndFailsAndNeverExtends) {
    writeFile(dir.file("f"), counting(100));
    auto file = fs.open(dir.file("f"), OpenMode::ReadWrite);
    ASSERT_TRUE(file);
    const std::vector<std::uint8_t> four = {1, 2, 3, 4};
    std::vector<std::uint8_t> buffer(4, 0x55);
    // At 97, four bytes pass the end by one; 100 starts right at it. Adding 4 to the last offset
    // wraps round to 2 in 64 bits, which must not pass for a valid range.
    const std::uint64_t offsets[] = {97, 100, 101, 1u << 20,
                                     std::numeric_limits<std::uint64_t>::max() - 1};
    for (std::uint64_t offset : offsets) {
        Status w = file->write(offset, four);
        EXPECT_FALSE(w.ok) << offset;
        EXPECT_FALSE(w.message.empty());
        EXPECT_FALSE(file->read(offset, buffer).ok) << offset;
    }
    EXPECT_TRUE(file->write(100, std::span<const std::uint8_t>{}).ok);  // nothing past the end
    // 96 + 4 = 100 still fits, and the refused calls before it have not spoiled the open file.
    EXPECT_TRUE(file->read(96, buffer).ok);
    file.reset();
    // The write at 97 had room for three of its four bytes, yet none of them was written.
    EXPECT_EQ(readFileBytes(dir.file("f")), counting(100));
}

TEST_F(PosixFileSystemTest, ReadOnlyFileRefusesWrites) {
    writeFile(dir.file("f"), counting(10));
    auto file = fs.open(dir.file("f"), OpenMode::ReadOnly);
    ASSERT_TRUE(file);
    const std::vector<std::uint8_t> one = {9};
    // The range lies within the file, so the open mode is what refuses it.
    EXPECT_FALSE(file->write(0, one).ok);
    file.reset();
    EXPECT_EQ(readFileBytes(dir.file("f")), counting(10));
}

TEST_F(PosixFileSystemTest, OpenFailsForMissingFilesAndDirectoriesAndCreatesNothing) {
    Status why;
    EXPECT_FALSE(fs.open(dir.file("missing"), OpenMode::ReadWrite, &why));
    EXPECT_NE(why.message.find("No such file or directory"), std::string::npos) << why.message;
    EXPECT_FALSE(fileExists(dir.file("missing")));
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
    // POSIX open() accepts a directory for reading, so this refusal does not follow from the
    // system call alone.
    EXPECT_FALSE(fs.open(dir.file("sub"), OpenMode::ReadOnly, &why));
    EXPECT_FALSE(why.ok);
}

// New files, unnamed and under a hidden temporary name alike.
struct NewFileKind {
    const char* name;
    // Called while a test runs, not when the table below is set up.
    FileSystem& (*fs)();
};
const NewFileKind kNewFileKinds[] = {
    {"unnamed", &realFileSystem},
    {"named temporary", &realFileSystemWithNamedTemporaries},
};

TEST_F(PosixFileSystemTest, ANewFileGetsItsBytesAndPermissionsAndThenItsName) {
    // A directory of its own, so that the listing below counts nothing but the new file and its
    // possible left-overs.
    ASSERT_EQ(::mkdir(dir.file("out").c_str(), 0755), 0);
    for (const NewFileKind& kind : kNewFileKinds) {
        SCOPED_TRACE(kind.name);
        Status why;
        auto made = kind.fs().create(dir.file("out"), std::string("NEW-") + kind.name, &why);
        ASSERT_TRUE(made) << why.message;
        const std::vector<std::uint8_t> bytes = counting(70000);
        // Writes to a new file take no offset and append: 30000 bytes, then the other 40000.
        ASSERT_TRUE(made->write(std::span(bytes).first(30000)));
        ASSERT_TRUE(made->write(std::span(bytes).subspan(30000)));
        // Read-only from here, but the descriptor still writes.
        ASSERT_TRUE(made->setAttributes({.mode = 0444}, false));
        ASSERT_TRUE(made->flush());
        ASSERT_TRUE(made->link(std::string("NEW-") + kind.name));
        made.reset();
        const std::string path = dir.file(std::string("out/NEW-") + kind.name);
        EXPECT_EQ(readFileBytes(path), bytes);
        EXPECT_EQ(filePermissions(path), 0444);
        auto entries = fs.list(dir.file("out"));
        ASSERT_TRUE(entries);
        EXPECT_EQ(entries->size(), 1u) << "no other name";
        // Clears the directory, because the next kind must again find exactly one entry. Removing
        // a file needs write permission on its directory, not on the file, so mode 0444 is no
        // obstacle.
        std::filesystem::remove(path);
    }
}

TEST_F(PosixFileSystemTest, ANewFileNeverReplacesOneAndLeavesNothingWhenDropped) {
    writeFile(dir.file("OLD.OVL"), {42});
    for (const NewFileKind& kind : kNewFileKinds) {
        SCOPED_TRACE(kind.name);
        // Creating succeeds although the name is taken; the clash is found only at link.
        auto made = kind.fs().create(dir.path(), "OLD.OVL");
        ASSERT_TRUE(made);
        ASSERT_TRUE(made->write(counting(5)));
        const Status s = made->link("OLD.OVL");
        EXPECT_FALSE(s.ok);
        EXPECT_NE(s.message.find("already exists"), std::string::npos) << s.message;
        EXPECT_EQ(readFileBytes(dir.file("OLD.OVL")), std::vector<std::uint8_t>{42});
        // Dropping a file that was never linked discards it, so only OLD.OVL is left to list.
        made.reset();
        auto entries = fs.list(dir.path());
        ASSERT_TRUE(entries);
        EXPECT_EQ(entries->size(), 1u);
    }
    Status why;
    EXPECT_FALSE(fs.create(dir.file("no-such-dir"), "X", &why));
    EXPECT_FALSE(why.ok);
}

// Where no unnamed file can be made, the temporary is named for its target and
// this process, so that a load of the target can tell whether it is stale.
TEST_F(PosixFileSystemTest, ANamedTemporaryCarriesItsTargetAndTheProcess) {
    auto made = realFileSystemWithNamedTemporaries().create(dir.path(), "XW.OVL");
    ASSERT_TRUE(made);
    const auto entries = fs.list(dir.path());
    ASSERT_TRUE(entries);
    // The target name does not exist before link, so the one entry is the temporary.
    ASSERT_EQ(entries->size(), 1u);
    const std::string name = entries->front().name;
    // For process 1234 the name starts with ".XW.OVL.velkaro-1234-". The part after that is not
    // checked, apart from the ending.
    const std::string stem = ".XW.OVL.velkaro-" + std::to_string(::getpid()) + "-";
    EXPECT_EQ(name.substr(0, stem.size()), stem) << name;
    EXPECT_TRUE(name.ends_with(".tmp")) << name;
    EXPECT_FALSE(isLeftOverOf("XW.OVL", name)) << "this process is running";
    // With true as the last argument, the name counts as left over even though its process is
    // running.
    EXPECT_TRUE(isLeftOverOf("XW.OVL", name, true));
    // XW.OV is the start of XW.OVL, but the target has to match in full.
    EXPECT_FALSE(isLeftOverOf("XW.OV", name, true));
    // A name too long to carry more is cut, the same way for the check.
    const std::string longName(250, 'N');
    // Many file systems allow 255 bytes in a name. The leading dot, 250 letters and ".velkaro-"
    // already make 260, so the temporary must be shortened, while link still gives the full name.
    auto longMade = realFileSystemWithNamedTemporaries().create(dir.path(), longName);
    ASSERT_TRUE(longMade);
    ASSERT_TRUE(longMade->link(longName));
}

TEST_F(PosixFileSystemTest, ReplaceRenamesOverAFileAndIdentifyTellsItApart) {
    writeFile(dir.file("tmp"), counting(5));
    writeFile(dir.file("OLD.OVL"), {42});
    const auto before = fs.identify(dir.file("OLD.OVL"));
    ASSERT_TRUE(before);
    EXPECT_EQ(before->size, 1u);
    EXPECT_EQ(before->links, 1u);
    EXPECT_FALSE(before->symlink);
    ASSERT_TRUE(fs.replace(dir.file("tmp"), dir.file("OLD.OVL")));
    EXPECT_EQ(readFileBytes(dir.file("OLD.OVL")), counting(5));
    const auto after = fs.identify(dir.file("OLD.OVL"));
    ASSERT_TRUE(after);
    // The path is the same, but it now leads to the file that was called tmp, with 5 bytes instead
    // of 1.
    EXPECT_FALSE(after->sameStateAs(*before));
    ASSERT_EQ(::symlink("OLD.OVL", dir.file("LINK.OVL").c_str()), 0);
    const auto viaLink = fs.identify(dir.file("LINK.OVL"));
    ASSERT_TRUE(viaLink);
    EXPECT_TRUE(viaLink->symlink);
    // The state is that of the file behind the link; only the symlink flag tells that the path
    // itself is a link.
    EXPECT_TRUE(viaLink->sameStateAs(*after));
    // A failed replace has to be reported even when the target exists.
    EXPECT_FALSE(fs.replace(dir.file("missing"), dir.file("OLD.OVL")).ok);
    EXPECT_FALSE(fs.identify(dir.file("missing")));
    EXPECT_TRUE(fs.syncDirectory(dir.path()));
    EXPECT_FALSE(fs.syncDirectory(dir.file("no-such-dir")).ok);
}

TEST_F(PosixFileSystemTest, RenameNoReplaceMovesTheFile) {
    writeFile(dir.file("tmp"), counting(5));
    ASSERT_TRUE(renameNoReplace(dir.file("tmp"), dir.file("NEW.OVL")));
    EXPECT_FALSE(fileExists(dir.file("tmp")));
    EXPECT_EQ(readFileBytes(dir.file("NEW.OVL")), counting(5));
}

TEST_F(PosixFileSystemTest, RenameNoReplaceRefusesAnExistingTarget) {
    writeFile(dir.file("tmp"), counting(5));
    writeFile(dir.file("OLD.OVL"), {42});
    Status s = renameNoReplace(dir.file("tmp"), dir.file("OLD.OVL"));
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.message.find("already exists"), std::string::npos) << s.message;
    // A refusal loses nothing: both files keep their names and their bytes.
    EXPECT_EQ(readFileBytes(dir.file("OLD.OVL")), std::vector<std::uint8_t>{42});
    EXPECT_EQ(readFileBytes(dir.file("tmp")), counting(5));
}

TEST_F(PosixFileSystemTest, RenameOfAMissingFileFails) {
    EXPECT_FALSE(renameNoReplace(dir.file("missing"), dir.file("NEW.OVL")).ok);
    EXPECT_FALSE(fileExists(dir.file("NEW.OVL")));
}

TEST_F(PosixFileSystemTest, RemoveDeletesAFileAndReportsAMissingOne) {
    writeFile(dir.file("tmp"), {1});
    EXPECT_TRUE(fs.remove(dir.file("tmp")));
    EXPECT_FALSE(fileExists(dir.file("tmp")));
    // The second remove finds nothing and must say so rather than count as done.
    EXPECT_FALSE(fs.remove(dir.file("tmp")).ok);
}

TEST_F(PosixFileSystemTest, WorkingDirectoryCanBeChangedAndRelativePathsFollowIt) {
    // The working directory belongs to the whole process, so it is kept here and set back in the
    // last step; later tests would otherwise start in this test's directory.
    std::string before = fs.currentDirectory();
    ASSERT_TRUE(fs.setCurrentDirectory(dir.path()));
    char real[4096];
    // The temporary path may itself run through a symbolic link, while the system reports the
    // working directory with links resolved. Resolving it here makes the two comparable.
    ASSERT_NE(::realpath(dir.path().c_str(), real), nullptr);
    EXPECT_EQ(fs.currentDirectory(), real);
    writeFile(dir.file("here"), {7});
    EXPECT_EQ(fs.findFile(".", "HERE"), "here");
    // A relative path and the absolute directory it lies in must come out on the same drive.
    EXPECT_EQ(fs.driveOf("here"), fs.driveOf(real));
    EXPECT_FALSE(fs.setCurrentDirectory(dir.file("missing")).ok);
    // A failed change leaves the working directory as it was.
    EXPECT_EQ(fs.currentDirectory(), real);
    ASSERT_TRUE(fs.setCurrentDirectory(before));
}

TEST_F(PosixFileSystemTest, DrivesStartAtRootAndContainEveryPathsDrive) {
    std::vector<std::string> drives = fs.drives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "/");
    EXPECT_EQ(fs.driveOf("/"), "/");
    std::string drive = fs.driveOf(dir.path());
    // driveOf has to answer with an entry of drives(), so that a caller can find it in that list.
    EXPECT_NE(std::find(drives.begin(), drives.end(), drive), drives.end()) << drive;
    // rfind with position 0 tests only the start of the path. The root already ends in a slash;
    // other drives get one added, so that a drive /tmp would not pass for a path under /tmpx.
    EXPECT_EQ(dir.path().rfind(drive == "/" ? "/" : drive + "/", 0), 0u) << drive;
}

}  // namespace
}  // namespace velkaro::platform
