/*
 * Maps weapon names to type codes and back. Names become codes by exact match in one of two
 * tables, because a laser or ion code has one name in an energy slot and another in a projectile
 * slot.
 */
#include "weapons/weapon_names.hpp"

#include <array>
#include <utility>

#include "ovl/weapon_types.hpp"

namespace velkaro::weapons {

namespace {

// The size test comes first: without it a short `s` would wrap the subtraction and make substr
// throw.
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

using NamedCode = std::pair<std::string_view, WeaponTypeCode>;

constexpr std::array<NamedCode, 3> kEnergyNames = {{
    {"R Lasers", ovl::kRedLasers},
    {"I Lasers", ovl::kIonLasers},
    {"Ion Cannons", ovl::kIonCannons},
}};

constexpr std::array<NamedCode, 5> kProjectileNames = {{
    {"Torpedos", ovl::kTorpedoes},
    {"Missiles", ovl::kMissiles},
    {"R Tracers", ovl::kRedLasers},
    {"I Tracers", ovl::kIonLasers},
    {"Ion Tracers", ovl::kIonCannons},
}};

template <std::size_t N>
WeaponTypeCode codeOf(const std::array<NamedCode, N>& names, std::string_view text) {
    for (const auto& [name, code] : names)
        if (name == text) return code;
    // Text that matches no name, the empty one included, gives 0.
    return 0;
}

}  // namespace

std::string_view WeaponTypeName(WeaponTypeCode code) { return ovl::weaponTypeName(code); }

std::string projectileSlotName(std::string_view energyName) {
    // The prefix keeps its space: "R Lasers" gives "R " and so "R Tracers", "Ion Cannons" gives
    // "Ion Tracers".
    if (endsWith(energyName, "Lasers")) return std::string(energyName.substr(0, 2)) + "Tracers";
    if (endsWith(energyName, "Cannons")) return std::string(energyName.substr(0, 4)) + "Tracers";
    return std::string(energyName);
}

WeaponTypeCode energyTypeCodeOf(std::string_view text) { return codeOf(kEnergyNames, text); }

WeaponTypeCode projectileTypeCodeOf(std::string_view text) {
    return codeOf(kProjectileNames, text);
}

}  // namespace velkaro::weapons
