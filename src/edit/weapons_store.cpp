#include "edit/weapons_store.hpp"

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
    if (text.empty()) return;
    byte = static_cast<std::uint8_t>(text::toLimitedInteger(NumericValue(text), 0, 255));
}

}  // namespace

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

WeaponsStore storeWeapons(OpenFile& file, int shipIndex, const WeaponsEntry& entry) {
    // The craft the dialog was loaded for, whichever the main window shows now.
    if (!file.fileLoaded() || static_cast<std::size_t>(shipIndex) >= file.ships.size()) return {};
    ovl::ShipRecord& s = file.ships.at(static_cast<std::size_t>(shipIndex));
    const auto& slots = entry.slots;

    for (int e = 0; e < kEnergySlots; ++e) s.energyWeaponType[e] = energyTypeCodeOf(slots[e].type);
    for (int p = 0; p < kProjectileSlots; ++p)
        s.projectileWeaponType[p] = projectileTypeCodeOf(slots[kEnergySlots + p].type);

    for (int i = 0; i < kWeaponSlots; ++i)
        if (NumericValue(slots[i].start) > NumericValue(slots[i].end))
            return {false, Message{std::string("Starting position for ") + kSlotNames[i] +
                                       "\rmust be same or before Ending Position",
                                   "Invalid Rack Assignment"}};

    bool overLimit = false;
    for (int i = kEnergySlots; i < kWeaponSlots; ++i)
        if (NumericValue(slots[i].start) < NumericValue(slots[i].end) - 1) overLimit = true;

    for (int i = 0; i < kWeaponSlots; ++i) {
        storeRack(endByte(s, i), slots[i].end);
        storeRack(startByte(s, i), slots[i].start);
    }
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

}  // namespace velkaro::edit
