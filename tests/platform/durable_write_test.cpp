// Whole-file writes: replaced by rename where the new file is the same file
// to its users, in place behind a journal where not; what a load finds after
// a write that was stopped.
#include "platform/durable_write.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/write_journal.hpp"
#include "support/fault_file_system.hpp"
#include "support/temp_dir.hpp"

namespace velkaro::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::FaultFileSystem;
using testsupport::fileExists;
using testsupport::Op;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeTestFile;

Bytes counting(std::size_t n, std::uint8_t salt = 0) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 1 + salt);
    return b;
}

// `b` with a few runs changed.
Bytes edited(Bytes b) {
    for (std::size_t at : {10u, 11u, 12u, 500u, 501u, 4000u})
        if (at < b.size()) b[at] ^= 0x5A;
    return b;
}

std::size_t entriesIn(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                  std::filesystem::directory_iterator{}));
}

struct DurableWrite : ::testing::Test {
    TempDir dir;
    FileSystem& fs = realFileSystem();
    std::string path() const { return dir.file("XW.OVL"); }
    std::string journal() const { return dir.file(".XW.OVL.velkaro-journal"); }
};

TEST_F(DurableWrite, AFileOfOneNameIsReplacedAndKeepsItsPermissions) {
    writeTestFile(path(), counting(5000));
    ASSERT_EQ(::chmod(path().c_str(), 0640), 0);
    const auto before = fs.identify(path());
    const Bytes now = edited(counting(5000));
    ASSERT_TRUE(replaceContents(fs, path(), now).ok());
    EXPECT_EQ(readFileBytes(path()), now);
    const auto after = fs.identify(path());
    EXPECT_NE(after->inode, before->inode) << "a new file, renamed over the old one";
    EXPECT_EQ(after->mode, 0640u);
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST_F(DurableWrite, AFileWithAnotherNameOrReachedByALinkIsWrittenInPlace) {
    for (const bool symlink : {false, true}) {
        SCOPED_TRACE(symlink ? "symbolic link" : "hard link");
        writeTestFile(dir.file("REAL.OVL"), counting(5000));
        if (symlink) {
            ASSERT_EQ(::symlink("REAL.OVL", path().c_str()), 0);
        } else {
            ASSERT_EQ(::link(dir.file("REAL.OVL").c_str(), path().c_str()), 0);
        }
        const auto before = fs.identify(dir.file("REAL.OVL"));
        const Bytes now = edited(counting(5000));
        ASSERT_TRUE(replaceContents(fs, path(), now).ok());
        EXPECT_EQ(readFileBytes(dir.file("REAL.OVL")), now) << "both names see the new bytes";
        EXPECT_EQ(fs.identify(dir.file("REAL.OVL"))->inode, before->inode);
        EXPECT_EQ(fs.identify(path())->symlink, symlink);
        EXPECT_EQ(entriesIn(dir.path()), 2u) << "no journal left";
        std::filesystem::remove(path());
        std::filesystem::remove(dir.file("REAL.OVL"));
    }
}

TEST_F(DurableWrite, AFileTheUserMayNotWriteIsRefusedNotReplaced) {
    writeTestFile(path(), counting(100));
    ASSERT_EQ(::chmod(path().c_str(), 0444), 0);
    // The folder is open to the writer, so only the file's own mode can stop a rename over it.
    const int status = testsupport::runUnprivileged(dir, [&] {
        const WriteOutcome out = replaceContents(fs, path(), edited(counting(100)));
        return out.ok() ? 1 : out.state != DiskState::Old ? 2 : 0;
    });
    EXPECT_EQ(status, 0) << "1: written, 2: refused but not left old, 125: no unprivileged user";
    EXPECT_EQ(readFileBytes(path()), counting(100));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST_F(DurableWrite, AJournalBesideTheFileStopsAWriteUntilALoadHasDealtWithIt) {
    writeTestFile(path(), counting(100));
    writeTestFile(journal(), {1, 2, 3});
    const WriteOutcome out = replaceContents(fs, path(), edited(counting(100)));
    EXPECT_FALSE(out.ok());
    EXPECT_NE(out.status.message.find(".XW.OVL.velkaro-journal"), std::string::npos);
    EXPECT_EQ(readFileBytes(path()), counting(100));
}

TEST_F(DurableWrite, ANewFileNeverReplacesOneAndGetsThePermissionsAfterItsBytes) {
    writeTestFile(dir.file("NEW.OVL"), {42});
    FileIdentity like;
    like.mode = 0444;
    EXPECT_FALSE(createWithContents(fs, dir.path(), "NEW.OVL", counting(10), like).ok());
    EXPECT_EQ(readFileBytes(dir.file("NEW.OVL")), Bytes{42});
    ASSERT_TRUE(createWithContents(fs, dir.path(), "COPY.OVL", counting(10), like).ok());
    EXPECT_EQ(readFileBytes(dir.file("COPY.OVL")), counting(10));
    EXPECT_EQ(testsupport::filePermissions(dir.file("COPY.OVL")), 0444);
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

// A new file's temporaries of a program that was killed are gone once it is
// made after all; those of a program still running stay.
TEST_F(DurableWrite, ANewFileRemovesTheTemporariesOfAnEarlierAttemptThatWasStopped) {
    const std::string gone = dir.file(".NEW.OVL.velkaro-2147483646-1.tmp");
    const std::string running =
        dir.file(".NEW.OVL.velkaro-" + std::to_string(::getppid()) + "-1.tmp");
    writeTestFile(gone, {1});
    writeTestFile(running, {1});
    ASSERT_TRUE(createWithContents(fs, dir.path(), "NEW.OVL", counting(10), FileIdentity{}).ok());
    EXPECT_EQ(readFileBytes(dir.file("NEW.OVL")), counting(10));
    EXPECT_FALSE(fileExists(gone));
    EXPECT_TRUE(fileExists(running));
}

// What a load finds: the journal of a write stopped at some point, and the
// file as that point left it.
TEST_F(DurableWrite, ALoadPutsBackATornFileAndDropsTheJournalOfAFinishedOne) {
    const Bytes old = counting(5000);
    const Bytes now = edited(old);
    const WriteJournal j = journalOf(old, now);
    ASSERT_EQ(j.ranges.size(), 3u);
    Bytes torn = old;
    std::copy(now.begin() + 10, now.begin() + 13, torn.begin() + 10);  // the first range only
    struct Case {
        const char* what;
        Bytes found;
        bool restored;
        Bytes after;
    };
    const Case cases[] = {
        {"stopped part way", torn, true, old},
        {"stopped before the first write", old, false, old},
        {"stopped after the last flush", now, false, now},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeTestFile(path(), c.found);
        writeTestFile(journal(), testsupport::journalOfFile(path(), old, now));
        const Recovery r = recoverInterruptedWrite(fs, path());
        EXPECT_TRUE(r.status.ok) << r.status.message;
        EXPECT_EQ(r.restored, c.restored);
        EXPECT_EQ(readFileBytes(path()), c.after);
        EXPECT_FALSE(fileExists(journal()));
    }
}

TEST_F(DurableWrite, ALoadRemovesADamagedJournalAndCopiesOfProgramsThatAreGone) {
    writeTestFile(path(), counting(100));
    Bytes damaged = encodeJournal(journalOf(counting(100), edited(counting(100))));
    damaged[40] ^= 1;
    writeTestFile(journal(), damaged);
    // Process ids: one that no process has, and this test's parent.
    // Replacement copies (".new") and temporaries (".tmp", of the file and of
    // its journal) as the program names them.
    const std::string parent = std::to_string(::getppid());
    const std::vector<std::string> gone = {
        dir.file(".XW.OVL.velkaro-2147483646.new"),
        dir.file(".XW.OVL.velkaro-2147483646-3.tmp"),
        dir.file("..XW.OVL.velkaro-journal.velkaro-2147483646-1.tmp"),
    };
    const std::vector<std::string> kept = {
        dir.file(".XW.OVL.velkaro-" + parent + ".new"),
        dir.file(".XW.OVL.velkaro-" + parent + "-1.tmp"),
        dir.file(".OTHER.OVL.velkaro-2147483646.new"),
        dir.file(".OTHER.OVL.velkaro-2147483646-1.tmp"),
        dir.file(".XW.OVL.velkaro-2147483646-x.tmp"),
    };
    for (const auto& list : {gone, kept})
        for (const std::string& p : list) writeTestFile(p, {1});
    const Recovery r = recoverInterruptedWrite(fs, path());
    EXPECT_TRUE(r.status.ok);
    EXPECT_FALSE(r.restored);
    EXPECT_EQ(readFileBytes(path()), counting(100));
    EXPECT_FALSE(fileExists(journal()));
    for (const std::string& p : gone) EXPECT_FALSE(fileExists(p)) << p;
    // Their programs may still be writing them; files of another file; names
    // the program never makes.
    for (const std::string& p : kept) EXPECT_TRUE(fileExists(p)) << p;
}

// Where no unnamed file can be made (FAT, some FUSE file systems), a process
// killed between making its temporary and naming it leaves a named file: the
// next load of the file it was for removes it once the process is gone.
TEST_F(DurableWrite, ALoadRemovesTheTemporaryOfAProcessKilledBeforeItsRename) {
    writeTestFile(path(), counting(5000));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto made = realFileSystemWithNamedTemporaries().create(dir.path(), "XW.OVL");
        const Bytes bytes = counting(5000, 1);
        if (!made || !made->write(bytes)) ::_exit(1);
        const char done = 'x';
        if (::write(ready[1], &done, 1) != 1) ::_exit(1);
        ::pause();  // killed here, its temporary never named nor removed
        ::_exit(0);
    }
    ::close(ready[1]);
    char done = 0;
    ASSERT_EQ(::read(ready[0], &done, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(entriesIn(dir.path()), 2u) << "the temporary, beside its file";
    EXPECT_TRUE(recoverInterruptedWrite(fs, path()).status.ok);
    EXPECT_EQ(entriesIn(dir.path()), 2u) << "its process is still running";
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(recoverInterruptedWrite(fs, path()).status.ok);
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "removed once its process is gone";
    EXPECT_EQ(readFileBytes(path()), counting(5000));
}

TEST_F(DurableWrite, AJournalForAFileOfAnotherSizeIsReportedAndKept) {
    writeTestFile(path(), counting(99));
    writeTestFile(journal(),
                  testsupport::journalOfFile(path(), counting(100), edited(counting(100))));
    const Recovery r = recoverInterruptedWrite(fs, path());
    EXPECT_FALSE(r.status.ok);
    EXPECT_NE(r.status.message.find("XW.OVL"), std::string::npos) << r.status.message;
    EXPECT_TRUE(fileExists(journal()));
    EXPECT_EQ(readFileBytes(path()), counting(99));
}

// The real file system, but one directory takes no new file, as one the
// user may not write to.
class NoNewFilesIn final : public FileSystem {
public:
    explicit NoNewFilesIn(std::string directory) : directory_(std::move(directory)) {}
    std::string currentDirectory() const override { return real_.currentDirectory(); }
    Status setCurrentDirectory(const std::string& p) override {
        return real_.setCurrentDirectory(p);
    }
    std::vector<std::string> drives() const override { return real_.drives(); }
    std::string driveOf(const std::string& p) const override { return real_.driveOf(p); }
    std::optional<std::vector<DirEntry>> list(const std::string& d, Status* why) const override {
        return real_.list(d, why);
    }
    std::optional<std::string> findFile(const std::string& d, const std::string& n) const override {
        return real_.findFile(d, n);
    }
    std::unique_ptr<ByteFile> open(const std::string& p, OpenMode m, Status* why) override {
        return real_.open(p, m, why);
    }
    std::optional<FileIdentity> identify(const std::string& p, Status* why) const override {
        return real_.identify(p, why);
    }
    std::unique_ptr<NewFile> create(const std::string& d, const std::string& n,
                                    Status* why) override {
        if (d == directory_) {
            if (why) *why = Status::failure("Cannot create a new file: Permission denied", EACCES);
            return nullptr;
        }
        return real_.create(d, n, why);
    }
    Status replace(const std::string& f, const std::string& t) override {
        return real_.replace(f, t);
    }
    Status syncDirectory(const std::string& d) override { return real_.syncDirectory(d); }
    Status remove(const std::string& p) override { return real_.remove(p); }

private:
    FileSystem& real_ = realFileSystem();
    std::string directory_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Where the file's directory takes no new file, the journal goes to the
// place every user sees, whose folders are made and flushed into their
// parents before the journal is written in them.
TEST_F(DurableWrite, InADirectoryThatTakesNoNewFileTheJournalGoesToTheSharedPlace) {
    TempDir state;
    const std::string journals = state.file("made/journals");
    ScopedEnv env("VELKARO_JOURNAL_DIR", journals);
    NoNewFilesIn locked(dir.path());
    testsupport::FaultFileSystem watched(locked);
    const Bytes old = counting(5000);
    writeTestFile(path(), old);
    const auto id = fs.identify(path());
    const Bytes now = edited(old);
    ASSERT_TRUE(replaceContents(watched, path(), now).ok());
    EXPECT_EQ(readFileBytes(path()), now);
    EXPECT_EQ(fs.identify(path())->inode, id->inode) << "written in place";
    EXPECT_EQ(entriesIn(dir.path()), 1u);
    EXPECT_EQ(entriesIn(journals), 0u) << "the journal is removed once the write is done";
    EXPECT_EQ(testsupport::filePermissions(journals), 0777) << "for every user of the file";
    const std::vector<std::string> firstSyncs(watched.syncedDirectories().begin(),
                                              watched.syncedDirectories().begin() + 3);
    EXPECT_EQ(firstSyncs, (std::vector<std::string>{state.path(), state.file("made"), journals}))
        << "each folder made is flushed into its parent before the journal is named in it";

    // A write stopped part way there: a load finds the journal by the file.
    Bytes torn = old;
    std::copy(now.begin() + 10, now.begin() + 13, torn.begin() + 10);
    writeTestFile(path(), torn);
    writeTestFile(sharedJournalPath(*id), testsupport::journalOfFile(path(), old, now));
    EXPECT_FALSE(replaceContents(locked, path(), now).ok()) << "not before the load";
    const Recovery r = recoverInterruptedWrite(locked, path());
    EXPECT_TRUE(r.restored);
    EXPECT_EQ(readFileBytes(path()), old);
    EXPECT_EQ(entriesIn(journals), 0u);
}

// A file with two names in two folders: the journal of a write through one is
// found, and acted on, by a load through the other.
TEST_F(DurableWrite, AJournalIsFoundThroughEveryNameOfTheFile) {
    TempDir other;
    const Bytes old = counting(5000);
    const Bytes now = edited(old);
    writeTestFile(path(), old);
    const std::string second = other.file("XW.OVL");
    ASSERT_EQ(::link(path().c_str(), second.c_str()), 0);
    FaultFileSystem faults(fs);
    faults.failFrom(Op::Write, 1, "Input/output error");  // from the second range on
    const WriteOutcome out = replaceContents(faults, path(), now);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.leftOver, sharedJournalPath(*fs.identify(path())));
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "nothing beside either name";
    EXPECT_EQ(entriesIn(other.path()), 1u);
    const Recovery r = recoverInterruptedWrite(fs, second);
    EXPECT_TRUE(r.status.ok) << r.status.message;
    EXPECT_TRUE(r.restored);
    EXPECT_EQ(readFileBytes(path()), old);
    EXPECT_FALSE(fileExists(out.leftOver));
}

// A file that is neither old nor new nor torn between the two (a backup
// copied over it, another program's write) is never given the journal's old
// bytes: the journal stays, and the user is told what to do.
TEST_F(DurableWrite, AJournalIsPutBackOnlyOverExactlyItsOldAndNewBytes) {
    const Bytes old = counting(5000);
    const Bytes now = edited(old);
    Bytes torn = old;
    std::copy(now.begin() + 10, now.begin() + 13, torn.begin() + 10);
    Bytes restoredAndChanged = torn;
    restoredAndChanged[3000] ^= 1;  // outside every range
    Bytes rangeOfOther = torn;
    rangeOfOther[11] = old[11];  // a range half old, half new
    for (const Bytes& found : {restoredAndChanged, rangeOfOther}) {
        writeTestFile(path(), found);
        writeTestFile(journal(), testsupport::journalOfFile(path(), old, now));
        const Recovery r = recoverInterruptedWrite(fs, path());
        EXPECT_FALSE(r.status.ok);
        EXPECT_FALSE(r.restored);
        EXPECT_NE(r.status.message.find("delete " + journal()), std::string::npos)
            << r.status.message;
        EXPECT_EQ(readFileBytes(path()), found);
        EXPECT_TRUE(fileExists(journal()));
    }
    // The journal of the file that had the name before: not this file's.
    const Bytes unrelated = counting(5000, 9);
    writeTestFile(journal(), testsupport::journalOfFile(path(), old, now));
    std::filesystem::remove(path());
    writeTestFile(dir.file("NEW"), unrelated);
    writeTestFile(dir.file("NEW"), unrelated);
    std::filesystem::rename(dir.file("NEW"), path());
    const Recovery r = recoverInterruptedWrite(fs, path());
    EXPECT_TRUE(r.status.ok) << r.status.message;
    EXPECT_NE(r.note.find("another file"), std::string::npos) << r.note;
    EXPECT_EQ(readFileBytes(path()), unrelated);
    EXPECT_TRUE(replaceContents(fs, path(), now).ok()) << "nothing of this file's to put back";
}

// The shared place closed to the user (a folder made so by hand): loads go on
// and say that a journal may be there.
TEST_F(DurableWrite, ALoadThatCannotLookInTheSharedPlaceSaysSo) {
    TempDir state;
    const std::string journals = state.file("journals");
    ASSERT_EQ(::mkdir(journals.c_str(), 0), 0);
    ScopedEnv env("VELKARO_JOURNAL_DIR", journals);
    writeTestFile(path(), counting(100));
    ASSERT_EQ(::chmod(path().c_str(), 0666), 0);
    const int status = testsupport::runUnprivileged(dir, [this] {
        const Recovery r = recoverInterruptedWrite(realFileSystem(), path());
        if (!r.status.ok) return 1;
        if (r.note.find("Permission denied") == std::string::npos ||
            r.note.find("XW.OVL") == std::string::npos)
            return 2;
        return replaceContents(realFileSystem(), path(), edited(counting(100))).ok() ? 0 : 3;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFileBytes(path()), edited(counting(100)));
}

// Two writers: the second waits a short time for the first's lock, then
// writes nothing; nor does a load act on a journal while its write may go on.
TEST_F(DurableWrite, AWriteOrALoadWaitsForTheWriteLockAndThenLeavesTheFile) {
    const Bytes old = counting(5000);
    const Bytes now = edited(old);
    writeTestFile(path(), old);
    Status why;
    const std::unique_ptr<FileLock> held = fs.lockForWriting(path(), &why);
    ASSERT_TRUE(held) << why.message;
    const WriteOutcome out = replaceContents(fs, path(), now);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.refused, Refusal::Busy);
    EXPECT_EQ(out.status.error, kFileBusy);
    EXPECT_NE(out.status.message.find("being written by another program"), std::string::npos);
    EXPECT_EQ(readFileBytes(path()), old);

    Bytes torn = old;
    std::copy(now.begin() + 10, now.begin() + 13, torn.begin() + 10);
    writeTestFile(path(), torn);
    writeTestFile(journal(), testsupport::journalOfFile(path(), old, now));
    const Recovery r = recoverInterruptedWrite(fs, path());
    EXPECT_EQ(r.status.error, kFileBusy);
    EXPECT_FALSE(r.restored);
    EXPECT_EQ(readFileBytes(path()), torn) << "the other write may be going on";
    EXPECT_TRUE(fileExists(journal()));
}

// Readers share the read lock, and a write waits for them all, then writes
// nothing; a read waits for a write the same way, and is told busy.
TEST_F(DurableWrite, AReadHoldKeepsOutWritesAndIsKeptOutByOne) {
    const Bytes old = counting(5000);
    writeTestFile(path(), old);
    ReadHold first = holdForReading(fs, path());
    ASSERT_TRUE(first.recovery.status) << first.recovery.status.message;
    ASSERT_TRUE(first.lock);
    Status why;
    std::unique_ptr<FileLock> second = fs.lockForReading(path(), &why);
    ASSERT_TRUE(second) << why.message;
    const WriteOutcome out = replaceContents(fs, path(), edited(old));
    EXPECT_EQ(out.refused, Refusal::Busy) << out.status.message;
    EXPECT_EQ(readFileBytes(path()), old);
    first.lock.reset();
    EXPECT_EQ(replaceContents(fs, path(), edited(old)).refused, Refusal::Busy) << "one reader left";
    second.reset();
    ASSERT_TRUE(replaceContents(fs, path(), edited(old)).ok());

    const std::unique_ptr<FileLock> writing = fs.lockForWriting(path(), &why);
    ASSERT_TRUE(writing) << why.message;
    const ReadHold blocked = holdForReading(fs, path());
    EXPECT_EQ(blocked.recovery.status.error, kFileBusy);
    EXPECT_FALSE(blocked.lock);
}

// The contents were made from the file as it was read: a file changed since
// (by a program that takes no lock) is left as it is.
TEST_F(DurableWrite, AFileChangedSinceItWasReadIsNotWritten) {
    const Bytes old = counting(5000);
    writeTestFile(path(), old);
    const auto read = fs.identify(path());
    const Bytes theirs = edited(old);
    writeTestFile(path(), theirs);
    ASSERT_EQ(::truncate(path().c_str(), 4999), 0);  // another size: another state, surely
    const WriteOutcome out = replaceContents(fs, path(), counting(5000, 3), &*read);
    EXPECT_FALSE(out.ok());
    EXPECT_EQ(out.refused, Refusal::Changed);
    EXPECT_EQ(readFileBytes(path()).size(), 4999u);
}

// File systems that take no mode, owner or extended attributes for a new
// file (a FUSE FAT image: ENOSYS) and folders where no attribute can be
// copied: the file is written in place, keeping its own.
TEST_F(DurableWrite, WhereANewFileCannotTakeTheAttributesTheFileIsWrittenInPlace) {
    struct Case {
        Op op;
        int error;
    };
    for (const Case c : {Case{Op::SetAttributes, ENOSYS}, Case{Op::SetAttributes, EOPNOTSUPP},
                         Case{Op::SetAttributes, EPERM}, Case{Op::CopyAttributes, ENOTSUP},
                         Case{Op::CopyAttributes, EPERM}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.op)) + " " + std::to_string(c.error));
        writeTestFile(path(), counting(5000));
        const auto before = fs.identify(path());
        FaultFileSystem faults(fs);
        faults.failAfter(c.op, 0, "Function not implemented", c.error);
        const Bytes now = edited(counting(5000));
        const WriteOutcome out = replaceContents(faults, path(), now);
        EXPECT_TRUE(out.ok()) << out.status.message;
        EXPECT_EQ(readFileBytes(path()), now);
        EXPECT_EQ(fs.identify(path())->inode, before->inode);
        EXPECT_EQ(entriesIn(dir.path()), 1u);
    }
}

TEST_F(DurableWrite, ANewFileRenamedOverTheOldOneKeepsItsExtendedAttributes) {
    writeTestFile(path(), counting(5000));
    const std::string value = "managed by a mod tool";
    ASSERT_EQ(::setxattr(path().c_str(), "user.velkaro-test", value.data(), value.size(), 0), 0)
        << "the test folder's file system takes user attributes";
    const auto before = fs.identify(path());
    ASSERT_TRUE(replaceContents(fs, path(), edited(counting(5000))).ok());
    EXPECT_NE(fs.identify(path())->inode, before->inode) << "renamed over";
    std::string got(64, '\0');
    const ssize_t n = ::getxattr(path().c_str(), "user.velkaro-test", got.data(), got.size());
    ASSERT_GE(n, 0);
    got.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(got, value);
}

TEST(WriteJournal, HoldsTheChangedRunsAndNothingButAWholeOneDecodes) {
    const Bytes old = counting(3000);
    Bytes now = old;
    for (std::size_t at : {0u, 5u, 30u, 2999u})
        now[at] ^= 0xFF;  // 0 and 5 join, 30 and 2999 do not
    const WriteJournal j = journalOf(old, now);
    ASSERT_EQ(j.ranges.size(), 3u);
    EXPECT_EQ(j.ranges[0].offset, 0u);
    EXPECT_EQ(j.ranges[0].oldBytes.size(), 6u);
    EXPECT_EQ(j.ranges[1].offset, 30u);
    EXPECT_EQ(j.ranges[2].offset, 2999u);
    EXPECT_EQ(j.ranges[2].newBytes, Bytes{static_cast<std::uint8_t>(old[2999] ^ 0xFF)});
    const Bytes encoded = encodeJournal(j);
    EXPECT_EQ(decodeJournal(encoded), j);
    for (std::size_t cut = 0; cut < encoded.size(); cut += 7)
        EXPECT_FALSE(decodeJournal(std::span(encoded).first(cut))) << cut;
    for (std::size_t at = 0; at < encoded.size(); at += 5) {
        Bytes flipped = encoded;
        flipped[at] ^= 0x10;
        EXPECT_FALSE(decodeJournal(flipped)) << at;
    }
    EXPECT_TRUE(journalOf(old, old).ranges.empty());
}

}  // namespace
}  // namespace velkaro::platform
