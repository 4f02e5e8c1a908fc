// The weapons-to-install dialog: loading a craft's slots, the row enable
// rule, and OK's store with its order and projectile-limit checks.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "mainwin/app.hpp"
#include "mainwin/numeric_text.hpp"
#include "weapons/weapon_names.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::weapons {

namespace {

using mainwin::NumericValue;

constexpr std::array<const char*, 6> kSlotNames = {
    "Energy Weapon 1", "Energy Weapon 2",     "Energy Weapon 3",
    "Energy Weapon 4", "Projectile Weapon 1", "Projectile Weapon 2",
};

bool isProjectileRow(int row) { return row >= kEnergyRows; }

// Appended, not " " + to_string: GCC 12 at -O3 warns (-Wrestrict) on that.
std::string rackText(std::uint8_t rack) {
    std::string text = " ";
    text += std::to_string(rack);
    return text;
}

// The record's start and end bytes of a row's slot.
std::uint8_t& startByte(ovl::ShipRecord& s, int row) {
    return isProjectileRow(row) ? s.projectileWeaponStartRack[row - kEnergyRows]
                                : s.energyWeaponStartRack[row];
}
std::uint8_t& endByte(ovl::ShipRecord& s, int row) {
    return isProjectileRow(row) ? s.projectileWeaponEndRack[row - kEnergyRows]
                                : s.energyWeaponEndRack[row];
}

// Values outside a byte's range are stored as the nearest one it holds.
void storeRack(std::uint8_t& byte, const ui::ComboBox& box) {
    if (box.text().empty()) return;
    byte = static_cast<std::uint8_t>(mainwin::toLimitedInteger(NumericValue(box.text()), 0, 255));
}

void showSlot(ChooseDialog& d, int row, std::string_view typeName, std::uint8_t start,
              std::uint8_t end) {
    WeaponRow& r = d.rows[static_cast<std::size_t>(row)];
    r.type->setText(std::string(typeName));
    r.check->setValue(1);
    chW_Click(d, row);
    r.range->setText(rackText(end));
    r.start->setText(rackText(start));
}

// Every row unchecked, empty and disabled; the link option stays.
void clearRows(ChooseDialog& d) {
    for (int row = 0; row < kEnergyRows + kProjectileRows; ++row) {
        d.rows[static_cast<std::size_t>(row)].check->setValue(0);
        chW_Click(d, row);
    }
    for (WeaponRow& r : d.rows)
        for (ui::ComboBox* box : {r.type, r.start, r.range}) box->setText("");
}

void closeChoose(mainwin::App& app) {
    app.desktop.hide(*app.choose.form);
    clearRows(app.choose);
}

}  // namespace

void chW_Click(ChooseDialog& d, int row) {
    WeaponRow& r = d.rows[static_cast<std::size_t>(row)];
    const bool on = r.check->value() != 0;
    for (ui::ComboBox* box : {r.type, r.start, r.range}) {
        if (!on) box->setText("");
        box->setEnabled(on);
    }
}

void WeaponsMenuChoose_Click(mainwin::App& app) {
    if (!app.state.fileLoaded()) return;
    ChooseDialog& d = app.choose;
    // Still open for a craft: its rows must not carry over to this one.
    if (app.desktop.isShown(*d.form)) clearRows(d);
    app.desktop.show(*d.form);
    d.shipIndex = app.state.currentShipIndex;
    const ovl::ShipRecord& s = app.state.ships.at(static_cast<std::size_t>(d.shipIndex));
    for (int e = 0; e < kEnergyRows; ++e)
        if (s.energyWeaponType[e] > 0)
            showSlot(d, e, WeaponTypeName(s.energyWeaponType[e]), s.energyWeaponStartRack[e],
                     s.energyWeaponEndRack[e]);
    for (int p = 0; p < kProjectileRows; ++p)
        if (s.projectileWeaponType[p] > 0)
            showSlot(d, kEnergyRows + p,
                     projectileSlotName(WeaponTypeName(s.projectileWeaponType[p])),
                     s.projectileWeaponStartRack[p], s.projectileWeaponEndRack[p]);
    // Any other mode leaves the selection as it was.
    if (s.laserLinkMode == 1) d.obLL1->setSelected(true);
    if (s.laserLinkMode == 2) d.obLL2->setSelected(true);
    if (s.laserLinkMode == 4) d.obLL4->setSelected(true);
}

void WeaponsChooseOK_Click(mainwin::App& app) {
    ChooseDialog& d = app.choose;
    // The craft the dialog was loaded for, whichever the main window shows now.
    if (!app.state.fileLoaded() || static_cast<std::size_t>(d.shipIndex) >= app.state.ships.size())
        return closeChoose(app);
    ovl::ShipRecord& s = app.state.ships.at(static_cast<std::size_t>(d.shipIndex));
    const int rows = kEnergyRows + kProjectileRows;
    auto row = [&d](int i) -> const WeaponRow& { return d.rows[static_cast<std::size_t>(i)]; };

    // The types are stored whatever the checks find.
    for (int e = 0; e < kEnergyRows; ++e)
        s.energyWeaponType[e] = energyTypeCodeOf(row(e).type->text());
    for (int p = 0; p < kProjectileRows; ++p)
        s.projectileWeaponType[p] = projectileTypeCodeOf(row(kEnergyRows + p).type->text());

    for (int i = 0; i < rows; ++i) {
        if (NumericValue(row(i).start->text()) > NumericValue(row(i).range->text())) {
            app.desktop.messageBox(std::string("Starting position for ") + kSlotNames[i] +
                                       "\rmust be same or before Ending Position",
                                   ui::msgbox::OkOnly, "Invalid Rack Assignment");
            return;
        }
    }

    bool overLimit = false;
    for (int i = kEnergyRows; i < rows; ++i)
        if (NumericValue(row(i).start->text()) < NumericValue(row(i).range->text()) - 1)
            overLimit = true;

    for (int i = 0; i < rows; ++i) {
        storeRack(endByte(s, i), *row(i).range);
        storeRack(startByte(s, i), *row(i).start);
    }

    const std::pair<const ui::OptionButton*, std::uint8_t> modes[] = {
        {d.obLL1, 1}, {d.obLL2, 2}, {d.obLL4, 4}};
    for (const auto& [option, mode] : modes) {
        if (!option->selected()) continue;
        s.laserLinkMode = mode;
        s.laserLinkModeByte2 = 0;
        break;
    }

    if (overLimit) {
        app.desktop.messageBox(
            "Each projectile weapon is limited to\r2 consectutive racks in selected range",
            ui::msgbox::OkOnly, "Projectile Rack Limitation");
        return;
    }
    closeChoose(app);
}

void WeaponsChooseCancel_Click(mainwin::App& app) { closeChoose(app); }

}  // namespace velkaro::weapons
