/*
 * Maps a craft's index in a release to its list text: standard craft first, then the B-Wing if
 * present, then the user slots.
 */
#include "ovl/craft_names.hpp"

namespace velkaro::ovl {

static_assert(kStandardCraftNames.size() + 1 == 18, "B-Wing follows the 17 original craft");

std::string_view craftName(const GameVersion& version, int index) {
    if (index < 0 || index >= version.shipCount) {
        return {};
    }
    int standard = static_cast<int>(kStandardCraftNames.size());
    if (index < standard) {
        return kStandardCraftNames[static_cast<std::size_t>(index)];
    }
    // Reached only from index 17 up; a release with 17 standard craft skips it, and 17 becomes
    // "User Def #1".
    if (index < version.standardShipCount) {
        return kBWingName;
    }
    // With 18 standard craft, index 20 gives slot 2, "User Def #3".
    return kUserCraftNames[static_cast<std::size_t>(index - version.standardShipCount)];
}

std::vector<std::string> craftListNames(const GameVersion& version) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(version.shipCount));
    for (int i = 0; i < version.shipCount; ++i) {
        names.emplace_back(craftName(version, i));
    }
    return names;
}

bool isUserCraft(const GameVersion& version, int index) {
    return index >= version.standardShipCount && index < version.shipCount;
}

}  // namespace velkaro::ovl
