/*
 * Lays seeded noise first, then the spec's fields over it.
 */
#include "pilot_gen.hpp"

#include <algorithm>

#include "gen_random.hpp"
#include "ovl/byte_io.hpp"

namespace velkaro::gen {

std::vector<std::uint8_t> makePilot(const PilotSpec& spec) {
    // Holds at least 10 bytes, so the rating write fits whatever spec.size is.
    std::vector<std::uint8_t> bytes(std::max<std::uint64_t>(spec.size, kPilotRatingOffset + 2));
    GenRandom(spec.seed ^ 0x50494C54u).fill(bytes);
    ovl::ByteWriter out(bytes);
    out.u8(kPilotKilledOffset, spec.killed);
    out.u8(kPilotCapturedOffset, spec.captured);
    out.u8(kPilotRankOffset, spec.rank);
    out.i32le(kPilotScoreOffset, spec.score);
    out.u16le(kPilotRatingOffset, spec.rating);
    // Drops that padding: size 5 keeps only the score's low byte.
    bytes.resize(spec.size);
    return bytes;
}

}  // namespace velkaro::gen
