#pragma once
// Codes of the weapon type bytes of a ship record and the texts shown for them.

#include <array>
#include <cstdint>
#include <string_view>

namespace velkaro::ovl {

inline constexpr std::uint8_t kRedLasers = 0x12;
inline constexpr std::uint8_t kIonLasers = 0x14;
inline constexpr std::uint8_t kIonCannons = 0x16;
inline constexpr std::uint8_t kTorpedoes = 0x18;
inline constexpr std::uint8_t kMissiles = 0x19;

struct WeaponTypeName {
    std::uint8_t code;
    std::string_view text;
};

inline constexpr std::array<WeaponTypeName, 5> kWeaponTypeNames = {{
    {kRedLasers, "R Lasers"},
    {kIonLasers, "I Lasers"},
    {kIonCannons, "Ion Cannons"},
    {kTorpedoes, "Torpedos"},
    {kMissiles, "Missiles"},
}};

inline constexpr std::string_view kUnknownWeaponText = "Unknown";

// The names offered for each kind of slot. A projectile slot shows the laser
// and cannon codes as tracers.
inline constexpr std::array<WeaponTypeName, 3> kEnergySlotNames = {{
    {kRedLasers, "R Lasers"},
    {kIonLasers, "I Lasers"},
    {kIonCannons, "Ion Cannons"},
}};
inline constexpr std::array<WeaponTypeName, 5> kProjectileSlotNames = {{
    {kTorpedoes, "Torpedos"},
    {kMissiles, "Missiles"},
    {kRedLasers, "R Tracers"},
    {kIonLasers, "I Tracers"},
    {kIonCannons, "Ion Tracers"},
}};

// The text for a code; "Unknown" for any code not in the table.
constexpr std::string_view weaponTypeName(std::uint8_t code) {
    for (const WeaponTypeName& entry : kWeaponTypeNames) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    return kUnknownWeaponText;
}

}  // namespace velkaro::ovl
