#pragma once
// The texts of the craft in the ship list, in file order.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ovl/game_version.hpp"

namespace velkaro::ovl {

inline constexpr std::array<std::string_view, 17> kStandardCraftNames = {
    "X-Wing",         "Y-Wing",       "A-Wing",    "TIE Fighter", "TIE Interceptor",
    "TIE Bomber",     "Gunboat",      "Transport", "Shuttle",     "Tug",
    "Container",      "Freighter",    "Cruiser",   "Frigate",     "Corvette",
    "Star Destroyer", "Advanced TIE",
};
// Only the "1.2" release has it, at index 17.
inline constexpr std::string_view kBWingName = "B-Wing";
inline constexpr std::array<std::string_view, kUserCraftCount> kUserCraftNames = {
    "User Def #1", "User Def #2", "User Def #3", "User Def #4", "User Def #5",
};

// shipCount texts: the standard craft, "B-Wing" where the release has it, the
// user-defined slots.
std::vector<std::string> craftListNames(const GameVersion& version);

// The list text of craft `index`, or "" outside 0 to shipCount - 1.
std::string_view craftName(const GameVersion& version, int index);

// Whether `index` is one of the five user-defined slots of the release.
bool isUserCraft(const GameVersion& version, int index);

}  // namespace velkaro::ovl
