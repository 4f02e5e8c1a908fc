#include "mainwin/ship_view.hpp"

#include <string>

#include "velkaro_version.hpp"

namespace velkaro::mainwin {

namespace {

ui::Label* statusLabel(ShipWindow& w, Setting setting) {
    switch (setting) {
        case Setting::LaserPower: return w.laULStatus;
        case Setting::Projectiles: return w.laUPStatus;
        case Setting::MissionTimer: break;
    }
    // The label shows whether the timer runs: " ON" means not disabled.
    return w.laUTStatus;
}

void setStatusLabel(ui::Label& label, bool on, ui::Colour colour) {
    label.setCaption(on ? " ON" : " OFF");
    label.setForeColour(colour);
}

}  // namespace

void AboutMenu_Click(ShipView& v) {
    v.desktop.messageBox("   Velkaro  \r         v " + std::string(kVersion), ui::msgbox::OkOnly,
                         "About...");
}

void FileExit_Click(ShipView& v) {
    const int kind = ui::msgbox::YesNo | ui::msgbox::Information | ui::msgbox::DefaultButton2;
    if (v.desktop.messageBox("      Are you sure?      ", kind, "  Exit Velkaro...  ") ==
        ui::msgbox::Yes)
        v.desktop.quit();
}

void settingCommand(ShipView& v, Setting setting, bool on) {
    edit::setSetting(v.file, setting, on);
    setStatusLabel(*statusLabel(v.ship, setting), on, ui::vga::Yellow);
}

void showSettings(ShipView& v) {
    for (Setting s : {Setting::LaserPower, Setting::Projectiles, Setting::MissionTimer})
        setStatusLabel(*statusLabel(v.ship, s), edit::settingOn(v.file, s),
                       edit::settingMarked(v.file, s) ? ui::vga::Yellow : ui::vga::Green);
}

void showSettingsAsInFile(ShipView& v) {
    edit::unmarkSettings(v.file);
    showSettings(v);
}

}  // namespace velkaro::mainwin
