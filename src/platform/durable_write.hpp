#pragma once
// Writing a whole file so that a kill, a crash or a power cut at any point
// leaves it with its old bytes or its new ones, and nothing beside it once
// it has been loaded again (recoverInterruptedWrite).
//
// An existing file is replaced by a complete new one: written and flushed in
// its directory, given the old one's attributes, renamed over it, the
// directory flushed. Where a new file could not be the same file to its users
// (it has other hard links, it is reached through a symbolic link, its owner,
// mode or extended attributes cannot be kept, the directory takes no new
// files) it is written in place instead, behind a journal of its old and new
// bytes that names the file by its device and inode: beside the file where
// the file has one name and its directory takes new files, else in a place
// every user of the file can see ($VELKARO_JOURNAL_DIR, or
// /var/tmp/velkaro-journals), named for the device and inode.
//
// Every write holds the file's write lock from the check that the file is
// as the caller read it to its last flush, and a load that finds a journal
// takes it before it acts on one.

#include <span>
#include <string>

#include "platform/file_system.hpp"

namespace velkaro::platform {

// What a file holds after a write that failed.
enum class DiskState {
    Old,       // its old bytes, on the disk as before
    New,       // its new bytes, on the disk; only something beside it is left
    OldOrNew,  // the new bytes now; after a power cut either
    Unknown,   // neither could be made sure of; a load puts the old bytes back
};

// Why a write wrote nothing although it could have.
enum class Refusal {
    None,
    Busy,     // another program holds the file's write lock
    Changed,  // the file is no longer in the state the caller read
    // A program that takes no lock changed the file after this write
    // looked at it, before the write changed anything.
    Overtaken,
};

struct WriteOutcome {
    Status status;  // ok: the new bytes are on the disk
    DiskState state = DiskState::Old;
    // A file made by the write that could not be removed (its path), or the
    // journal kept for the next load.
    std::string leftOver;
    Refusal refused = Refusal::None;

    bool ok() const { return status.ok; }
};

// Lines for the message about a failed write: what the file holds now and
// what is left beside it; `unchanged` is the line for a file as it was.
std::string afterFailedWrite(const WriteOutcome& out, const std::string& unchanged);

// Gives the existing file `path` the contents `contents` (of any size). With
// `readAs`, only while the file is still in that state (sameStateAs): the
// state it had when the contents were made from it.
WriteOutcome replaceContents(FileSystem& fs, const std::string& path,
                             std::span<const std::uint8_t> contents,
                             const FileIdentity* readAs = nullptr);

// Makes the file `name` in `directory` with `contents` and the permission
// bits of `like`; never replaces a file, and leaves no part of one.
WriteOutcome createWithContents(FileSystem& fs, const std::string& directory,
                                const std::string& name, std::span<const std::uint8_t> contents,
                                const FileIdentity& like);

struct Recovery {
    bool restored = false;  // old bytes were put back
    // The file could not be dealt with: a journal that may be its own could
    // not be looked at or read, or does not match it (kept, and the message
    // says what to do), its old bytes could not be put back, or another
    // program is writing it (error kFileBusy).
    Status status;
    // For the user: journals left alone that are not this file's.
    std::string note;
};

// Deals with what an interrupted write left for the file `path`: puts the old
// bytes back from its journal where the file holds exactly the journal's old
// and new bytes, both in part; removes the journal once the file is all old
// or all new; keeps it, and says so, where the file is anything else. Removes
// the temporaries and replacement copies of programs no longer running.
Recovery recoverInterruptedWrite(FileSystem& fs, const std::string& path);

// A read of the file at `path` that no write can cut into: what an
// interrupted write left is dealt with first, as recoverInterruptedWrite
// does, then the file's read lock is taken and held until `lock` is
// dropped. A write another program has under way is waited for a short
// time, as writers wait for each other; then `recovery.status` has
// kFileBusy. A file that cannot be opened gets no lock: its read says why.
struct ReadHold {
    Recovery recovery;
    std::unique_ptr<FileLock> lock;
};
ReadHold holdForReading(FileSystem& fs, const std::string& path);

// Where the journal of the file `id` goes when it cannot go beside the file.
std::string sharedJournalPath(const FileIdentity& id);

// Splits a path into its directory ("." for none) and its name.
std::string directoryOf(const std::string& path);
std::string nameOf(const std::string& path);

}  // namespace velkaro::platform
