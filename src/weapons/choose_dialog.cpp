/*
 * Builds the weapon selection form on the desktop and returns pointers to its controls for the
 * handlers to use. The form goes to the desktop first, because every control is then added to it,
 * and the returned struct only points at what the form and desktop hold. The six weapon rows come
 * from tables read with one shared index, and a single running counter gives the tab order: 0 to
 * 23 for the rows, then the buttons, then the link options.
 */
#include "weapons/choose_dialog.hpp"

#include <memory>
#include <string>

namespace velkaro::weapons {

using ui::Rect;

ChooseDialog buildChooseDialog(ui::Desktop& desktop) {
    ChooseDialog d;
    d.form = &desktop.addForm(
        std::make_unique<ui::Form>("Choose", "Weapons To Install", Rect{3, 18, 21, 44}));
    ui::Form& f = *d.form;

    f.add<ui::Label>("Label5", Rect{1, 6, 1, 13}, " Weapon Type");
    f.add<ui::Label>("Label1", Rect{1, 22, 1, 10}, " Starting");
    f.add<ui::Label>("Label2", Rect{1, 32, 1, 9}, " Ending");
    f.add<ui::Label>("Label3", Rect{2, 24, 1, 7}, " Rack:");
    f.add<ui::Label>("Label4", Rect{2, 33, 1, 7}, " Rack:");
    f.add<ui::Label>("Label6", Rect{3, 1, 1, 26}, " Energy Consuming Weapons");
    f.add<ui::Label>("Label7", Rect{9, 1, 1, 21}, " Projectile Weapons");

    // Indexed like kRowIds, so the two must stay in step: index 4 is id "3" on row 10. Rows 4 to 7
    // sit under the heading on row 3, rows 10 and 11 under the one on row 9.
    constexpr std::array<int, 6> screenRows = {4, 5, 6, 7, 10, 11};
    constexpr std::array<const char*, 6> checkCaptions = {"Empty",  "Empty", "Check1",
                                                          "Check2", "Empty", "Empty"};
    int tab = 0;
    for (int i = 0; i < 6; ++i) {
        // The id, not the index, goes into the control names: index 2 gives "chW5" and "coW5Type".
        const std::string id = kRowIds[i];
        const int row = screenRows[i];
        WeaponRow& r = d.rows[i];
        r.check = &f.add<ui::CheckBox>("chW" + id, Rect{row, 2, 1, 3}, checkCaptions[i]);
        r.type = &f.add<ui::ComboBox>("coW" + id + "Type", Rect{row, 6, 1, 16},
                                      ui::ComboStyle::DropDownCombo);
        r.start = &f.add<ui::ComboBox>("coW" + id + "Start", Rect{row, 24, 1, 7},
                                       ui::ComboStyle::DropDownCombo);
        r.range = &f.add<ui::ComboBox>("coW" + id + "Range", Rect{row, 33, 1, 7},
                                       ui::ComboStyle::DropDownCombo);
        // Row i takes tab positions 4i to 4i + 3, from left to right.
        for (ui::Control* c :
             {static_cast<ui::Control*>(r.check), static_cast<ui::Control*>(r.type),
              static_cast<ui::Control*>(r.start), static_cast<ui::Control*>(r.range)})
            c->tabIndex = tab++;
        // The boxes stay disabled until toggleWeaponSlot finds a non-zero check value for the row.
        for (ui::Control* c :
             {static_cast<ui::Control*>(r.type), static_cast<ui::Control*>(r.start),
              static_cast<ui::Control*>(r.range)})
            c->setEnabled(false);
    }

    d.WeaponsChooseOK = &f.add<ui::CommandButton>("WeaponsChooseOK", Rect{13, 31, 3, 10}, "&OK");
    d.WeaponsChooseOK->tabIndex = tab++;
    d.WeaponsChooseCancel =
        &f.add<ui::CommandButton>("WeaponsChooseCancel", Rect{16, 31, 3, 10}, "&Cancel");
    d.WeaponsChooseCancel->tabIndex = tab++;
    f.defaultButton = d.WeaponsChooseOK;
    f.cancelButton = d.WeaponsChooseCancel;

    d.linkModeFrame = &f.add<ui::Frame>("Frame1", Rect{14, 1, 5, 25}, "Laser Link Mode");
    d.obLL1 = &f.addTo<ui::OptionButton>(*d.linkModeFrame, "obLL1", Rect{0, 1, 1, 21},
                                         "Single Fire Only");
    d.obLL2 =
        &f.addTo<ui::OptionButton>(*d.linkModeFrame, "obLL2", Rect{1, 1, 1, 21}, "Single/Linked");
    d.obLL4 = &f.addTo<ui::OptionButton>(*d.linkModeFrame, "obLL4", Rect{2, 1, 1, 21},
                                         "Single/Dual/Link");
    d.obLL1->tabIndex = tab++;
    d.obLL2->tabIndex = tab++;
    d.obLL4->tabIndex = tab++;
    // A starting choice matters because fillRows leaves the selection alone for a mode other than
    // 1, 2 or 4, and entryShown sets the mode only from a selected option.
    d.obLL4->setSelected(true);
    return d;
}

}  // namespace velkaro::weapons
