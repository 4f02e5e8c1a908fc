#pragma once
// What a durable write needs to know of processes and of the user's own
// folders, for each system.

#include <cstdint>
#include <string>

namespace velkaro::platform {

std::uint64_t currentProcessId();
// No process of that id runs (this one counts as gone: its copies are of an
// earlier run under the same id).
bool processIsGone(std::uint64_t id);

// The user's folder for program state, or empty where there is none:
// $XDG_STATE_HOME or ~/.local/state; %LOCALAPPDATA% on Windows.
std::string userStateDirectory();

// Makes `directory` and the ones above it, for the user alone.
bool makeUserDirectories(const std::string& directory);

}  // namespace velkaro::platform
