#pragma once
// The texts of the weapons dialog's type boxes and the codes they stand for.

#include <cstdint>
#include <string>
#include <string_view>

namespace velkaro::edit {

using WeaponTypeCode = std::uint8_t;

// The name of a non-zero code in an energy slot; "Unknown" for codes
// without one.
std::string_view WeaponTypeName(WeaponTypeCode code);

// The name of the same code in a projectile slot: lasers and cannons are
// shown as tracers ("R Tracers", "Ion Tracers"); other names stay.
std::string projectileSlotName(std::string_view energyName);

// The codes a type box text gives when stored, compared exactly; 0 for any
// text that is not a name of the slot's kind.
WeaponTypeCode energyTypeCodeOf(std::string_view text);
WeaponTypeCode projectileTypeCodeOf(std::string_view text);

}  // namespace velkaro::edit
