#pragma once
// The four releases of the game whose overlay file the program edits, told
// apart by a version tag at a fixed offset; each fixes where the ship table
// and the three setting patch sites lie.

#include <array>
#include <cstdint>
#include <string_view>

#include "ovl/record_layout.hpp"
#include "platform/file_system.hpp"

namespace velkaro::ovl {

inline constexpr int kUserCraftCount = 5;

struct GameVersion {
    std::string_view versionCode;  // "1.1a"
    std::string_view tag;          // compared byte for byte at tagOffset
    std::uint32_t tagOffset = 0;
    std::string_view versionLabel;  // shown in the main window
    std::uint32_t shipTableOffset = 0;
    int standardShipCount = 0;
    int shipCount = 0;  // standard craft, then the user-defined slots
    std::uint32_t laserPatchOffset = 0;
    std::uint32_t projectilePatchOffset = 0;
    std::uint32_t timerPatchOffset = 0;
    std::array<std::uint8_t, 4> timerOriginalBytes{};

    bool operator==(const GameVersion&) const = default;
};

// In the order the tags are tested: the first match decides.
// clang-format off
inline constexpr std::array<GameVersion, 4> kGameVersions = {{
//   code    tag      tag at  label                         table   std  all  laser  proj.  timer  timer bytes
    {"1.0",  "V1.0",  170166, "V1.0 (Original)",            177633, 17,  22,  75334, 76208, 10549, {0xFE, 0x0E, 0x87, 0xC3}},
    {"1.1",  "V1.1",  170998, "V1.1 (Imp Pursuit)",         178465, 17,  22,  76006, 76880, 10533, {0xFE, 0x0E, 0xB7, 0xC4}},
    {"1.1a", "V1.1a", 171014, "V1.1a (Imp Pursuit w/fix)",  178481, 17,  22,  76024, 76898, 10533, {0xFE, 0x0E, 0xB7, 0xC4}},
    {"1.2",  "V1.2",  173574, "V1.2 (B-Wing)",              181077, 18,  23,  77636, 78510, 10723, {0xFE, 0x0E, 0xC7, 0xC5}},
}};
// clang-format on

// End (exclusive) of the ship table; every byte the program owns lies before it.
constexpr std::uint64_t ovlTableEnd(const GameVersion& version) {
    return std::uint64_t{version.shipTableOffset} +
           std::uint64_t{layout::kShipRecordSize} * static_cast<std::uint64_t>(version.shipCount);
}

constexpr bool tableIsConsistent() {
    for (const GameVersion& v : kGameVersions) {
        bool tagFits = v.tag.size() == (v.versionCode == "1.1a" ? 5u : 4u) &&
                       v.tagOffset + v.tag.size() <= v.shipTableOffset;
        bool patchesBeforeTable = v.laserPatchOffset + 5 <= v.shipTableOffset &&
                                  v.projectilePatchOffset + 4 <= v.shipTableOffset &&
                                  v.timerPatchOffset + 4 <= v.shipTableOffset;
        if (v.shipCount != v.standardShipCount + kUserCraftCount || !tagFits ||
            !patchesBeforeTable) {
            return false;
        }
    }
    return true;
}
static_assert(tableIsConsistent());
static_assert(ovlTableEnd(kGameVersions[0]) == 182561);
static_assert(ovlTableEnd(kGameVersions[1]) == 183393);
static_assert(ovlTableEnd(kGameVersions[2]) == 183409);
static_assert(ovlTableEnd(kGameVersions[3]) == 186229);

// The release whose tag the file carries, or nullptr. A failed read also gives
// nullptr and is reported through `why`; a file too short for a tag simply
// does not match it.
const GameVersion* detectGameVersion(platform::ByteFile& file, platform::Status* why = nullptr);

// The row with this versionCode ("1.0", "1.1", "1.1a", "1.2"), or nullptr.
const GameVersion* findGameVersion(std::string_view versionCode);

// Success when the file holds the whole ship table, else
// "file is 1200 bytes, needs 186229".
platform::Status checkOverlaySize(const platform::ByteFile& file, const GameVersion& version);

}  // namespace velkaro::ovl
