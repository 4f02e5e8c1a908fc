#pragma once
// Synthetic overlay files: the version tag, the three patch sites and the ship
// table of a release at their offsets, seeded random bytes everywhere else.

#include <cstdint>
#include <optional>
#include <vector>

#include "ovl/game_version.hpp"
#include "ovl/setting_patches.hpp"
#include "ovl/ship_record.hpp"

namespace velkaro::gen {

// Bytes past the ship table in a file of default size.
inline constexpr std::uint64_t kBytesAfterTable = 4096;

struct RawBytes {
    std::uint64_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

struct OverlaySpec {
    ovl::GameVersion version;
    std::uint32_t seed = 1;
    // Craft i < ships.size() gets ships[i]; the others keep random bytes.
    // Racks likewise, and only for craft whose record is given.
    ovl::ShipTable ships;
    ovl::RackTable racks;
    ovl::SettingFlags settings;
    bool writeTag = true;
    // Default: ovlTableEnd(version) + kBytesAfterTable. A smaller size cuts
    // the file (and whatever of the table, tag or sites lies past it).
    std::optional<std::uint64_t> size;
    // Written last and verbatim, in order; bytes past the end are dropped.
    std::vector<RawBytes> raw;
};

// Every craft filled from the sample flight models, settings as the game
// ships them (all instructions in place).
OverlaySpec defaultOverlaySpec(const ovl::GameVersion& version, std::uint32_t seed);

// The same OverlaySpec always gives the same bytes. No other release's tag appears
// in the result unless `raw` puts it there.
std::vector<std::uint8_t> makeOverlay(const OverlaySpec& spec);

}  // namespace velkaro::gen
