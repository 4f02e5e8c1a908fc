#include "weapons/weapons_handlers.hpp"

namespace velkaro::weapons {

void attachWeaponsHandlers(WeaponsView& v, ui::MenuItem& choose, ui::MenuItem& racks) {
    WeaponsView* p = &v;
    v.weapon1 = buildRackDialog(v.desktop);

    ChooseDialog& c = v.choose;
    ChooseDialog* cd = &c;
    choose.click = [p] { WeaponsMenuChoose_Click(*p); };
    for (int row = 0; row < kEnergyRows + kProjectileRows; ++row)
        c.rows[static_cast<std::size_t>(row)].check->events.click = [cd, row] { chW_Click(*cd, row); };
    c.WeaponsChooseOK->events.click = [p] { WeaponsChooseOK_Click(*p); };
    c.WeaponsChooseCancel->events.click = [p] { WeaponsChooseCancel_Click(*p); };

    RackDialog& r = v.weapon1;
    RackDialog* rd = &r;
    r.form->onLoad = [rd] { Weapon1_Load(*rd); };
    for (const RackBoxes& b : r.racks) {
        for (ui::TextBox* box : {b.x, b.y, b.z, b.p}) {
            const double lower = box == b.p ? 0 : -kRackStepMax;
            box->events.gotFocus = [box] { rackBox_GotFocus(*box); };
            box->events.keyDown = [box, lower](int keyCode, int shiftState) {
                return rackBox_KeyDown(*box, keyCode, shiftState, lower);
            };
        }
    }
    racks.click = [p] { WeaponsRacks1_Click(*p); };
    r.cbWeapon1OK->events.click = [p] { cbWeapon1OK_Click(*p); };
    r.cbWeapon1Cancel->events.click = [p] { cbWeapon1Cancel_Click(*p); };
    r.cbDisplayRacks->events.click = [p] { cbDisplayRacks_Click(*p); };
}

void closeWeaponsDialogs(WeaponsView& v) {
    if (v.desktop.isShown(*v.choose.form)) WeaponsChooseCancel_Click(v);
    if (v.desktop.isShown(*v.weapon1.form)) cbWeapon1Cancel_Click(v);
}

void refillWeaponsDialogs(WeaponsView& v, std::optional<int> craft) {
    if (!craft || v.choose.shipIndex == *craft) refillChoose(v);
    if (!craft || v.weapon1.shipIndex == *craft) refillRacks(v);
}

}  // namespace velkaro::weapons
