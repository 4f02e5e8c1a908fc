#pragma once
// Plausible made-up flight models for generated overlay files.

#include <cstdint>

#include "ovl/game_version.hpp"
#include "ovl/ship_io.hpp"

namespace velkaro::gen {

// Craft `index` of the release: names in their stored form (short and cockpit
// names blank-padded, long name NUL-padded), values, weapons, and racks at
// positions drawn from `seed` for the racks its weapons use.
ovl::ShipData sampleCraft(const ovl::GameVersion& version, int index, std::uint32_t seed);

}  // namespace velkaro::gen
