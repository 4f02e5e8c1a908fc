#pragma once
// Copying one craft of the loaded table onto another, and where the
// user-defined slots lie in it.

#include "ovl/game_version.hpp"
#include "ovl/ship_record.hpp"

namespace velkaro::edit {

// Record of user-defined slot `slot` (1 to 5): the slots follow the standard
// craft of the release.
constexpr int userDefinedRecord(const ovl::GameVersion& version, int slot) {
    return version.standardShipCount + slot - 1;
}

// Every field of record `from` and its twelve racks onto record `to`; record
// `from` and every other record stay as they are. Both must be in the tables.
void copyShip(ovl::ShipTable& ships, ovl::RackTable& racks, int from, int to);

}  // namespace velkaro::edit
