#pragma once
// The handlers of the weapons dialog `Choose` and the rack dialog `Weapon1`,
// and of the Weapons menu items that open them. Both dialogs edit the record
// and racks of the open file directly, of the craft that was current when
// the menu showed them: the main window may move on while they are open.

#include <functional>
#include <optional>
#include <string>

#include "edit/open_file.hpp"
#include "edit/rack_store.hpp"
#include "ui/desktop.hpp"
#include "weapons/choose_dialog.hpp"
#include "weapons/rack_dialog.hpp"

namespace velkaro::ui {
class TextBox;
}

namespace velkaro::weapons {

struct WeaponsView {
    ui::Desktop& desktop;
    edit::OpenFile& file;
    ChooseDialog& choose;
    RackDialog& weapon1;
    // Craft `index`'s long name as the main window shows it (typed text
    // included when it shows that craft): the dialogs' captions name it.
    std::function<std::string(int index)> craftCaption;
};

using edit::kRackStepMax;

// Wires both dialogs.
void attachWeaponsHandlers(WeaponsView& v);

// Closes whichever of the two dialogs is open as its Cancel does.
void closeWeaponsDialogs(WeaponsView& v);
// An open dialog holds text typed since it was filled, which its OK has not
// stored: a change the open file does not hold yet.
bool weaponsDialogsHoldEdits(const WeaponsView& v);
bool weaponsDialogHoldsEdits(const WeaponsView& v);
bool rackDialogHoldsEdits(const WeaponsView& v);
// Stores what the open dialogs hold as their OKs do; false when the weapons
// dialog's checks refused it (it stays open, with its message).
bool storeWeaponsDialogEdits(WeaponsView& v);
// The same with no message and nothing closed, as the program ends.
void takeWeaponsDialogEdits(WeaponsView& v);
void takeRackDialogEdits(WeaponsView& v);

// Whichever of the two is shown is filled again, as its menu item fills it,
// from the record of the craft it was loaded for, which it keeps; it stays
// where it is among the forms. With `craft`, only one loaded for that craft.
void refillWeaponsDialogs(WeaponsView& v, std::optional<int> craft = std::nullopt);
void refillChoose(WeaponsView& v);
void refillRacks(WeaponsView& v);

// The weapons dialog's caption for a craft's long name: it names the craft,
// within the frame.
std::string chooseCaption(const std::string& longName, int formWidth);

// Choose: shows the dialog and fills the rows of the current craft's
// occupied slots and its link mode; shown again while open, it first clears
// the rows of the craft it was open for.
void openWeaponsDialog(WeaponsView& v);
// The row enable rule for row `row` (0-3 energy slots, 4-5 projectile slots):
// unchecked empties and disables its boxes, checked enables them.
void toggleWeaponSlot(ChooseDialog& d, int row);
// Stores types, racks and link mode of the craft it was loaded for, with the
// order and projectile checks; closes only when both pass.
void storeWeaponsDialog(WeaponsView& v);
// Hides the dialog and leaves every row unchecked, empty and disabled.
void cancelWeaponsDialog(WeaponsView& v);

// Weapon1's Load: fills the zoom list "1x" to "200x" and selects "1x".
void fillZoomList(RackDialog& d);
// A rack box: focus puts the caret after the text; Up and Down step the text
// (StepNumericText) between `lower` and kRackStepMax, leaving the caret. A
// number beyond single precision steps from what OK would store for it; the
// projectile count boxes are the ones with `lower` 0.
void rackBox_GotFocus(ui::TextBox& box);
bool rackBox_KeyDown(ui::TextBox& box, int keyCode, int shiftState, double lower);

// Weapon1: fills the 48 boxes from the current craft's racks and shows it.
void openRackDialog(WeaponsView& v);
// Stores all boxes into the racks they were filled from (projectile counts
// above 255 as 255) and hides.
void storeRackDialog(WeaponsView& v);
// Empties the boxes and hides; the racks are not touched.
void cancelRackDialog(WeaponsView& v);
// Stores the X, Y and Z boxes as OK does, then shows the picture of those
// racks until a key.
void displayRacks(WeaponsView& v);

}  // namespace velkaro::weapons
