#pragma once
// What saving and importing share about the files they write: whether a file
// changed on disk since it was loaded, noting the program's own writes, and
// putting back what a stopped write left half done.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edit/open_file.hpp"
#include "platform/durable_write.hpp"

namespace velkaro::edit {

// The file at `path` is no longer as the load (or the program's last write)
// left it. A file that is gone is not: the write itself reports that.
// `seen` gets the state looked at, for the write to hold the file to.
bool changedOnDisk(const OpenFile& file, platform::FileSystem& fs, const std::string& path,
                   std::optional<platform::FileIdentity>* seen = nullptr);

// Why a write or a load of the file shown as `shownName` did nothing:
// another program holds its write lock.
std::string busyText(const std::string& shownName);

// The question asked before writing over such a file.
std::string changedOnDiskQuestion(const std::string& shownName, const std::string& question);

// The open file has been written by the program: its new state is the one
// noted, and `bytes` (when not empty) what it holds.
void noteOpenFileWritten(OpenFile& file, platform::FileSystem& fs, const std::string& path,
                         std::vector<std::uint8_t> bytes);

// Puts back a file a stopped write left half done. Its message for the user
// when old bytes were put back or a journal could not be dealt with, else
// empty; `failed` tells when the file could not be put right (another
// program is writing it, say). With `reading`, the file's read lock is left
// there, for a read that no write may cut into until it is dropped.
std::string recoverFile(platform::FileSystem& fs, const std::string& path, platform::Status& failed,
                        std::unique_ptr<platform::FileLock>* reading = nullptr);

// The file at `path` is the open one (the same name in the same directory,
// or the same file).
bool isOpenFile(const OpenFile& file, platform::FileSystem& fs, const std::string& path);

}  // namespace velkaro::edit
