#include "edit/settings.hpp"

#include <cstddef>
#include <utility>

namespace velkaro::edit {

void setSetting(OpenFile& file, Setting setting, bool on) {
    EditedState before = editedState(file);
    file.settingMarks[static_cast<std::size_t>(setting)] = true;
    switch (setting) {
        case Setting::LaserPower: file.settings.unlimitedLaserPower = on; break;
        case Setting::Projectiles: file.settings.unlimitedProjectiles = on; break;
        case Setting::MissionTimer: file.settings.missionTimerDisabled = !on; break;
    }
    recordStep(file, std::move(before), file.currentShipIndex);
}

bool settingMarked(const OpenFile& file, Setting setting) {
    return file.settingMarks[static_cast<std::size_t>(setting)];
}

void unmarkSettings(OpenFile& file) { file.settingMarks = {}; }

bool settingOn(const OpenFile& file, Setting setting) {
    switch (setting) {
        case Setting::LaserPower: return file.settings.unlimitedLaserPower;
        case Setting::Projectiles: return file.settings.unlimitedProjectiles;
        case Setting::MissionTimer: break;
    }
    return !file.settings.missionTimerDisabled;
}

}  // namespace velkaro::edit
