// The weapons-to-install dialog: loading a craft's slots, the row enable
// rule, and OK, whose store and checks are the core's.

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "edit/weapons_store.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::weapons {

namespace {

// Appended, not " " + to_string: GCC 12 at -O3 warns (-Wrestrict) on that.
std::string rackText(std::uint8_t rack) {
    std::string text = " ";
    text += std::to_string(rack);
    return text;
}

void showSlot(ChooseDialog& d, int row, const edit::ShownSlot& slot) {
    WeaponRow& r = d.rows[static_cast<std::size_t>(row)];
    r.type->setText(slot.type);
    r.check->setValue(1);
    toggleWeaponSlot(d, row);
    r.range->setText(rackText(slot.end));
    r.start->setText(rackText(slot.start));
}

// Every row unchecked, empty and disabled; the link option stays.
void clearRows(ChooseDialog& d) {
    for (int row = 0; row < kEnergyRows + kProjectileRows; ++row) {
        d.rows[static_cast<std::size_t>(row)].check->setValue(0);
        toggleWeaponSlot(d, row);
    }
    for (WeaponRow& r : d.rows)
        for (ui::ComboBox* box : {r.type, r.start, r.range}) box->setText("");
}

void closeChoose(WeaponsView& v) {
    v.desktop.hide(*v.choose.form);
    clearRows(v.choose);
}

edit::WeaponsEntry entryShown(const ChooseDialog& d) {
    edit::WeaponsEntry entry;
    for (std::size_t i = 0; i < entry.slots.size(); ++i)
        entry.slots[i] = {d.rows[i].type->text(), d.rows[i].start->text(), d.rows[i].range->text()};
    const std::pair<const ui::OptionButton*, std::uint8_t> modes[] = {
        {d.obLL1, 1}, {d.obLL2, 2}, {d.obLL4, 4}};
    for (const auto& [option, mode] : modes) {
        if (!option->selected()) continue;
        entry.linkMode = mode;
        break;
    }
    return entry;
}

// The rows, link mode and caption of craft `craft`, which the dialog is then for.
void fillRows(WeaponsView& v, int craft) {
    ChooseDialog& d = v.choose;
    d.shipIndex = craft;
    d.form->setCaption(chooseCaption(v.craftCaption ? v.craftCaption(craft) : std::string(),
                                     d.form->bounds.width));
    const ovl::ShipRecord& s = v.file.ships.at(static_cast<std::size_t>(d.shipIndex));
    const auto slots = edit::shownSlots(s);
    for (int row = 0; row < kEnergyRows + kProjectileRows; ++row)
        if (const auto& slot = slots[static_cast<std::size_t>(row)]) showSlot(d, row, *slot);
    // Any other mode leaves the selection as it was.
    if (s.laserLinkMode == 1) d.obLL1->setSelected(true);
    if (s.laserLinkMode == 2) d.obLL2->setSelected(true);
    if (s.laserLinkMode == 4) d.obLL4->setSelected(true);
    d.filled = entryShown(d);
}

}  // namespace

void toggleWeaponSlot(ChooseDialog& d, int row) {
    WeaponRow& r = d.rows[static_cast<std::size_t>(row)];
    const bool on = r.check->value() != 0;
    for (ui::ComboBox* box : {r.type, r.start, r.range}) {
        if (!on) box->setText("");
        box->setEnabled(on);
    }
}

void openWeaponsDialog(WeaponsView& v) {
    if (!v.file.fileLoaded()) return;
    ChooseDialog& d = v.choose;
    // Still open for a craft: its rows must not carry over to this one.
    if (v.desktop.isShown(*d.form)) clearRows(d);
    v.desktop.show(*d.form);
    fillRows(v, v.file.currentShipIndex);
}

void refillChoose(WeaponsView& v) {
    if (!v.file.fileLoaded() || !v.desktop.isShown(*v.choose.form)) return;
    clearRows(v.choose);
    fillRows(v, v.choose.shipIndex);
}

void storeWeaponsDialog(WeaponsView& v) {
    const edit::WeaponsStore store =
        edit::storeWeapons(v.file, v.choose.shipIndex, entryShown(v.choose));
    if (store.problem)
        v.desktop.messageBox(store.problem->text, ui::msgbox::OkOnly, store.problem->title);
    if (store.close) closeChoose(v);
}

void cancelWeaponsDialog(WeaponsView& v) { closeChoose(v); }

bool weaponsDialogHoldsEdits(const WeaponsView& v) {
    return v.desktop.isShown(*v.choose.form) && entryShown(v.choose) != v.choose.filled;
}

void takeWeaponsDialogEdits(WeaponsView& v) {
    // What its checks would refuse is stored as far as an OK stores it.
    if (weaponsDialogHoldsEdits(v))
        edit::storeWeapons(v.file, v.choose.shipIndex, entryShown(v.choose));
}

std::string chooseCaption(const std::string& longName, int formWidth) {
    std::string caption = "Weapons To Install";
    // The name as the game shows it: up to its first NUL, without trailing blanks.
    std::string name = longName.substr(0, longName.find('\0'));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty()) return caption;
    caption += ": ";
    // The title bar leaves a cell at each end.
    const auto room = static_cast<std::size_t>(std::max(formWidth - 2, 0));
    if (caption.size() + name.size() > room)
        name.resize(room > caption.size() ? room - caption.size() : 0);
    return caption + name;
}

}  // namespace velkaro::weapons
