#pragma once
// What the files must hold, computed afresh from the format rather than by
// the program's writers: the bytes of an overlay file after a save of given
// records, after an import from another file, and of a pilot file after a
// save of given values. Offsets come from the format's tables as typed out in
// tests/ovl/expected_layout.hpp and the field list below.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ovl/expected_layout.hpp"
#include "ovl/setting_patches.hpp"
#include "ovl/ship_record.hpp"

namespace velkaro::property {

namespace expected = ovl::expected;
using Bytes = std::vector<std::uint8_t>;

// Where each field lies in a 224-byte record, in file order.
struct FieldAt {
    std::uint64_t offset;
    std::uint64_t size;
};
inline constexpr FieldAt kShortNameAt{0, 3};
inline constexpr FieldAt kLongNameAt{10, 24};
inline constexpr std::array<std::uint64_t, 5> kWordsAt = {38, 40, 42, 46, 50};  // power .. speed
inline constexpr std::array<std::uint64_t, 3> kBytesAt = {52, 61, 63};  // accel, roll, pitch
inline constexpr FieldAt kCockpitAt{68, 5};
inline constexpr FieldAt kEnergyWeaponsAt{77, 14};     // types, starts, ends, two link bytes
inline constexpr FieldAt kProjectileWeaponsAt{97, 6};  // types, starts, ends
inline constexpr FieldAt kRacksAt{106, 96};            // 12 x (x, y, z, count)

// Every byte the list above names, as a mask over one record.
inline std::array<bool, expected::kRecordSize> fieldMask() {
    std::array<bool, expected::kRecordSize> mask{};
    auto mark = [&mask](std::uint64_t at, std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) mask[at + i] = true;
    };
    mark(kShortNameAt.offset, kShortNameAt.size);
    mark(kLongNameAt.offset, kLongNameAt.size);
    for (std::uint64_t at : kWordsAt) mark(at, 2);
    for (std::uint64_t at : kBytesAt) mark(at, 1);
    mark(kCockpitAt.offset, kCockpitAt.size);
    mark(kEnergyWeaponsAt.offset, kEnergyWeaponsAt.size);
    mark(kProjectileWeaponsAt.offset, kProjectileWeaponsAt.size);
    mark(kRacksAt.offset, kRacksAt.size);
    return mask;
}

inline void putWord(Bytes& b, std::uint64_t at, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    b[at] = static_cast<std::uint8_t>(u & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

inline std::int16_t wordAt(const Bytes& b, std::uint64_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[at] | b[at + 1] << 8));
}

template <std::size_t N>
void putBytes(Bytes& b, std::uint64_t at, const std::array<std::uint8_t, N>& bytes) {
    for (std::size_t i = 0; i < N; ++i) b[at + i] = bytes[i];
}

inline void putRecord(Bytes& b, std::uint64_t base, const ovl::ShipRecord& r,
                      const ovl::ShipRacks& racks) {
    putBytes(b, base + kShortNameAt.offset, r.shortName.bytes());
    putBytes(b, base + kLongNameAt.offset, r.longName.bytes());
    const std::array<std::int16_t, 5> words = {r.enginePower, r.forwardShield, r.rearShield, r.hull,
                                               r.speed};
    for (std::size_t i = 0; i < words.size(); ++i) putWord(b, base + kWordsAt[i], words[i]);
    const std::array<std::uint8_t, 3> bytes = {r.acceleration, r.roll, r.pitch};
    for (std::size_t i = 0; i < bytes.size(); ++i) b[base + kBytesAt[i]] = bytes[i];
    putBytes(b, base + kCockpitAt.offset, r.cockpitFileName.bytes());
    std::uint64_t at = base + kEnergyWeaponsAt.offset;
    for (const auto* part : {&r.energyWeaponType, &r.energyWeaponStartRack, &r.energyWeaponEndRack})
        for (std::uint8_t v : *part) b[at++] = v;
    b[at++] = r.laserLinkMode;
    b[at++] = r.laserLinkModeByte2;
    at = base + kProjectileWeaponsAt.offset;
    for (const auto* part :
         {&r.projectileWeaponType, &r.projectileWeaponStartRack, &r.projectileWeaponEndRack})
        for (std::uint8_t v : *part) b[at++] = v;
    at = base + kRacksAt.offset;
    for (const ovl::RackEntry& e : racks) {
        for (std::int16_t v : {e.x, e.y, e.z, e.projectileCount}) {
            putWord(b, at, v);
            at += 2;
        }
    }
}

inline std::uint64_t recordBase(const expected::Release& r, int index) {
    return r.table + expected::kRecordSize * static_cast<std::uint64_t>(index);
}

// The release whose tag a file carries, the tags tried in the format's order.
inline const expected::Release* releaseOf(const Bytes& b) {
    for (const expected::Release& r : expected::kReleases) {
        const std::string tag = r.tag;
        if (r.tagOffset + tag.size() > b.size()) continue;
        if (std::equal(
                tag.begin(), tag.end(), b.begin() + static_cast<std::ptrdiff_t>(r.tagOffset),
                [](char c, std::uint8_t byte) { return static_cast<std::uint8_t>(c) == byte; }))
            return &r;
    }
    return nullptr;
}

// An overlay file that holds its whole ship table.
inline const expected::Release* wholeOverlay(const Bytes& b) {
    const expected::Release* r = releaseOf(b);
    return r && b.size() >= r->tableEnd ? r : nullptr;
}

// The file after a save: every record, every rack and the three sites.
inline Bytes afterSave(const Bytes& before, const expected::Release& r, const ovl::ShipTable& ships,
                       const ovl::RackTable& racks, const ovl::SettingFlags& s) {
    Bytes b = before;
    for (int i = 0; i < r.ships; ++i)
        putRecord(b, recordBase(r, i), ships.at(static_cast<std::size_t>(i)),
                  racks.at(static_cast<std::size_t>(i)));
    const std::array<std::uint8_t, 5> laserOff = {0x80, 0xA8, 0x12, 0x01, 0x04};
    const std::array<std::uint8_t, 4> projectileOff = {0xFE, 0x8F, 0x13, 0x01};
    const std::array<std::uint8_t, 5> nop5 = {0x90, 0x90, 0x90, 0x90, 0x90};
    const std::array<std::uint8_t, 4> nop4 = {0x90, 0x90, 0x90, 0x90};
    putBytes(b, r.laser, s.unlimitedLaserPower ? nop5 : laserOff);
    putBytes(b, r.projectile, s.unlimitedProjectiles ? nop4 : projectileOff);
    putBytes(b, r.timer, s.missionTimerDisabled ? nop4 : r.timerBytes);
    return b;
}

// The destination after an import: the named bytes of every source slot
// with an engine power above 0, at the same index, as far as both tables go.
inline Bytes afterImport(const Bytes& destination, const expected::Release& d, const Bytes& source,
                         const expected::Release& s) {
    Bytes b = destination;
    const auto mask = fieldMask();
    for (int i = 0; i < d.ships && i < s.ships; ++i) {
        const std::uint64_t from = recordBase(s, i);
        if (wordAt(source, from + kWordsAt[0]) <= 0) continue;
        const std::uint64_t to = recordBase(d, i);
        for (std::uint64_t k = 0; k < expected::kRecordSize; ++k)
            if (mask[k]) b[to + k] = source[from + k];
    }
    return b;
}

// Bytes a save of any records may change.
inline std::vector<bool> ownedByProgram(const expected::Release& r, std::size_t size) {
    std::vector<bool> owned = expected::ownedBySettings(r, size);
    for (int i = 0; i < r.ships; ++i) {
        const std::vector<bool> ship = expected::ownedByShip(r, i, size);
        for (std::size_t k = 0; k < size; ++k) owned[k] = owned[k] || ship[k];
    }
    return owned;
}

// Pilot files: bytes 1 to 9 hold killed, captured, rank, score, rating.
struct PilotValues {
    bool killed = false;
    bool captured = false;
    std::uint8_t rank = 0;
    std::int32_t score = 0;
    std::uint16_t rating = 0;
};

inline Bytes afterPilotSave(const Bytes& before, const PilotValues& v) {
    Bytes b = before;
    b[1] = v.killed ? 1 : 0;
    b[2] = v.captured ? 1 : 0;
    b[3] = v.rank;
    const auto score = static_cast<std::uint32_t>(v.score);
    for (int i = 0; i < 4; ++i)
        b[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(score >> (8 * i));
    b[8] = static_cast<std::uint8_t>(v.rating & 0xFF);
    b[9] = static_cast<std::uint8_t>(v.rating >> 8);
    return b;
}

inline std::uint8_t rankCodeFor(const std::string& text) {
    const std::array<const char*, 6> names = {"Flight Cadet", "Flight Officer", "Lieutenant",
                                              "Captain",      "Commander",      "General"};
    for (std::size_t i = 0; i < names.size(); ++i)
        if (text == names[i]) return static_cast<std::uint8_t>(i);
    return 0;
}

inline std::uint16_t ratingPointsFor(const std::string& text) {
    if (text == "Top Ace") return 65535;
    if (text == "Ace") return 49535;
    if (text == "Veteran") return 33535;
    if (text == "Officer") return 16535;
    return 0;
}

}  // namespace velkaro::property
