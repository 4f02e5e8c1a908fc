#pragma once
// The three settings of the Options and Weapons menus.

#include "edit/open_file.hpp"

namespace velkaro::edit {

enum class Setting { LaserPower, Projectiles, MissionTimer };

// `on` as the menus name it: for the mission timer, that it runs. The
// setting is marked as commanded, and a change is a step.
void setSetting(OpenFile& file, Setting setting, bool on);
// The same reading of the file's flags.
bool settingOn(const OpenFile& file, Setting setting);
// Whether a command set it since the file was loaded or written.
bool settingMarked(const OpenFile& file, Setting setting);
void unmarkSettings(OpenFile& file);

}  // namespace velkaro::edit
