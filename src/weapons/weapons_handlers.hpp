#pragma once
// The handlers of the weapons dialog `Choose` and the rack dialog `Weapon1`,
// and of the Weapons menu items that open them. Both dialogs edit the record
// and racks in the program state directly, of the craft that was current when
// the menu showed them: the main window may move on while they are open.

namespace velkaro::mainwin {
struct App;
}
namespace velkaro::ui {
class TextBox;
}

namespace velkaro::weapons {

struct ChooseDialog;
struct RackDialog;

// Limits of the arrow stepping in the rack boxes: X, Y and Z from
// -kRackStepMax, P from 0, all up to kRackStepMax.
inline constexpr double kRackStepMax = 32000;

// Builds `Weapon1` into the application and wires both dialogs and the
// items "Choose Weapons to Install..." and "Configure Weapon Racks...".
void attachWeaponsHandlers(mainwin::App& app);

// Choose: shows the dialog and fills the rows of the current craft's
// occupied slots and its link mode; shown again while open, it first clears
// the rows of the craft it was open for.
void WeaponsMenuChoose_Click(mainwin::App& app);
// The row enable rule for row `row` (0-3 energy slots, 4-5 projectile slots):
// unchecked empties and disables its boxes, checked enables them.
void chW_Click(ChooseDialog& d, int row);
// Stores types, racks and link mode of the craft it was loaded for, with the
// order and projectile checks; closes only when both pass.
void WeaponsChooseOK_Click(mainwin::App& app);
// Hides the dialog and leaves every row unchecked, empty and disabled.
void WeaponsChooseCancel_Click(mainwin::App& app);

// Weapon1's Load: fills the zoom list "1x" to "200x" and selects "1x".
void Weapon1_Load(RackDialog& d);
// A rack box: focus puts the caret after the text; Up and Down step the text
// (StepNumericText) between `lower` and kRackStepMax, leaving the caret. A
// number beyond single precision steps from what OK would store for it; the
// projectile count boxes are the ones with `lower` 0.
void rackBox_GotFocus(ui::TextBox& box);
bool rackBox_KeyDown(ui::TextBox& box, int keyCode, int shiftState, double lower);

// Weapon1: fills the 48 boxes from the current craft's racks and shows it.
void WeaponsRacks1_Click(mainwin::App& app);
// Stores all boxes into the racks they were filled from (projectile counts
// above 255 as 255) and hides.
void cbWeapon1OK_Click(mainwin::App& app);
// Empties the boxes and hides; the racks are not touched.
void cbWeapon1Cancel_Click(mainwin::App& app);
// Stores the X, Y and Z boxes as OK does, then shows the picture of those
// racks until a key.
void cbDisplayRacks_Click(mainwin::App& app);

}  // namespace velkaro::weapons
