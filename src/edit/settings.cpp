#include "edit/settings.hpp"

namespace velkaro::edit {

void setSetting(OpenFile& file, Setting setting, bool on) {
    switch (setting) {
        case Setting::LaserPower: file.settings.unlimitedLaserPower = on; break;
        case Setting::Projectiles: file.settings.unlimitedProjectiles = on; break;
        case Setting::MissionTimer: file.settings.missionTimerDisabled = !on; break;
    }
}

bool settingOn(const OpenFile& file, Setting setting) {
    switch (setting) {
        case Setting::LaserPower: return file.settings.unlimitedLaserPower;
        case Setting::Projectiles: return file.settings.unlimitedProjectiles;
        case Setting::MissionTimer: break;
    }
    return !file.settings.missionTimerDisabled;
}

}  // namespace velkaro::edit
