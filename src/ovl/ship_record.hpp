#pragma once
// One craft of the ship table as the program holds it, and its weapon racks.

#include <array>
#include <cstdint>
#include <vector>

#include "ovl/fixed_text.hpp"
#include "ovl/record_layout.hpp"

namespace velkaro::ovl {

inline constexpr int kEnergyWeaponSlots = 4;
inline constexpr int kProjectileWeaponSlots = 2;
inline constexpr int kRackCount = static_cast<int>(layout::kRackCount);

struct ShipRecord {
    FixedText<3> shortName;  // stored blank-padded
    FixedText<24> longName;  // stored NUL-padded
    std::int16_t enginePower = 0;
    std::int16_t forwardShield = 0;
    std::int16_t rearShield = 0;
    std::int16_t hull = 0;
    std::int16_t speed = 0;
    std::uint8_t acceleration = 0;
    std::uint8_t roll = 0;
    std::uint8_t pitch = 0;
    FixedText<5> cockpitFileName;  // stored blank-padded
    std::array<std::uint8_t, kEnergyWeaponSlots> energyWeaponType{};
    std::array<std::uint8_t, kEnergyWeaponSlots> energyWeaponStartRack{};
    std::array<std::uint8_t, kEnergyWeaponSlots> energyWeaponEndRack{};
    std::uint8_t laserLinkMode = 0;
    std::uint8_t laserLinkModeByte2 = 0;
    std::array<std::uint8_t, kProjectileWeaponSlots> projectileWeaponType{};
    std::array<std::uint8_t, kProjectileWeaponSlots> projectileWeaponStartRack{};
    std::array<std::uint8_t, kProjectileWeaponSlots> projectileWeaponEndRack{};

    bool operator==(const ShipRecord&) const = default;
};

struct RackEntry {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t z = 0;
    std::int16_t projectileCount = 0;

    bool operator==(const RackEntry&) const = default;
};

using ShipRacks = std::array<RackEntry, kRackCount>;  // racks 0 to 11 of one craft
using ShipTable = std::vector<ShipRecord>;            // index = craft index in the file
using RackTable = std::vector<ShipRacks>;             // same index as ShipTable

// One craft as a record holds it: its fields and its racks.
struct ShipData {
    ShipRecord record;
    ShipRacks racks{};

    bool operator==(const ShipData&) const = default;
};

}  // namespace velkaro::ovl
