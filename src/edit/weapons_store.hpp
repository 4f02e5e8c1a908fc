#pragma once
// A craft's weapon slots and laser link mode: what the weapons dialog shows
// of them, and its store with the order and projectile-limit checks.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "edit/open_file.hpp"

namespace velkaro::edit {

// Slots in the dialog's order: energy slots 1 to 4, then projectile 1 and 2.
inline constexpr int kEnergySlots = 4;
inline constexpr int kProjectileSlots = 2;
inline constexpr int kWeaponSlots = kEnergySlots + kProjectileSlots;

struct WeaponSlotTexts {
    std::string type;
    std::string start;  // first rack
    std::string end;    // last rack
    bool operator==(const WeaponSlotTexts&) const = default;
};

// An occupied slot as shown: its type's name and its racks.
struct ShownSlot {
    std::string type;
    std::uint8_t start = 0;
    std::uint8_t end = 0;
};

// Every slot with a type code above 0; the others are empty.
std::array<std::optional<ShownSlot>, kWeaponSlots> shownSlots(const ovl::ShipRecord& record);

struct WeaponsEntry {
    std::array<WeaponSlotTexts, kWeaponSlots> slots;
    std::uint8_t linkMode = 0;  // 1, 2 or 4 as selected; 0: none
    bool operator==(const WeaponsEntry&) const = default;
};

struct WeaponsStore {
    bool close = true;  // the dialog may close
    std::optional<Message> problem;
};

// The OK's checks of one slot's racks, by their values: the start not after
// the end, and a projectile slot on at most two racks.
enum class SlotRacks { Fine, StartAfterEnd, PastProjectileLimit };
SlotRacks checkSlotRacks(int slot, double start, double end);
// The slot's name in the dialog's messages: "Energy Weapon 3".
std::string_view slotName(int slot);

// Stores `entry` into craft `shipIndex`. The types are stored whatever the
// checks find; a start after its end stops before any rack; racks beyond two
// for a projectile are stored, then reported. A craft the table no longer
// holds takes nothing and the dialog closes. What was stored is one step.
WeaponsStore storeWeapons(OpenFile& file, int shipIndex, const WeaponsEntry& entry);

}  // namespace velkaro::edit
