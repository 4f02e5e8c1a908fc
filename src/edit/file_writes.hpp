#pragma once
// The two ways the program writes a whole file, shared by the editor's Save
// and Save As and the command line's apply: over the file (all of it or none,
// synced, put back on failure), and a new file that never replaces one.

#include <cstdint>
#include <span>
#include <string>

#include "platform/durable_write.hpp"

namespace velkaro::edit {

// `contents` become the file at `path`, while it is as `readAs` (when
// given): the state the contents were made from.
platform::WriteOutcome writeInPlace(platform::FileSystem& fs, const std::string& path,
                                    std::span<const std::uint8_t> contents,
                                    const platform::FileIdentity* readAs = nullptr);

// The file `name` in `directory` is made with `contents` and the permission
// bits of `like`; a file of that name stays as it is.
platform::WriteOutcome writeNewFile(platform::FileSystem& fs, const std::string& directory,
                                    const std::string& name, std::span<const std::uint8_t> contents,
                                    const platform::FileIdentity& like);

}  // namespace velkaro::edit
