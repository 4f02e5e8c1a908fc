#pragma once
// Loading and saving a pilot file as the pilot dialog does, with the
// messages of its failures, and the score as its box shows it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.hpp"
#include "plt/pilot_file.hpp"

namespace velkaro::edit {

struct PilotLoad {
    std::optional<pilots::PilotRecord> record;
    std::string failure;  // when there is no record
    // The file as the record was read from it: a save into a file that has
    // changed since asks first.
    std::optional<platform::FileIdentity> identity;
    std::string note;  // old bytes a stopped save left were put back, say
};

// `name` as the roster lists it, for messages. A save that a program left
// half done is put right first, as for an overlay file.
PilotLoad loadPilot(platform::FileSystem& fs, const std::string& path, const std::string& name);
// The failure message, if any. The file is written as a whole, the way an
// overlay file is saved: under its write lock, after what a stopped save
// left is put right, only while the file is as this save read it.
// `accepted`, when given: the state the file had when the user chose to save
// into it; a file in another one by the time the write holds its lock is
// left as it is.
std::optional<std::string> savePilot(platform::FileSystem& fs, const std::string& path,
                                     const std::string& name, const pilots::PilotRecord& record,
                                     const platform::FileIdentity* accepted = nullptr);

// The file at `path` is no longer as the load noted (`loaded`); `seen` gets
// the state looked at.
bool pilotChangedOnDisk(platform::FileSystem& fs, const std::string& path,
                        const std::optional<platform::FileIdentity>& loaded,
                        std::optional<platform::FileIdentity>& seen);

// The score as the score box shows it: " 7", " 0", "-7".
std::string scoreText(std::int32_t score);
// The score a text stands for, rounded half to even and limited to 32 bits.
std::int32_t scoreOf(std::string_view text);

}  // namespace velkaro::edit
