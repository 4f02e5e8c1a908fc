/*
 * Copies a craft's record and racks by whole-element assignment, so a field added to either
 * follows along.
 */
#include "edit/ship_copy.hpp"

#include <cstddef>

namespace velkaro::edit {

void copyShip(ovl::ShipTable& ships, ovl::RackTable& racks, int from, int to) {
    const auto f = static_cast<std::size_t>(from);
    const auto t = static_cast<std::size_t>(to);
    ships.at(t) = ships.at(f);
    racks.at(t) = racks.at(f);
}

}  // namespace velkaro::edit
