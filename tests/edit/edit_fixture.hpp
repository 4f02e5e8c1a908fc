#pragma once
// An open file of a release as a load leaves it, without any file behind it:
// for the core's rules, which work on the state alone.

#include <string_view>

#include "edit/open_file.hpp"
#include "ovl/game_version.hpp"

namespace velkaro::edit::testing {

inline OpenFile openFile(std::string_view versionCode = "1.2") {
    OpenFile file;
    file.version = ovl::findGameVersion(versionCode);
    file.ships.resize(static_cast<std::size_t>(file.version->shipCount));
    file.racks.resize(file.ships.size());
    file.openFileName = "XW.OVL";
    return file;
}

}  // namespace velkaro::edit::testing
