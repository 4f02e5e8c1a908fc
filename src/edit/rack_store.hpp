#pragma once
// The store of a craft's twelve weapon racks from their texts, and the limits
// of stepping them.

#include <array>
#include <string>

#include "edit/open_file.hpp"
#include "text/numeric_text.hpp"

namespace velkaro::edit {

// Limits of the arrow stepping in the rack boxes: X, Y and Z from
// -kRackStepMax, P from 0, all up to kRackStepMax.
inline constexpr double kRackStepMax = 32000;

struct RackTexts {
    std::string x, y, z, projectiles;
    bool operator==(const RackTexts&) const = default;
};
using ShipRackTexts = std::array<RackTexts, ovl::kRackCount>;

// The racks of craft `shipIndex`; none without a file or when the table no
// longer holds that craft.
ovl::ShipRacks* racksOf(OpenFile& file, int shipIndex);

ShipRackTexts rackTexts(const ovl::ShipRacks& racks);

// X, Y and Z, each limited to the 16-bit field.
void storeCoordinates(ovl::ShipRacks& racks, const ShipRackTexts& texts);
// Coordinates as above, and projectile counts above 255 as 255.
void storeRacks(ovl::ShipRacks& racks, const ShipRackTexts& texts);

// The two stores into craft `shipIndex` of the open file, each one step;
// false when the table no longer holds that craft.
bool storeShipRacks(OpenFile& file, int shipIndex, const ShipRackTexts& texts);
bool storeShipCoordinates(OpenFile& file, int shipIndex, const ShipRackTexts& texts);

// A rack box's text after an arrow key; `lower` is 0 for the projectile
// count and -kRackStepMax for a coordinate. A number beyond single precision
// steps from what the store would make of it.
std::string stepRackText(std::string_view text, int keyCode, int shiftState, double lower);

}  // namespace velkaro::edit
