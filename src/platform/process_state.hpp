#pragma once
// What a durable write needs to know of processes, users and the shared
// journal folder, for each system.

#include <cstdint>
#include <string>

#include "platform/file_system.hpp"

namespace velkaro::platform {

std::uint64_t currentProcessId();
// No process of that id runs (this one counts as gone: its copies are of an
// earlier run under the same id).
bool processIsGone(std::uint64_t id);

// The user as FileIdentity::owner names users: the effective user id; 0 on
// Windows, whose files carry no such number here.
std::uint32_t currentUserId();

// Where a journal goes that cannot go beside its file: $VELKARO_JOURNAL_DIR,
// else /var/tmp/velkaro-journals, one place for every user of the file;
// %LOCALAPPDATA%\velkaro\journals on Windows.
std::string sharedJournalDirectory();
// Makes that folder and the ones above it, each flushed into its parent.
Status makeSharedDirectory(FileSystem& fs, const std::string& directory);

// This user's own folder for what outlives a run: $XDG_STATE_HOME/velkaro,
// else ~/.local/state/velkaro; %LOCALAPPDATA%\velkaro on Windows. Empty
// when there is none.
std::string userStateDirectory();
// Makes a folder of this user's own (0700 where modes apply) and the ones
// above it, each flushed into its parent.
Status makeOwnDirectory(FileSystem& fs, const std::string& directory);

// The path of the file itself, symbolic links followed; `path` where that fails.
std::string realPathOf(const std::string& path);

}  // namespace velkaro::platform
