/*
 * Shows the state of the open file in the main window: its name with a mark for unsaved changes,
 * and the three settings with their colours. A setting command changes the file first and then its
 * label, while showSettings repaints the labels from the file. unsavedChanges is the common test
 * behind the mark and the questions asked before a load or an exit.
 */
#include <string>

#include "mainwin/ship_view.hpp"
#include "velkaro_version.hpp"

namespace velkaro::mainwin {

namespace {

ui::Label* statusLabel(ShipWindow& w, Setting setting) {
    switch (setting) {
        case Setting::LaserPower: return w.laserStatus;
        case Setting::Projectiles: return w.projectilesStatus;
        case Setting::MissionTimer: break;
    }
    // The label shows whether the timer runs: " ON" means not disabled.
    return w.timerStatus;
}

void setStatusLabel(ui::Label& label, bool on, ui::Colour colour) {
    label.setCaption(on ? " ON" : " OFF");
    label.setForeColour(colour);
}

}  // namespace

void showAbout(ShipView& v) {
    v.desktop.messageBox("   Velkaro  \r         v " + std::string(kVersion), ui::msgbox::OkOnly,
                         "About...");
}

// True as soon as one place holds something unsaved: the file's tables, text typed but not stored,
// or the weapons dialogs.
bool unsavedChanges(const ShipView& v) {
    return edit::tablesUnsaved(v.file) || typedTextUnstored(v) ||
           weapons::weaponsDialogsHoldEdits(v.weapons);
}

void showOpenFileName(ShipView& v) {
    if (!v.file.fileLoaded()) return;
    ui::Label& label = *v.ship.openFileLabel;
    const std::string& name = v.file.openFileName;
    if (!unsavedChanges(v)) return label.setCaption(name);
    // The mark stays in sight: a name too long for it is cut before it,
    // ending in "~" as shortened names do.
    constexpr std::string_view kMark = " *";
    const auto room = static_cast<std::size_t>(label.bounds.width) - kMark.size();
    std::string caption = name;
    // With a label 20 wide, room is 18: a name of 25 keeps 17 characters, then "~" and " *" fill
    // the 20. The subtractions are unsigned, so the label must be at least 3 wide.
    if (caption.size() > room) caption = caption.substr(0, room - 1) + "~";
    label.setCaption(caption + std::string(kMark));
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

// The marks are cleared first, since showSettings picks yellow or green from them.
void showSettingsAsInFile(ShipView& v) {
    edit::unmarkSettings(v.file);
    showSettings(v);
}

}  // namespace velkaro::mainwin
