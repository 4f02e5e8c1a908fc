/*
 * Connects the controls of the two weapons dialogs to their handlers and offers calls that act on
 * both dialogs at once. The combined calls leave the work to each dialog's own functions and
 * decide only which of them run, and in what order.
 */
#include "weapons/weapons_handlers.hpp"

namespace velkaro::weapons {

void attachWeaponsHandlers(WeaponsView& v) {
    // The handlers keep this address and those of the dialogs, so the view must outlive the
    // controls' events.
    WeaponsView* p = &v;

    ChooseDialog& c = v.choose;
    ChooseDialog* cd = &c;
    for (int row = 0; row < kEnergyRows + kProjectileRows; ++row)
        c.rows[static_cast<std::size_t>(row)].check->events.click = [cd, row] {
            toggleWeaponSlot(*cd, row);
        };
    c.WeaponsChooseOK->events.click = [p] { storeWeaponsDialog(*p); };
    c.WeaponsChooseCancel->events.click = [p] { cancelWeaponsDialog(*p); };

    RackDialog& r = v.weapon1;
    RackDialog* rd = &r;
    r.form->onLoad = [rd] { fillZoomList(*rd); };
    for (const RackBoxes& b : r.racks) {
        for (ui::TextBox* box : {b.x, b.y, b.z, b.p}) {
            // The bound is settled per box here: 0 for a projectile count, -kRackStepMax for a
            // coordinate.
            const double lower = box == b.p ? 0 : -kRackStepMax;
            box->events.gotFocus = [box] { rackBox_GotFocus(*box); };
            box->events.keyDown = [box, lower](int keyCode, int shiftState) {
                return rackBox_KeyDown(*box, keyCode, shiftState, lower);
            };
        }
    }
    r.cbWeapon1OK->events.click = [p] { storeRackDialog(*p); };
    r.cbWeapon1Cancel->events.click = [p] { cancelRackDialog(*p); };
    r.cbDisplayRacks->events.click = [p] { displayRacks(*p); };
}

void closeWeaponsDialogs(WeaponsView& v) {
    if (v.desktop.isShown(*v.choose.form)) cancelWeaponsDialog(v);
    if (v.desktop.isShown(*v.weapon1.form)) cancelRackDialog(v);
}

bool weaponsDialogsHoldEdits(const WeaponsView& v) {
    return weaponsDialogHoldsEdits(v) || rackDialogHoldsEdits(v);
}

bool storeWeaponsDialogEdits(WeaponsView& v) {
    if (weaponsDialogHoldsEdits(v)) {
        storeWeaponsDialog(v);
        // Its checks refused the rows, and said why: it stays open.
        if (v.desktop.isShown(*v.choose.form)) return false;
    }
    // Reached only when the weapons dialog had nothing to store or closed, so a refusal there
    // leaves the rack dialog's edits unstored.
    if (rackDialogHoldsEdits(v)) storeRackDialog(v);
    return true;
}

void refillWeaponsDialogs(WeaponsView& v, std::optional<int> craft) {
    if (!craft || v.choose.shipIndex == *craft) refillChoose(v);
    if (!craft || v.weapon1.shipIndex == *craft) refillRacks(v);
}

}  // namespace velkaro::weapons
