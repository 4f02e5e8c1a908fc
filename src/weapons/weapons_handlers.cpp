#include "weapons/weapons_handlers.hpp"

#include "mainwin/app.hpp"

namespace velkaro::weapons {

void attachWeaponsHandlers(mainwin::App& app) {
    mainwin::App* a = &app;
    app.weapon1 = buildRackDialog(app.desktop);

    ChooseDialog& c = app.choose;
    app.ship.WeaponsMenuChoose->click = [a] { WeaponsMenuChoose_Click(*a); };
    for (int row = 0; row < kEnergyRows + kProjectileRows; ++row)
        c.rows[static_cast<std::size_t>(row)].check->events.click = [a, row] {
            chW_Click(a->choose, row);
        };
    c.WeaponsChooseOK->events.click = [a] { WeaponsChooseOK_Click(*a); };
    c.WeaponsChooseCancel->events.click = [a] { WeaponsChooseCancel_Click(*a); };

    RackDialog& r = app.weapon1;
    r.form->onLoad = [a] { Weapon1_Load(a->weapon1); };
    for (const RackBoxes& b : r.racks) {
        for (ui::TextBox* box : {b.x, b.y, b.z, b.p}) {
            const double lower = box == b.p ? 0 : -kRackStepMax;
            box->events.gotFocus = [box] { rackBox_GotFocus(*box); };
            box->events.keyDown = [box, lower](int keyCode, int shiftState) {
                return rackBox_KeyDown(*box, keyCode, shiftState, lower);
            };
        }
    }
    app.ship.WeaponsRacks1->click = [a] { WeaponsRacks1_Click(*a); };
    r.cbWeapon1OK->events.click = [a] { cbWeapon1OK_Click(*a); };
    r.cbWeapon1Cancel->events.click = [a] { cbWeapon1Cancel_Click(*a); };
    r.cbDisplayRacks->events.click = [a] { cbDisplayRacks_Click(*a); };
}

}  // namespace velkaro::weapons
