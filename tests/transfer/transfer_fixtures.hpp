#pragma once
// Files for the transfer and import tests, and what an import or a copy
// should leave in them, worked out from the raw bytes and the layout typed
// out in ovl/expected_layout.hpp rather than through the code under test.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "overlay_gen.hpp"
#include "ovl/expected_layout.hpp"
#include "ovl/game_version.hpp"

namespace velkaro::transfer::fixtures {

using Bytes = std::vector<std::uint8_t>;
using ovl::expected::Release;

inline const Release& release(std::string_view code) {
    for (const Release& r : ovl::expected::kReleases)
        if (code == r.code) return r;
    throw std::invalid_argument("no release " + std::string(code));
}

inline std::uint64_t recordStart(const Release& r, int index) {
    return r.table + ovl::expected::kRecordSize * static_cast<std::uint64_t>(index);
}

// Engine power of craft `index` as the file holds it: signed, low byte first.
inline std::int16_t enginePowerIn(const Bytes& file, const Release& r, int index) {
    const std::uint64_t at = recordStart(r, index) + 38;
    return static_cast<std::int16_t>(file.at(at) | (file.at(at + 1) << 8));
}

// The named fields of record `from` of `source` put over record `to` of `into`.
inline void copyOwnedFields(const Bytes& source, const Release& sourceRelease, int from,
                            Bytes& into, const Release& intoRelease, int to) {
    const std::uint64_t s = recordStart(sourceRelease, from), d = recordStart(intoRelease, to);
    for (const auto& range : ovl::expected::kOwnedInRecord)
        for (std::uint64_t i = range.begin; i < range.end; ++i) into.at(d + i) = source.at(s + i);
}

// The destination after importing every slot of `source` whose engine power
// is above 0, index for index, as far as both tables reach.
inline Bytes expectedImport(const Bytes& source, const Release& sourceRelease,
                            const Bytes& destination, const Release& destinationRelease) {
    Bytes out = destination;
    const int slots = std::min(sourceRelease.ships, destinationRelease.ships);
    for (int i = 0; i < slots; ++i)
        if (enginePowerIn(source, sourceRelease, i) > 0)
            copyOwnedFields(source, sourceRelease, i, out, destinationRelease, i);
    return out;
}

// Every craft of a release told apart from the same craft of another file by
// `mark`: names, numbers, all twenty weapon bytes and all twelve racks.
inline gen::OverlaySpec markedOverlay(std::string_view code, std::uint32_t seed, int mark) {
    const ovl::GameVersion& v = *ovl::findGameVersion(code);
    gen::OverlaySpec spec = gen::defaultOverlaySpec(v, seed);
    for (int i = 0; i < v.shipCount; ++i) {
        ovl::ShipRecord& r = spec.ships[static_cast<std::size_t>(i)];
        const auto m = static_cast<std::uint8_t>(mark * 40 + i);
        r.shortName = std::string{static_cast<char>('A' + mark), static_cast<char>('a' + i)};
        r.longName.assign("Marked " + std::to_string(mark) + " craft " + std::to_string(i), '\0');
        r.forwardShield = static_cast<std::int16_t>(mark * 1000 + i);
        r.hull = static_cast<std::int16_t>(mark * 1000 + 100 + i);
        r.pitch = m;
        r.cockpitFileName = "C" + std::to_string(mark) + "_" + std::to_string(i);
        for (std::size_t k = 0; k < 4; ++k) {
            r.energyWeaponType[k] = static_cast<std::uint8_t>(m + k);
            r.energyWeaponStartRack[k] = static_cast<std::uint8_t>(m + 4 + k);
            r.energyWeaponEndRack[k] = static_cast<std::uint8_t>(m + 8 + k);
        }
        r.laserLinkMode = static_cast<std::uint8_t>(m + 12);
        r.laserLinkModeByte2 = static_cast<std::uint8_t>(m + 13);
        for (std::size_t k = 0; k < 2; ++k) {
            r.projectileWeaponType[k] = static_cast<std::uint8_t>(m + 14 + k);
            r.projectileWeaponStartRack[k] = static_cast<std::uint8_t>(m + 16 + k);
            r.projectileWeaponEndRack[k] = static_cast<std::uint8_t>(m + 18 + k);
        }
        for (int j = 0; j < 12; ++j) {
            ovl::RackEntry& e =
                spec.racks[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const int base = mark * 10000 + i * 100 + j * 4;
            e = {static_cast<std::int16_t>(base), static_cast<std::int16_t>(-base - 1),
                 static_cast<std::int16_t>(base + 2), static_cast<std::int16_t>(j + mark)};
        }
    }
    return spec;
}

}  // namespace velkaro::transfer::fixtures
