// Dumps, diffs and patches on generated files of every release: what the
// command line prints goes back into a file byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_harness.hpp"
#include "ovl/craft_fields.hpp"
#include "ovl/game_version.hpp"
#include "ovl/overlay_file.hpp"
#include "ovl/record_layout.hpp"
#include "ovl/ship_io.hpp"
#include "overlay_gen.hpp"
#include "pilot_gen.hpp"

namespace velkaro::cli {
namespace {

// Builds the generated file content the two per-release tests share: the default spec for the
// release and seed, with awkward values put into the first craft. Tests that pass different seeds
// still get these same values, so a diff between two such specs does not report them.
gen::OverlaySpec specOf(const ovl::GameVersion& v, std::uint32_t seed) {
    gen::OverlaySpec spec = gen::defaultOverlaySpec(v, seed);
    // Bytes a dump must carry through: a NUL inside a name, the upper half
    // of the code page, a weapon code without a name, negative numbers.
    ovl::ShipRecord& x = spec.ships[0];
    // The explicit length of 13 keeps the text from ending at the first NUL. It covers the 12
    // characters and the literal's own terminator; NULs fill the remaining 11 of the 24 bytes.
    x.longName = ovl::FixedText<24>(std::string("Red\0Five \x81\xE1\xFE", 13), '\0');
    // Stored as X, NUL, blank. The dump drops the blank padding but has to keep the NUL, or
    // applying it would not restore the same three bytes.
    x.shortName = ovl::FixedText<3>(std::string("X\0", 2), ' ');
    x.energyWeaponType[1] = 0x33;
    x.hull = -7;
    // The ends of the signed 16-bit range, a negative number and one too large for a byte, so
    // narrowing or a lost sign shows up.
    spec.racks[0][11] = {-32768, 32767, -1, 300};
    return spec;
}

// Every byte the program owns in a file of this release, as offset runs.
std::vector<ovl::layout::Span> ownedRuns(const ovl::GameVersion& v) {
    std::vector<ovl::layout::Span> runs;
    for (int i = 0; i < v.shipCount; ++i)
        for (const ovl::layout::Span& f : ovl::layout::kOwnedFields)
            runs.push_back({static_cast<std::uint32_t>(ovl::shipRecordOffset(v, i)) + f.offset, f.size});
    // The three patch places occur once per file, not once per craft, and have fixed lengths of 5,
    // 4 and 4 bytes.
    runs.push_back({v.laserPatchOffset, 5});
    runs.push_back({v.projectilePatchOffset, 4});
    runs.push_back({v.timerPatchOffset, 4});
    return runs;
}

// Holds no state of its own; it only passes the release in, so each TEST_P below runs once per
// entry of the release table.
class EveryRelease : public ::testing::TestWithParam<ovl::GameVersion> {};

TEST_P(EveryRelease, ApplyingAFilesOwnDumpChangesNoByte) {
    CliHarness h;
    const ovl::GameVersion& v = GetParam();
    h.write("XW.OVL", gen::makeOverlay(specOf(v, 5)));
    const auto before = h.bytes("XW.OVL");
    // Both formats are applied to the same file in turn and compared with the bytes read before
    // the loop, so the JSON round also relies on the TOML round having changed nothing.
    for (const bool json : {false, true}) {
        std::vector<std::string> args = {"dump", h.path("XW.OVL")};
        if (json) args.push_back("--json");
        const RunResult dump = h.run(args);
        ASSERT_EQ(dump.status, 0) << dump.err;
        const std::string patch = json ? "own.json" : "own.toml";
        h.writeText(patch, dump.out);
        const RunResult apply = h.run({"apply", h.path("XW.OVL"), h.path(patch)});
        EXPECT_EQ(apply.status, 0) << apply.err;
        EXPECT_EQ(h.bytes("XW.OVL"), before) << patch;
        const RunResult dry = h.run({"apply", "--dry-run", h.path("XW.OVL"), h.path(patch)});
        // A dry run with nothing to change prints nothing and returns 0; with changes pending it
        // returns 1, as the cross-release test shows.
        EXPECT_EQ(dry.out, "") << patch;
        EXPECT_EQ(dry.status, 0) << patch;
    }
    const RunResult toml = h.run({"dump", h.path("XW.OVL")});
    EXPECT_NE(toml.out.find("release = \"" + std::string(v.versionCode) + "\""), std::string::npos);
    // The dump writes the inner NUL as an escape, turns the bytes 81, E1 and FE into ü, ß and ■,
    // and leaves off the NULs at the end.
    EXPECT_NE(toml.out.find("long_name = \"Red\\u0000Five üß■\""), std::string::npos) << toml.out;
    EXPECT_NE(toml.out.find("short_name = \"X\\u0000\""), std::string::npos);
    // 51 is the 0x33 set in specOf: a weapon code without a name is dumped as its number.
    EXPECT_NE(toml.out.find("{ type = 51, start_rack"), std::string::npos);
}

TEST_P(EveryRelease, DiffPatchTurnsAIntoBAndKeepsEveryOtherByte) {
    CliHarness h;
    const ovl::GameVersion& v = GetParam();
    gen::OverlaySpec b = specOf(v, 7);
    // Gives the diff one difference known in advance, whatever the seeds produce.
    b.settings.missionTimerDisabled = true;
    h.write("A.OVL", gen::makeOverlay(specOf(v, 6)));
    h.write("B.OVL", gen::makeOverlay(b));
    const auto a = h.bytes("A.OVL");
    const auto bBytes = h.bytes("B.OVL");

    const RunResult lines = h.run({"diff", h.path("A.OVL"), h.path("B.OVL")});
    // Status 1 means that differences were found, not that the command failed; equal files give 0.
    EXPECT_EQ(lines.status, 1);
    EXPECT_NE(lines.out.find("settings.mission_timer_disabled: false -> true\n"), std::string::npos);
    for (const bool json : {false, true}) {
        std::vector<std::string> args = {"diff", "--patch", h.path("A.OVL"), h.path("B.OVL")};
        if (json) args.push_back("--json");
        const RunResult patch = h.run(args);
        ASSERT_EQ(patch.status, 1) << patch.err;
        // Unlike a full dump, a patch names no release, which leaves it usable on files of another
        // one.
        EXPECT_EQ(patch.out.find("release"), std::string::npos);
        const std::string name = json ? "ab.json" : "ab.toml";
        h.writeText(name, patch.out);
        // Starts again from A in each round. Otherwise the JSON patch would meet a file the TOML
        // patch had already turned into B.
        h.write("A2.OVL", a);
        const RunResult apply = h.run({"apply", h.path("A2.OVL"), h.path(name)});
        ASSERT_EQ(apply.status, 0) << apply.err;

        // Expected is A with only the owned runs taken from B, so a write outside those runs fails
        // as surely as a missing one inside them.
        std::vector<std::uint8_t> expected = a;
        for (const ovl::layout::Span& run : ownedRuns(v))
            std::copy_n(bBytes.begin() + run.offset, run.size, expected.begin() + run.offset);
        EXPECT_EQ(h.bytes("A2.OVL"), expected) << name;
        EXPECT_EQ(h.run({"diff", h.path("A2.OVL"), h.path("B.OVL")}).status, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Releases, EveryRelease, ::testing::ValuesIn(ovl::kGameVersions),
                         [](const auto& info) {
                             std::string name(info.param.versionCode);
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so a code such as 1.2 becomes V1_2.
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "V" + name;
                         });

TEST(CrossRelease, APatchMadeOnOneReleaseAppliesToAnotherCraftByName) {
    CliHarness h;
    // These indexes rely on the order of the release table: 1.2 at 3 and 1.0 at 0.
    const ovl::GameVersion& v12 = ovl::kGameVersions[3];
    const ovl::GameVersion& v10 = ovl::kGameVersions[0];
    gen::OverlaySpec a = gen::defaultOverlaySpec(v12, 1);
    // Copying a keeps the patch down to the two fields changed below.
    gen::OverlaySpec b = a;
    b.ships[1].hull = 1234;     // Y-Wing
    b.racks[18][2].x = -99;     // User Def #1: index 18 in 1.2, 17 in 1.0
    h.write("A12.OVL", gen::makeOverlay(a));
    h.write("B12.OVL", gen::makeOverlay(b));
    h.write("C10.OVL", gen::makeOverlay(gen::defaultOverlaySpec(v10, 2)));
    const RunResult patch = h.run({"diff", "--patch", h.path("A12.OVL"), h.path("B12.OVL")});
    h.writeText("mod.toml", patch.out);

    // Has to run before the real apply: afterwards the values would already match and no lines
    // would be printed.
    const RunResult dry = h.run({"apply", "--dry-run", h.path("C10.OVL"), h.path("mod.toml")});
    EXPECT_EQ(dry.status, 1) << dry.err;
    const RunResult apply = h.run({"apply", h.path("C10.OVL"), h.path("mod.toml")});
    ASSERT_EQ(apply.status, 0) << apply.err;
    auto read = ovl::readOverlayFile(platform::realFileSystem(), h.path("C10.OVL"));
    ASSERT_EQ(read.problem, ovl::ReadProblem::None);
    EXPECT_EQ(read.contents.ships[1].hull, 1234);
    // The patch was made from index 18 and lands at 17, which works only if craft are matched by
    // name.
    EXPECT_EQ(read.contents.racks[17][2].x, -99);
    // Only the start of each line is checked, since the old value comes from the generated target
    // file.
    EXPECT_NE(dry.out.find("Y-Wing.hull: "), std::string::npos);
    EXPECT_NE(dry.out.find("User Def #1.racks[2].x: "), std::string::npos);
}

TEST(PilotFiles, OnlyTheFieldsAPatchChangesAreWritten) {
    CliHarness h;
    gen::PilotSpec spec;
    spec.killed = 7;  // reads as not killed
    spec.rank = 9;    // no name: dumped as its number
    spec.score = -5;
    spec.rating = 16535;
    h.write("LUKE.PLT", gen::makePilot(spec));
    const auto before = h.bytes("LUKE.PLT");

    const RunResult dump = h.run({"dump", h.path("LUKE.PLT")});
    EXPECT_EQ(dump.out,
              "[pilot]\nkilled = false\ncaptured = false\nrank = 9\nscore = -5\n"
              "rating_points = 16535\n");
    // The dump says killed = false while the byte is 7. Applying it must leave the 7, because the
    // value read from the file already equals the one in the patch.
    h.writeText("own.toml", dump.out);
    EXPECT_EQ(h.run({"apply", h.path("LUKE.PLT"), h.path("own.toml")}).status, 0);
    EXPECT_EQ(h.bytes("LUKE.PLT"), before);

    // Only rank is a real change here. Writing each field the patch mentions would also replace
    // the 7 behind killed.
    h.writeText("promote.toml", "[pilot]\nrank = \"Captain\"\nkilled = false\n");
    const RunResult apply = h.run({"apply", h.path("LUKE.PLT"), h.path("promote.toml")});
    ASSERT_EQ(apply.status, 0) << apply.err;
    auto expected = before;
    // The rank byte is at offset 3, and Captain is stored as 3.
    expected[3] = 3;
    EXPECT_EQ(h.bytes("LUKE.PLT"), expected);

    // Copied from the spec, so its rank is still 9 while the first file now holds Captain; the
    // diff therefore reports rank as well as captured.
    gen::PilotSpec other = spec;
    other.captured = 1;
    h.write("WEDGE.PLT", gen::makePilot(other));
    const RunResult diff = h.run({"diff", h.path("LUKE.PLT"), h.path("WEDGE.PLT")});
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.out, "pilot.captured: false -> true\npilot.rank: \"Captain\" -> 9\n");
}

}  // namespace
}  // namespace velkaro::cli
