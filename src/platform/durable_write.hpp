#pragma once
// Writing a whole file so that a kill, a crash or a power cut at any point
// leaves it with its old bytes or its new ones, and nothing beside it once
// it has been loaded again (recoverInterruptedWrite).
//
// An existing file is replaced by a complete new one: written and flushed in
// its directory, renamed over it, the directory flushed. Where a new file
// could not be the same file to its users (it has other hard links, it is
// reached through a symbolic link, its owner cannot be kept, the directory
// takes no new files) it is written in place instead, behind a journal of
// its old bytes beside it; where the directory takes no journal either, in
// the user's state directory ($XDG_STATE_HOME or ~/.local/state, under
// velkaro/journals), named for the file's device and inode.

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

struct WriteOutcome {
    Status status;  // ok: the new bytes are on the disk
    DiskState state = DiskState::Old;
    // A file made by the write that could not be removed (its path), or the
    // journal kept for the next load.
    std::string leftOver;

    bool ok() const { return status.ok; }
};

// Lines for the message about a failed write: what the file holds now and
// what is left beside it; `unchanged` is the line for a file as it was.
std::string afterFailedWrite(const WriteOutcome& out, const std::string& unchanged);

// Gives the existing file `path` the contents `contents` (of any size).
WriteOutcome replaceContents(FileSystem& fs, const std::string& path,
                             std::span<const std::uint8_t> contents);

// Makes the file `name` in `directory` with `contents` and the permission
// bits of `like`; never replaces a file, and leaves no part of one.
WriteOutcome createWithContents(FileSystem& fs, const std::string& directory,
                                const std::string& name, std::span<const std::uint8_t> contents,
                                const FileIdentity& like);

struct Recovery {
    bool restored = false;  // old bytes were put back
    Status status;          // a journal that could not be dealt with
};

// Deals with what an interrupted write left beside `path`: puts the old bytes
// back from a journal (unless the write was complete) and removes the journal
// and the replacement copies of programs no longer running.
Recovery recoverInterruptedWrite(FileSystem& fs, const std::string& path);

// Splits a path into its directory ("." for none) and its name.
std::string directoryOf(const std::string& path);
std::string nameOf(const std::string& path);

}  // namespace velkaro::platform
