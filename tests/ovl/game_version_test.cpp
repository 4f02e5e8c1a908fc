/*
 * Checks how an overlay file is assigned to a release. Files built in memory by the overlay
 * generator go to detectGameVersion, which looks for a version text at an offset of its own for
 * each release and returns a table entry or null. Null has two meanings, so the Status is tested
 * too: ok means that no release matched, a failure that the file could not be read. Other tests
 * hold the version table and the size check against fixed expectations.
 */
#include "ovl/game_version.hpp"

#include <gtest/gtest.h>

#include "expected_layout.hpp"
#include "overlay_gen.hpp"
#include "platform/memory_byte_file.hpp"
#include "support/fault_file_system.hpp"
#include "support/temp_dir.hpp"

namespace velkaro::ovl {
namespace {

using platform::MemoryByteFile;

std::vector<std::uint8_t> textBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Random bytes with no tag anywhere, then the given texts at the given offsets.
MemoryByteFile fileWith(std::uint64_t size, std::vector<gen::RawBytes> raw) {
    // The version sets the layout of the rest of the file; with writeTag off its own tag is left
    // out, so a match can come from raw alone.
    gen::OverlaySpec spec = gen::defaultOverlaySpec(kGameVersions[0], 99);
    spec.writeTag = false;
    spec.size = size;
    spec.raw = std::move(raw);
    return MemoryByteFile(gen::makeOverlay(spec));
}

TEST(DetectGameVersion, RecognisesEachGeneratedRelease) {
    for (const expected::Release& r : expected::kReleases) {
        const GameVersion* version = findGameVersion(r.code);
        ASSERT_NE(version, nullptr) << r.code;
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            MemoryByteFile file(gen::makeOverlay(gen::defaultOverlaySpec(*version, seed)));
            // Starts as a failure, so that the ok check below proves detectGameVersion stored a
            // success and did not just leave the argument alone.
            platform::Status why = platform::Status::failure("unset");
            const GameVersion* found = detectGameVersion(file, &why);
            ASSERT_NE(found, nullptr) << r.code;
            EXPECT_EQ(found->versionCode, r.code);
            EXPECT_TRUE(why.ok);
        }
    }
}

// The pairs fix the precedence: a file with both V1.0 at 170166 and V1.2 at 173574 is 1.0,
// although its list names V1.2 first. In the case with V1.1 at 171014, a zero goes to 171018 so
// that a random 'a' can't complete the five-byte V1.1a.
TEST(DetectGameVersion, TagsAreMatchedAtTheirOwnOffsetsInFixedOrder) {
    const std::uint64_t size = 190000;
    const struct {
        const char* what;
        std::vector<gen::RawBytes> raw;
        const char* code;  // nullptr: not recognised
    } cases[] = {
        {"nothing", {}, nullptr},
        {"V1.0 alone", {{170166, textBytes("V1.0")}}, "1.0"},
        {"V1.1 alone", {{170998, textBytes("V1.1")}}, "1.1"},
        {"V1.1a alone", {{171014, textBytes("V1.1a")}}, "1.1a"},
        {"V1.2 alone", {{173574, textBytes("V1.2")}}, "1.2"},
        {"V1.1 wins over V1.1a",
         {{170998, textBytes("V1.1")}, {171014, textBytes("V1.1a")}},
         "1.1"},
        {"V1.0 wins over V1.2", {{173574, textBytes("V1.2")}, {170166, textBytes("V1.0")}}, "1.0"},
        {"V1.1a wins over V1.2",
         {{173574, textBytes("V1.2")}, {171014, textBytes("V1.1a")}},
         "1.1a"},
        {"lower-case v", {{170166, textBytes("v1.0")}}, nullptr},
        {"lower-case a", {{171014, textBytes("V1.1A")}}, nullptr},
        {"V1.1a needs its fifth byte", {{171014, textBytes("V1.1b")}}, nullptr},
        {"V1.1 at the V1.1a offset", {{171014, textBytes("V1.1")}, {171018, {0}}}, nullptr},
        {"V1.2 one byte late", {{173575, textBytes("V1.2")}}, nullptr},
        {"V1.0 at the V1.1 offset", {{170998, textBytes("V1.0")}}, nullptr},
    };
    for (const auto& c : cases) {
        MemoryByteFile file = fileWith(size, c.raw);
        const GameVersion* found = detectGameVersion(file);
        if (c.code == nullptr) {
            EXPECT_EQ(found, nullptr) << c.what << ": " << (found ? found->versionCode : "");
        } else {
            ASSERT_NE(found, nullptr) << c.what;
            EXPECT_EQ(found->versionCode, c.code) << c.what;
        }
    }
}

// A tag counts once its last byte is inside the file: V1.0 starts at 170166 and takes four bytes,
// so 170170 bytes are enough and 170169 are not.
TEST(DetectGameVersion, AFileTooShortForATagDoesNotMatchIt) {
    const struct {
        std::uint64_t size;
        std::vector<gen::RawBytes> raw;
        const char* code;
    } cases[] = {
        {0, {}, nullptr},
        {170169, {{170166, textBytes("V1.0")}}, nullptr},  // last tag byte missing
        {170170, {{170166, textBytes("V1.0")}}, "1.0"},    // ends right after the tag
        {171018, {{171014, textBytes("V1.1a")}}, nullptr},
        {171019, {{171014, textBytes("V1.1a")}}, "1.1a"},
        {173577, {{173574, textBytes("V1.2")}}, nullptr},
        {173578, {{173574, textBytes("V1.2")}}, "1.2"},
        // Too short for the later tags, yet an earlier one still matches.
        {171002, {{170998, textBytes("V1.1")}}, "1.1"},
    };
    for (const auto& c : cases) {
        MemoryByteFile file = fileWith(c.size, c.raw);
        // The generator must drop raw bytes past the end; had it grown the file instead, the cut
        // tag would be whole again.
        ASSERT_EQ(file.size(), c.size);
        platform::Status why;
        const GameVersion* found = detectGameVersion(file, &why);
        // A short file is an ordinary mismatch, so the status is ok even when null is returned.
        EXPECT_TRUE(why.ok) << c.size;
        if (c.code == nullptr) {
            EXPECT_EQ(found, nullptr) << c.size;
        } else {
            ASSERT_NE(found, nullptr) << c.size;
            EXPECT_EQ(found->versionCode, c.code) << c.size;
        }
    }
}

TEST(DetectGameVersion, AReadFailureIsReportedNotTakenForAnUnknownFile) {
    testsupport::TempDir dir;
    testsupport::writeTestFile(dir.file("XW.OVL"),
                               gen::makeOverlay(gen::defaultOverlaySpec(kGameVersions[3], 1)));
    testsupport::FaultFileSystem faults(platform::realFileSystem());
    auto file = faults.open(dir.file("XW.OVL"), platform::OpenMode::ReadOnly);
    ASSERT_TRUE(file);
    // Fails one read; the later call on the same open file then succeeds, which shows that the
    // error leaves nothing behind.
    faults.failNext(testsupport::Op::Read, "Input/output error");
    platform::Status why;
    EXPECT_EQ(detectGameVersion(*file, &why), nullptr);
    EXPECT_EQ(why.message, "Input/output error");
    const GameVersion* found = detectGameVersion(*file, &why);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->versionCode, "1.2");
}

TEST(GameVersionTable, MatchesTheReleasesOffsetsAndCounts) {
    for (const expected::Release& r : expected::kReleases) {
        const GameVersion* v = findGameVersion(r.code);
        ASSERT_NE(v, nullptr) << r.code;
        EXPECT_EQ(v->tag, r.tag);
        EXPECT_EQ(v->tagOffset, r.tagOffset);
        EXPECT_EQ(v->shipTableOffset, r.table);
        EXPECT_EQ(v->shipCount, r.ships);
        // Five craft of each table are outside the standard count: 1.2 has 23 craft, 18 of them
        // standard.
        EXPECT_EQ(v->standardShipCount, r.ships - 5);
        EXPECT_EQ(v->laserPatchOffset, r.laser);
        EXPECT_EQ(v->projectilePatchOffset, r.projectile);
        EXPECT_EQ(v->timerPatchOffset, r.timer);
        EXPECT_EQ(v->timerOriginalBytes, r.timerBytes);
        // For 1.2: 181077 + 23 * 224 = 186229, the offset just past the last record.
        EXPECT_EQ(ovlTableEnd(*v), r.tableEnd);
    }
    // Lookup goes by the version code, without the V of the tag; an unknown code gives null.
    EXPECT_EQ(findGameVersion("1.3"), nullptr);
    EXPECT_EQ(findGameVersion("V1.0"), nullptr);
}

TEST(CheckOverlaySize, NamesBothSizesWhenTheTableDoesNotFit) {
    const GameVersion& v12 = *findGameVersion("1.2");
    // Zero bytes will do, since the check compares sizes and needs no tag.
    MemoryByteFile exact(std::vector<std::uint8_t>(186229));
    EXPECT_TRUE(checkOverlaySize(exact, v12).ok);
    MemoryByteFile shortFile(std::vector<std::uint8_t>(186228));
    platform::Status status = checkOverlaySize(shortFile, v12);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.message, "file is 186228 bytes, needs 186229");
}

}  // namespace
}  // namespace velkaro::ovl
