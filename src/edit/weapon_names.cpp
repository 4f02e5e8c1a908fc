/*
 * Translates between weapon type codes and the names shown for them. A projectile name is derived
 * from the energy name, but is looked up in a table of its own, so both must spell it alike for a
 * shown name to get its code back.
 */
#include "edit/weapon_names.hpp"

#include <array>

#include "ovl/weapon_types.hpp"

namespace velkaro::edit {

namespace {

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

template <std::size_t N>
WeaponTypeCode codeOf(const std::array<ovl::WeaponTypeName, N>& names, std::string_view text) {
    for (const auto& [code, name] : names)
        if (name == text) return code;
    return 0;
}

}  // namespace

std::string_view WeaponTypeName(WeaponTypeCode code) { return ovl::weaponTypeName(code); }

std::string projectileSlotName(std::string_view energyName) {
    // The part kept includes its space: "Ion Cannons" gives "Ion " and then "Tracers".
    if (endsWith(energyName, "Lasers")) return std::string(energyName.substr(0, 2)) + "Tracers";
    if (endsWith(energyName, "Cannons")) return std::string(energyName.substr(0, 4)) + "Tracers";
    return std::string(energyName);
}

WeaponTypeCode energyTypeCodeOf(std::string_view text) { return codeOf(ovl::kEnergySlotNames, text); }

WeaponTypeCode projectileTypeCodeOf(std::string_view text) {
    return codeOf(ovl::kProjectileSlotNames, text);
}

}  // namespace velkaro::edit
