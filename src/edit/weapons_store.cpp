/*
 * Moves a craft's weapon slots between its record and the texts of the weapons dialog. One slot
 * index runs through all of it, energy slots first and projectile slots after them, and the byte
 * helpers map it to the record's separate arrays. storeWeapons takes the state before the change,
 * lets storeInto write and check the entry, and records the step whatever the checks found,
 * because even a refused entry may have changed the types.
 */
#include "edit/weapons_store.hpp"

#include <utility>

#include "edit/weapon_names.hpp"
#include "text/numeric_text.hpp"

namespace velkaro::edit {

namespace {

using text::NumericValue;

constexpr std::array<const char*, kWeaponSlots> kSlotNames = {
    "Energy Weapon 1", "Energy Weapon 2",     "Energy Weapon 3",
    "Energy Weapon 4", "Projectile Weapon 1", "Projectile Weapon 2",
};

bool isProjectileSlot(int slot) { return slot >= kEnergySlots; }

std::uint8_t& startByte(ovl::ShipRecord& s, int slot) {
    return isProjectileSlot(slot) ? s.projectileWeaponStartRack[slot - kEnergySlots]
                                  : s.energyWeaponStartRack[slot];
}
std::uint8_t& endByte(ovl::ShipRecord& s, int slot) {
    return isProjectileSlot(slot) ? s.projectileWeaponEndRack[slot - kEnergySlots]
                                  : s.energyWeaponEndRack[slot];
}

// Values outside a byte's range are stored as the nearest one it holds.
void storeRack(std::uint8_t& byte, const std::string& text) {
    // An empty box leaves the byte as it was.
    if (text.empty()) return;
    byte = static_cast<std::uint8_t>(text::toLimitedInteger(NumericValue(text), 0, 255));
}

}  // namespace

// Both ends count as racks in use: for a projectile slot 3 to 4 is fine, since 3 is not below 4 -
// 1, but 3 to 5 is past the limit.
SlotRacks checkSlotRacks(int slot, double start, double end) {
    if (start > end) return SlotRacks::StartAfterEnd;
    if (isProjectileSlot(slot) && start < end - 1) return SlotRacks::PastProjectileLimit;
    return SlotRacks::Fine;
}

std::string_view slotName(int slot) { return kSlotNames.at(static_cast<std::size_t>(slot)); }

std::array<std::optional<ShownSlot>, kWeaponSlots> shownSlots(const ovl::ShipRecord& s) {
    std::array<std::optional<ShownSlot>, kWeaponSlots> shown;
    for (int e = 0; e < kEnergySlots; ++e)
        if (s.energyWeaponType[e] > 0)
            shown[e] = ShownSlot{std::string(WeaponTypeName(s.energyWeaponType[e])),
                                 s.energyWeaponStartRack[e], s.energyWeaponEndRack[e]};
    for (int p = 0; p < kProjectileSlots; ++p)
        if (s.projectileWeaponType[p] > 0)
            shown[kEnergySlots + p] =
                ShownSlot{projectileSlotName(WeaponTypeName(s.projectileWeaponType[p])),
                          s.projectileWeaponStartRack[p], s.projectileWeaponEndRack[p]};
    return shown;
}

namespace {

WeaponsStore storeInto(ovl::ShipRecord& s, const WeaponsEntry& entry) {
    const auto& slots = entry.slots;

    // A text that is not a name of the slot's kind stores 0, which shownSlots treats as an empty
    // slot.
    for (int e = 0; e < kEnergySlots; ++e) s.energyWeaponType[e] = energyTypeCodeOf(slots[e].type);
    for (int p = 0; p < kProjectileSlots; ++p)
        s.projectileWeaponType[p] = projectileTypeCodeOf(slots[kEnergySlots + p].type);

    // Compares the numbers as typed, before they are limited to a byte.
    auto check = [&](int i) {
        return checkSlotRacks(i, NumericValue(slots[i].start), NumericValue(slots[i].end));
    };
    // The first slot out of order ends the store, with the racks and link mode of all slots still
    // untouched.
    for (int i = 0; i < kWeaponSlots; ++i)
        if (check(i) == SlotRacks::StartAfterEnd)
            return {false, Message{std::string("Starting position for ") + kSlotNames[i] +
                                       "\rmust be same or before Ending Position",
                                   "Invalid Rack Assignment"}};

    // Only remembered here: the racks and link mode are still to be stored before the user is
    // told.
    bool overLimit = false;
    for (int i = kEnergySlots; i < kWeaponSlots; ++i)
        if (check(i) == SlotRacks::PastProjectileLimit) overLimit = true;

    for (int i = 0; i < kWeaponSlots; ++i) {
        storeRack(endByte(s, i), slots[i].end);
        storeRack(startByte(s, i), slots[i].start);
    }
    // 0 means nothing was selected, so both link bytes keep their values.
    if (entry.linkMode != 0) {
        s.laserLinkMode = entry.linkMode;
        s.laserLinkModeByte2 = 0;
    }
    if (overLimit)
        return {false,
                Message{"Each projectile weapon is limited to\r2 consectutive racks in selected range",
                        "Projectile Rack Limitation"}};
    return {};
}

}  // namespace

WeaponsStore storeWeapons(OpenFile& file, int shipIndex, const WeaponsEntry& entry) {
    // The craft the dialog was loaded for, whichever the main window shows now.
    if (!file.fileLoaded() || static_cast<std::size_t>(shipIndex) >= file.ships.size()) return {};
    // Must be taken before storeInto, which changes the table in place; otherwise an undo would
    // have nothing to go back to.
    EditedState before = editedState(file);
    WeaponsStore store = storeInto(file.ships.at(static_cast<std::size_t>(shipIndex)), entry);
    recordStep(file, std::move(before), shipIndex);
    return store;
}

}  // namespace velkaro::edit
