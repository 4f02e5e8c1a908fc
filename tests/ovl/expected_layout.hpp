#pragma once
// The overlay layout typed out once more, independently of the production
// tables, so that tests check the code against the format rather than against
// itself.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velkaro::ovl::expected {

struct Release {
    const char* code;
    const char* tag;
    std::uint64_t tagOffset;
    std::uint64_t table;
    int ships;
    std::uint64_t laser;
    std::uint64_t projectile;
    std::uint64_t timer;
    std::array<std::uint8_t, 4> timerBytes;
    std::uint64_t tableEnd;
};

// clang-format off
inline const std::array<Release, 4> kReleases = {{
    {"1.0",  "V1.0",  0x298B6, 0x2B5E1, 22, 0x12646, 0x129B0, 0x2935, {0xFE, 0x0E, 0x87, 0xC3}, 182561},
    {"1.1",  "V1.1",  0x29BF6, 0x2B921, 22, 0x128E6, 0x12C50, 0x2925, {0xFE, 0x0E, 0xB7, 0xC4}, 183393},
    {"1.1a", "V1.1a", 0x29C06, 0x2B931, 22, 0x128F8, 0x12C62, 0x2925, {0xFE, 0x0E, 0xB7, 0xC4}, 183409},
    {"1.2",  "V1.2",  0x2A606, 0x2C355, 23, 0x12F44, 0x132AE, 0x29E3, {0xFE, 0x0E, 0xC7, 0xC5}, 186229},
}};
// clang-format on

// Record-relative byte ranges [begin, end) that belong to named fields.
struct Range {
    std::uint64_t begin;
    std::uint64_t end;
};

inline const std::vector<Range> kOwnedInRecord = {
    {0, 3},      // short name
    {10, 34},    // long name
    {38, 44},    // engine power, forward shield, rear shield
    {46, 48},    // hull
    {50, 53},    // speed, acceleration
    {61, 62},    // roll
    {63, 64},    // pitch
    {68, 73},    // cockpit file name
    {77, 91},    // energy weapons, link mode bytes
    {97, 103},   // projectile weapons
    {106, 202},  // racks 0 to 11
};

inline constexpr std::uint64_t kRecordSize = 224;

// For every byte of a file of `size`, whether a ship write of craft `index` may change it.
inline std::vector<bool> ownedByShip(const Release& r, int index, std::size_t size) {
    std::vector<bool> owned(size, false);
    std::uint64_t base = r.table + kRecordSize * static_cast<std::uint64_t>(index);
    for (const Range& range : kOwnedInRecord) {
        for (std::uint64_t at = base + range.begin; at < base + range.end && at < size; ++at) {
            owned[at] = true;
        }
    }
    return owned;
}

inline std::vector<bool> ownedBySettings(const Release& r, std::size_t size) {
    std::vector<bool> owned(size, false);
    for (std::uint64_t i = 0; i < 5; ++i) owned[r.laser + i] = true;
    for (std::uint64_t i = 0; i < 4; ++i) owned[r.projectile + i] = true;
    for (std::uint64_t i = 0; i < 4; ++i) owned[r.timer + i] = true;
    return owned;
}

}  // namespace velkaro::ovl::expected
