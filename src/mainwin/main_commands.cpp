#include "mainwin/app.hpp"

namespace velkaro::mainwin {

void AboutMenu_Click(App& app) {
    app.desktop.messageBox("   Velkaro  \r         v 3.0", ui::msgbox::OkOnly, "About...");
}

void FileExit_Click(App& app) {
    const int kind = ui::msgbox::YesNo | ui::msgbox::Information | ui::msgbox::DefaultButton2;
    if (app.desktop.messageBox("      Are you sure?      ", kind, "  Exit Velkaro...  ") ==
        ui::msgbox::Yes)
        app.desktop.quit();
}

void settingCommand(App& app, Setting setting, bool on) {
    ui::Label* label = nullptr;
    switch (setting) {
        case Setting::LaserPower:
            label = app.ship.laULStatus;
            app.state.settings.unlimitedLaserPower = on;
            break;
        case Setting::Projectiles:
            label = app.ship.laUPStatus;
            app.state.settings.unlimitedProjectiles = on;
            break;
        case Setting::MissionTimer:
            // The label shows whether the timer runs: " ON" means not disabled.
            label = app.ship.laUTStatus;
            app.state.settings.missionTimerDisabled = !on;
            break;
    }
    label->setForeColour(ui::vga::Yellow);
    label->setCaption(on ? " ON" : " OFF");
}

}  // namespace velkaro::mainwin
