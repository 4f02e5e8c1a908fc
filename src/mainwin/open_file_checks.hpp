#pragma once
// What saving and importing share about the files they write: the question
// before writing over a file that changed on disk since it was loaded, the
// line that tells what a failed write left, and putting back what a stopped
// write left half done.

#include <cstdint>
#include <string>
#include <vector>

#include "mainwin/app.hpp"
#include "platform/durable_write.hpp"

namespace velkaro::mainwin {

// True when the file at `path` is as the load (or the program's last write)
// left it, or when the user answers Yes to writing over it anyway.
bool confirmedIfChangedOnDisk(App& app, const std::string& path, const std::string& shownName,
                              const std::string& question, const char* title);

// The open file has been written by the program: its new state is the one
// noted, and `bytes` (when not empty) what it holds.
void noteOpenFileWritten(App& app, const std::string& path, std::vector<std::uint8_t> bytes);


// Puts back a file a stopped write left half done. Its message for the user
// when old bytes were put back, else empty; `failed` tells when that could
// not be done.
std::string recoverFile(App& app, const std::string& path, platform::Status& failed);

// The file at `path` is the open one (the same name in the same directory,
// or the same file).
bool isOpenFile(const App& app, const std::string& path);

}  // namespace velkaro::mainwin
