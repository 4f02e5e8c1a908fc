/*
 * Builds the bytes of an overlay file from a spec. defaultOverlaySpec fills a spec with one sample
 * craft per ship of the release, and makeOverlay lays the parts over seeded random bytes: tag,
 * setting patches, ship records, then the raw bytes, so a later part wins where two overlap. The
 * same spec gives the same bytes.
 */
#include "overlay_gen.hpp"

#include <algorithm>

#include "craft_samples.hpp"
#include "gen_random.hpp"
#include "ovl/ship_io.hpp"

namespace velkaro::gen {

namespace {

// Data that runs past the end of the buffer is dropped, not appended.
void put(std::vector<std::uint8_t>& bytes, std::uint64_t offset,
         std::span<const std::uint8_t> data) {
    for (std::size_t i = 0; i < data.size() && offset + i < bytes.size(); ++i) {
        bytes[offset + i] = data[i];
    }
}

bool holdsTag(const std::vector<std::uint8_t>& bytes, const ovl::GameVersion& version) {
    if (version.tagOffset + version.tag.size() > bytes.size()) {
        return false;
    }
    return std::equal(version.tag.begin(), version.tag.end(), bytes.begin() + version.tagOffset,
                      [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

}  // namespace

OverlaySpec defaultOverlaySpec(const ovl::GameVersion& version, std::uint32_t seed) {
    OverlaySpec spec;
    spec.version = version;
    spec.seed = seed;
    for (int i = 0; i < version.shipCount; ++i) {
        ovl::ShipData ship = sampleCraft(version, i, seed);
        spec.ships.push_back(ship.record);
        spec.racks.push_back(ship.racks);
    }
    return spec;
}

std::vector<std::uint8_t> makeOverlay(const OverlaySpec& spec) {
    const ovl::GameVersion& version = spec.version;
    std::uint64_t size = spec.size.value_or(ovlTableEnd(version) + kBytesAfterTable);
    // Build at full length so that a short file is a prefix of the full one.
    std::vector<std::uint8_t> bytes(std::max(size, ovlTableEnd(version)));
    // One draw per byte, so a longer file starts with the same random bytes as a shorter one.
    GenRandom(spec.seed).fill(bytes);

    // Random bytes that happen to spell a tag would change the release.
    for (const ovl::GameVersion& other : ovl::kGameVersions) {
        if (holdsTag(bytes, other)) {
            // Changing the first byte of the tag is enough to break the match. The spec's own
            // release is checked too, so that without writeTag a chance match does not stand in
            // for the tag.
            bytes[other.tagOffset] ^= 0x20;
        }
    }
    if (spec.writeTag) {
        std::vector<std::uint8_t> tag(version.tag.begin(), version.tag.end());
        put(bytes, version.tagOffset, tag);
    }

    put(bytes, version.laserPatchOffset, ovl::laserPatchBytes(spec.settings.unlimitedLaserPower));
    put(bytes, version.projectilePatchOffset,
        ovl::projectilePatchBytes(spec.settings.unlimitedProjectiles));
    put(bytes, version.timerPatchOffset,
        ovl::timerPatchBytes(version, spec.settings.missionTimerDisabled));

    for (int i = 0; i < version.shipCount && static_cast<std::size_t>(i) < spec.ships.size(); ++i) {
        auto record = std::span(bytes)
                          .subspan(ovl::shipRecordOffset(version, i))
                          .first<ovl::layout::kShipRecordSize>();
        // Decoded from the random bytes first, so a ship without an entry in spec.racks keeps the
        // racks read from them.
        ovl::ShipData ship = ovl::decodeShip(record);
        ship.record = spec.ships[static_cast<std::size_t>(i)];
        if (static_cast<std::size_t>(i) < spec.racks.size()) {
            ship.racks = spec.racks[static_cast<std::size_t>(i)];
        }
        ovl::encodeShip(ship.record, ship.racks, record);
    }

    for (const RawBytes& raw : spec.raw) {
        put(bytes, raw.offset, raw.bytes);
    }
    // A size of 10 keeps the first 10 bytes of the full build; a size at or past the table end
    // changes nothing here.
    bytes.resize(size);
    return bytes;
}

}  // namespace velkaro::gen
