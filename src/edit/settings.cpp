#include "edit/settings.hpp"

#include <array>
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

namespace {

std::array<bool, 3> flagsOf(const ovl::SettingFlags& f) {
    return {f.unlimitedLaserPower, f.unlimitedProjectiles, f.missionTimerDisabled};
}

}  // namespace

void unmarkSettings(OpenFile& file) {
    file.settingMarks = {};
    // The file now holds these settings: a state in the history is marked
    // where it differs from them, so an undo or redo to it shows yellow
    // exactly where it is not what the file holds.
    const auto written = flagsOf(file.settings);
    for (HistoryStep& step : file.history.steps) {
        for (EditedState* state : {&step.before, &step.after}) {
            const auto flags = flagsOf(state->settings);
            for (std::size_t i = 0; i < flags.size(); ++i) state->marks[i] = flags[i] != written[i];
        }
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
