// The byte patch writers on files larger than the game's, read back by the
// tests' own decoders: records split at IPS's length limit, the offset that
// reads as IPS's end marker, changes at both ends; and the reader's refusals.
#include "cli/byte_patch.hpp"

#include <gtest/gtest.h>

#include "cli/byte_patch_decoders.hpp"

namespace velkaro::cli {
namespace {

using testips::Bytes;

// i * 13 alone repeats every 256 bytes; the i >> 9 term adds one more after each 512, so distant
// stretches of the file differ and a copy from a wrong offset shows up.
Bytes pattern(std::size_t size) {
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>(i * 13 + (i >> 9));
    return b;
}

TEST(BytePatchWriters, GiveTheTargetToAnotherDecoder) {
    constexpr std::size_t kEndMarker = 0x454F46;  // "EOF" as an IPS offset
    struct Case {
        const char* what;
        std::size_t size;
        std::vector<std::pair<std::size_t, std::size_t>> changed;  // first, count
    };
    // An IPS length has 16 bits, so 70000 changed bytes need more than one record. In the last
    // case a full record of 0xFFFF bytes would end just before the marker offset, leaving two
    // changed bytes whose own record would start at the offset that reads as "EOF".
    const std::vector<Case> cases = {
        {"no change", 100, {}},
        {"the first and the last byte", 100, {{0, 1}, {99, 1}}},
        {"one run longer than an IPS record", 200000, {{5, 70000}}},
        {"a run at the end marker's offset", kEndMarker + 100, {{kEndMarker, 3}}},
        {"a run across the end marker's offset", kEndMarker + 100, {{kEndMarker - 2, 5}}},
        {"a long run ending at the marker", kEndMarker + 100, {{kEndMarker - 0xFFFF, 0xFFFF + 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes source = pattern(c.size);
        Bytes target = source;
        // XOR with a value other than 0 changes each byte it touches, so a run has no equal bytes
        // in it that could split it.
        for (const auto& [first, count] : c.changed)
            for (std::size_t i = first; i < first + count; ++i) target[i] ^= 0x5A;
        const Bytes ips = makeIps(source, target);
        EXPECT_EQ(testips::decodeIps(source, ips), target);
        EXPECT_EQ(testips::decodeBps(source, makeBps(source, target)), target);
        // The program's own reader must agree with the test decoders on the same patches.
        for (const Bytes& patch : {ips, makeBps(source, target)}) {
            const BytePatchResult back = applyBytePatch(source, patch);
            EXPECT_EQ(back.error, "");
            EXPECT_EQ(back.target, target);
        }
    }
}

TEST(BytePatchReader, RefusesBrokenPatchesAndTheWrongSource) {
    const Bytes source = pattern(64);
    Bytes target = source;
    // The pattern holds 130 here (10 * 13), so this is a real change.
    target[10] = 1;
    const Bytes bps = makeBps(source, target);
    Bytes otherSource = source;
    otherSource[63] ^= 1;
    Bytes damaged = bps;
    // Sizes of 64 take one byte each after the four of "BPS1", so byte 6 is where the metadata
    // length starts.
    damaged[6] ^= 1;
    Bytes cut = bps;
    cut.resize(bps.size() - 1);
    struct Case {
        const char* what;
        Bytes patch;
        const Bytes& file;
        std::string error;  // its start
    };
    const std::vector<Case> cases = {
        {"another source", bps, otherSource,
         "the BPS patch was made for another file (source CRC32 "},
        {"a changed byte", damaged, source, "the BPS patch is damaged"},
        {"one byte short", cut, source, "the BPS patch is damaged"},
        {"not a patch", Bytes{'P', 'A', 'T'}, source, "not an IPS or BPS patch"},
        {"an IPS without its end", Bytes{'P', 'A', 'T', 'C', 'H', 0, 0, 1, 0, 1, 9}, source,
         "the IPS patch has no end marker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BytePatchResult r = applyBytePatch(c.file, c.patch);
        // Only the start is compared, as the wrong-source message goes on with checksums.
        EXPECT_EQ(r.error.substr(0, c.error.size()), c.error);
        EXPECT_TRUE(r.target.empty());
    }
}

}  // namespace
}  // namespace velkaro::cli
