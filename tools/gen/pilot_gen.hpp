#pragma once
// Synthetic pilot files: the five edited values at offsets 1 to 9, seeded
// random bytes everywhere else.

#include <cstdint>
#include <vector>

namespace velkaro::gen {

struct PilotSpec {
    std::uint32_t seed = 1;
    std::uint64_t size = 256;  // files shorter than 10 bytes are cut
    std::uint8_t killed = 0;   // raw bytes: 1 means yes, anything else no
    std::uint8_t captured = 0;
    std::uint8_t rank = 0;     // 0 Flight Cadet ... 5 General
    std::int32_t score = 0;    // offset 4, little-endian
    std::uint16_t rating = 0;  // offset 8, little-endian
};

inline constexpr std::uint64_t kPilotKilledOffset = 1;
inline constexpr std::uint64_t kPilotCapturedOffset = 2;
inline constexpr std::uint64_t kPilotRankOffset = 3;
inline constexpr std::uint64_t kPilotScoreOffset = 4;
inline constexpr std::uint64_t kPilotRatingOffset = 8;

std::vector<std::uint8_t> makePilot(const PilotSpec& spec);

}  // namespace velkaro::gen
