#pragma once
// The three settings of the Options and Weapons menus.

#include "edit/open_file.hpp"

namespace velkaro::edit {

enum class Setting { LaserPower, Projectiles, MissionTimer };

// `on` as the menus name it: for the mission timer, that it runs.
void setSetting(OpenFile& file, Setting setting, bool on);
// The same reading of the file's flags.
bool settingOn(const OpenFile& file, Setting setting);

}  // namespace velkaro::edit
