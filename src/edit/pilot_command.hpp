#pragma once
// Loading and saving a pilot file as the pilot dialog does, with the
// messages of its failures, and the score as its box shows it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plt/pilot_file.hpp"
#include "platform/file_system.hpp"

namespace velkaro::edit {

struct PilotLoad {
    std::optional<pilots::PilotRecord> record;
    std::string failure;  // when there is no record
};

// `name` as the roster lists it, for messages.
PilotLoad loadPilot(platform::FileSystem& fs, const std::string& path, const std::string& name);
// The failure message, if any.
std::optional<std::string> savePilot(platform::FileSystem& fs, const std::string& path,
                                     const std::string& name, const pilots::PilotRecord& record);

// The score as the score box shows it: " 7", " 0", "-7".
std::string scoreText(std::int32_t score);
// The score a text stands for, rounded half to even and limited to 32 bits.
std::int32_t scoreOf(std::string_view text);

}  // namespace velkaro::edit
