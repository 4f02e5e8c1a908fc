// Mods as modders make and share them: craft by release, patches across
// releases, several patches in one apply, reverts, dry runs, a mod's own
// header, byte patches out and in, standard input. Files are compared whole.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/byte_patch_decoders.hpp"
#include "cli/cli_harness.hpp"
#include "overlay_gen.hpp"
#include "ovl/game_version.hpp"
#include "pilot_gen.hpp"
#include "support/fault_file_system.hpp"

namespace velkaro::cli {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Both are references into the release table by position, so the order of that table matters here:
// entry 0 has to be release 1.0 and entry 3 release 1.2, since the expected messages below spell
// those names out.
const ovl::GameVersion& v10 = ovl::kGameVersions[0];
const ovl::GameVersion& v12 = ovl::kGameVersions[3];

// The tests count on equal arguments giving equal bytes: two files made from the same release and
// seed stand for "the original" and "the file to change". Different seeds are passed where the two
// files should hold different values.
Bytes overlay(const ovl::GameVersion& v, std::uint32_t seed = 3) {
    return gen::makeOverlay(gen::defaultOverlaySpec(v, seed));
}

// Both conversions copy the range byte for byte, so zero bytes and bytes above 0x7F come through.
// That lets an overlay or a byte patch travel through the strings that carry standard input and
// output.
std::string text(const Bytes& b) { return {b.begin(), b.end()}; }
Bytes bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The line of `needle` in `haystack`, counting from 1.
int lineOf(const std::string& haystack, const std::string& needle) {
    const auto at = haystack.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    return 1 + static_cast<int>(std::count(haystack.begin(), haystack.begin() + at, '\n'));
}

// The low byte comes first: 0x41 0x01 gives 0x0141, which is 321. The result is unsigned, while
// the hull is a signed field (-32768 to 32767), so it equals the number the program prints only
// for values up to 32767.
std::uint16_t le16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Offsets typed from the format's description: record i of the ship table,
// and a field of it.
std::size_t recordAt(const ovl::GameVersion& v, int index) {
    // Records are 224 bytes long and follow one another without a gap, so record 9 starts 2016
    // bytes after the table does. The index is a place in the list of that release, and the same
    // craft can have another index in another release.
    return v.shipTableOffset + 224u * static_cast<std::size_t>(index);
}
// Offsets from the start of a record. The tests write both fields as two bytes, low byte first.
constexpr std::size_t kHull = 46;
constexpr std::size_t kSpeed = 50;

// ---- craft by release ----

const std::vector<std::string> kStandard = {
    "X-Wing",         "Y-Wing",      "A-Wing",    "TIE Fighter", "TIE Interceptor",
    "TIE Bomber",     "Gunboat",     "Transport", "Shuttle",     "Tug",
    "Container",      "Freighter",   "Cruiser",   "Frigate",     "Corvette",
    "Star Destroyer", "Advanced TIE"};

// The B-Wing goes between the 17 standard craft and the five user slots. With it the list has 23
// names and "User Def #1" is number 18; without it there are 22 and the same slot is number 17.
// The tests that cross releases rest on this shift by one.
std::string craftList(bool bWing) {
    std::vector<std::string> names = kStandard;
    if (bWing) names.push_back("B-Wing");
    for (int i = 1; i <= 5; ++i) names.push_back("User Def #" + std::to_string(i));
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The index is padded to two columns, giving " 0  X-Wing" and "17  B-Wing". The padding is
        // 2 minus the number of digits in an unsigned type, so the list has to stay below 101
        // names.
        std::string index = std::to_string(i);
        out += std::string(2 - index.size(), ' ') + index + "  " + names[i] + "\n";
    }
    return out;
}

TEST(Craft, ListsTheNamesOfEachReleaseInListOrder) {
    CliHarness h;
    h.write("X10.OVL", overlay(v10));
    h.write("X12.OVL", overlay(v12));
    h.write("LUKE.PLT", gen::makePilot({}));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    // The releases before 1.2 share one list. Naming a release and naming a file of that release
    // must print the same text. The refusals cover a file of the wrong kind, no source at all, an
    // unknown release, and both sources at once.
    const std::vector<Case> cases = {
        {{"craft", "--release", "1.0"}, 0, craftList(false), ""},
        {{"craft", "--release", "1.1"}, 0, craftList(false), ""},
        {{"craft", "--release", "1.1a"}, 0, craftList(false), ""},
        {{"craft", "--release", "1.2"}, 0, craftList(true), ""},
        {{"craft", h.path("X10.OVL")}, 0, craftList(false), ""},
        {{"craft", h.path("X12.OVL")}, 0, craftList(true), ""},
        {{"craft", h.path("LUKE.PLT")},
         2,
         "",
         "velkaro: " + h.path("LUKE.PLT") + ": a pilot file has no craft\n"},
        {{"craft"},
         2,
         "",
         "velkaro: craft: give --release (1.0, 1.1, 1.1a or 1.2) or an overlay FILE\n"},
        {{"craft", "--release", "1.3"},
         2,
         "",
         "velkaro: craft: no release \"1.3\" (known: 1.0, 1.1, 1.1a, 1.2)\n"},
        {{"craft", "--release", "1.0", h.path("X12.OVL")},
         2,
         "",
         "velkaro: craft: give --release or a FILE, not both\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const RunResult r = h.run(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

// ---- across releases ----

TEST(AcrossReleases, AnotherReleaseIsAWarningAndTheCraftAreTakenByName) {
    CliHarness h;
    h.write("X12.OVL", overlay(v12));
    const Bytes before = h.bytes("X12.OVL");
    h.writeText("p.toml", "release = \"1.1a\"\n\n[craft.\"User Def #2\"]\nhull = 321\n");
    const RunResult r = h.run({"apply", h.path("X12.OVL"), h.path("p.toml")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "velkaro: " + h.path("p.toml") +
                         ":1: warning: the patch is for release 1.1a, the file is release 1.2; its "
                         "craft are taken by name\n");
    // The expected file is the old one with two bytes changed, so the comparison also shows that
    // nothing else moved. "User Def #2" is record 19 in release 1.2 but 18 in release 1.1a;
    // writing to record 19 proves that the name decided and not the index.
    Bytes expected = before;
    // 321 is 0x0141, so the low byte 0x41 goes first and the high byte 0x01 after it. A value
    // above 255 is used so that both bytes of the field are checked.
    expected[recordAt(v12, 19) + kHull] = 321 & 0xFF;
    expected[recordAt(v12, 19) + kHull + 1] = 321 >> 8;
    EXPECT_EQ(h.bytes("X12.OVL"), expected);
}

// diff --patch from a 1.0 file to a 1.2 file holds the B-Wing whole; applied
// back to the 1.0 file it needs --skip-missing, and then gives the 1.0 file
// every other craft's values of the 1.2 file.
TEST(AcrossReleases, SkipMissingLeavesOutTheCraftTheReleaseLacksWithOneWarningEach) {
    CliHarness h;
    // The two seeds differ so that the craft the releases share also get different values; with
    // equal values the patch would have little to carry besides the B-Wing.
    h.write("X10.OVL", overlay(v10, 4));
    h.write("X12.OVL", overlay(v12, 5));
    const Bytes x10 = h.bytes("X10.OVL");
    const Bytes x12 = h.bytes("X12.OVL");
    const RunResult patch = h.run({"diff", "--patch", h.path("X10.OVL"), h.path("X12.OVL")});
    // Status 1 means that the files differ, not that something failed. The test stops here
    // otherwise, because the rest needs the text of the patch.
    ASSERT_EQ(patch.status, 1);
    h.writeText("back.toml", patch.out);
    // The line is looked up instead of typed, since it depends on how many fields of the earlier
    // craft differ. The messages point at the heading of the craft's table, not at a field inside
    // it.
    const int bWingLine = lineOf(patch.out, "[craft.\"B-Wing\"]");

    // Without the flag one missing craft refuses the whole patch, including the craft that release
    // 1.0 does have, so the file must still equal its old bytes.
    const RunResult refused = h.run({"apply", h.path("X10.OVL"), h.path("back.toml")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "velkaro: " + h.path("back.toml") + ":" + std::to_string(bWingLine) +
                  ": release 1.0 has no craft \"B-Wing\" (--skip-missing applies the rest)\n");
    EXPECT_EQ(h.bytes("X10.OVL"), x10);

    const RunResult r = h.run({"apply", "--skip-missing", h.path("X10.OVL"), h.path("back.toml")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "velkaro: " + h.path("back.toml") + ":" + std::to_string(bWingLine) +
                         ": warning: release 1.0 has no craft \"B-Wing\"; skipped\n");
    // The 1.2 file's records: the standard craft at the same index, the user
    // slots one later. Owned spans of a record, from the format's table.
    const std::vector<std::pair<std::size_t, std::size_t>> spans = {
        {0, 3},  {10, 24}, {38, 6},  {46, 2}, {50, 3},  {61, 1},
        {63, 1}, {68, 5},  {77, 14}, {97, 6}, {106, 96}};
    // Starting from the 1.0 file and copying just the owned spans means that bytes between the
    // spans, such as 44 and 45 of a record, must keep their 1.0 values.
    Bytes expected = x10;
    // 22 is the craft count of release 1.0: 17 standard and five user slots. For i = 16 both sides
    // use record 16; for i = 17 the source is record 18, because record 17 of the 1.2 file is the
    // B-Wing.
    for (int i = 0; i < 22; ++i) {
        const std::size_t from = recordAt(v12, i < 17 ? i : i + 1), to = recordAt(v10, i);
        for (const auto& [offset, size] : spans)
            std::copy_n(x12.begin() + static_cast<std::ptrdiff_t>(from + offset), size,
                        expected.begin() + static_cast<std::ptrdiff_t>(to + offset));
    }
    EXPECT_EQ(h.bytes("X10.OVL"), expected);
    // A second run over the changed file finds nothing left to change, so the listing is empty. It
    // also shows that a skipped craft is not listed as a change.
    EXPECT_EQ(
        h.run({"apply", "--skip-missing", "--dry-run", h.path("X10.OVL"), h.path("back.toml")}).out,
        "");
}

// ---- several patches ----

struct Several {
    const char* what;
    // The order here is the order on the command line, which decides what "the later" means and
    // which file a message names first. The extension of the name separates TOML from JSON.
    std::vector<std::pair<std::string, std::string>> patches;  // name, text
    std::vector<std::string> flags;
    int status;
    std::string err;      // with "@" for the scratch folder
    // For a refused apply this is empty, and it is still compared: an empty diff against the
    // untouched copy proves that no part of the merge reached the file.
    std::string changes;  // diff lines of the result, when it applied
};

const Several kSeveral[] = {
    {"two mods of different fields",
     {{"a.toml", "[craft.\"X-Wing\"]\nhull = 400\n"},
      {"b.toml", "[craft.\"X-Wing\"]\nspeed = 9\n"}},
     {},
     0,
     "",
     "X-Wing.hull: 300 -> 400\nX-Wing.speed: 2200 -> 9\n"},
    {"one value twice",
     {{"a.toml", "[craft.\"X-Wing\"]\nhull = 400\n"},
      {"b.json", "{\"craft\": {\"X-Wing\": {\"hull\": 400}}}"}},
     {},
     0,
     "",
     "X-Wing.hull: 300 -> 400\n"},
    {"two values of one field",
     {{"a.toml", "[craft.\"X-Wing\"]\n# tougher\nhull = 400\n"},
      {"b.toml", "[craft.\"Y-Wing\"]\nhull = 1\n\n[craft.\"X-Wing\"]\nhull = 450\n"}},
     {},
     2,
     "velkaro: @a.toml:3 and @b.toml:5 both set X-Wing.hull: 400 and 450 (--last-wins takes the "
     "later)\n",
     ""},
    {"the later wins when told",
     {{"a.toml", "[craft.\"X-Wing\"]\nhull = 400\n"},
      {"b.toml", "[craft.\"X-Wing\"]\nhull = 450\n"}},
     {"--last-wins"},
     0,
     "",
     "X-Wing.hull: 300 -> 450\n"},
    {"a weapon named two ways",
     {{"a.toml", "[craft.\"A-Wing\"]\nenergy_weapons.1 = { type = \"I Lasers\" }\n"},
      {"b.toml", "[craft.\"A-Wing\".energy_weapons]\n1 = { type = 22 }\n"}},
     {},
     2,
     "velkaro: @a.toml:2 and @b.toml:2 both set A-Wing.energy_weapons[1].type: \"I Lasers\" and "
     "\"Ion Cannons\" (--last-wins takes the later)\n",
     ""},
    {"the first and the third disagree",
     {{"a.toml", "[settings]\nunlimited_projectiles = true\n"},
      {"b.toml", "[craft.\"Tug\"]\nroll = 3\n"},
      {"c.json", "{\"settings\": {\"unlimited_projectiles\": false}}"}},
     {},
     2,
     "velkaro: @a.toml:2 and @c.json:1 both set settings.unlimited_projectiles: true and false "
     "(--last-wins takes the later)\n",
     ""},
    {"a whole rack list against one rack",
     {{"a.toml", std::string("[craft.\"Tug\"]\nracks = [") +
                     "{}, {}, {}, { x = 5 }, {}, {}, {}, {}, {}, {}, {}, {}]\n"},
      {"b.toml", "[craft.\"Tug\".racks]\n3 = { x = 6 }\n"}},
     {},
     2,
     "velkaro: @a.toml:2 and @b.toml:2 both set Tug.racks[3].x: 5 and 6 (--last-wins takes the "
     "later)\n",
     ""},
    {"mods named by their header",
     {{"a.toml", "[mod]\nname = \"Tough\"\nversion = \"1.0\"\n\n[craft.\"X-Wing\"]\nhull = 400\n"},
      {"b.toml", "[mod]\nname = \"Tougher\"\n\n[craft.\"X-Wing\"]\nhull = 450\n"}},
     {},
     2,
     "velkaro: @a.toml:6 and @b.toml:5 both set X-Wing.hull: 400 and 450 (mod \"Tough\" 1.0) "
     "(mod \"Tougher\") (--last-wins takes the later)\n",
     ""},
    {"a bad second patch",
     {{"a.toml", "[craft.\"X-Wing\"]\nhull = 400\n"},
      {"b.toml", "[craft.\"X-Wing\"]\nhull = 40000\n"}},
     {},
     2,
     "velkaro: @b.toml:2: X-Wing.hull: 40000 is outside -32768 to 32767\n",
     ""},
};

// Puts the scratch folder, known only at run time, into an expected message. The folder must end
// in its separator, since "@a.toml" has to become a full path.
std::string withFolder(std::string s, const std::string& folder) {
    // The search goes on behind the inserted text, not at its start, so a folder whose own name
    // holds "@" is not replaced again without end.
    for (auto at = s.find('@'); at != std::string::npos; at = s.find('@', at + folder.size()))
        s.replace(at, 1, folder);
    return s;
}

TEST(SeveralPatches, MergeInOrderAndRefuseTwoValuesOfOneField) {
    for (const Several& c : kSeveral) {
        SCOPED_TRACE(c.what);
        CliHarness h;
        // Two equal files: the apply changes XW.OVL, and ORIG.OVL stays as the base for the diff
        // below. A new harness for each case keeps earlier results out.
        h.write("XW.OVL", overlay(v12));
        h.write("ORIG.OVL", overlay(v12));
        std::vector<std::string> args = {"apply"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        args.push_back(h.path("XW.OVL"));
        for (const auto& [name, body] : c.patches) {
            h.writeText(name, body);
            args.push_back(h.path(name));
        }
        const RunResult r = h.run(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, withFolder(c.err, h.path("")));
        // This runs after refusals too. In "a bad second patch" the first patch is fine by itself,
        // and the empty diff shows that it was not written before the second one was checked.
        const RunResult d = h.run({"diff", h.path("ORIG.OVL"), h.path("XW.OVL")});
        EXPECT_EQ(d.out, c.changes);
    }
}

// ---- revert ----

class ModEveryRelease : public ::testing::TestWithParam<ovl::GameVersion> {};

TEST_P(ModEveryRelease, TheRevertPatchGivesBackTheOriginalBytes) {
    const ovl::GameVersion& v = GetParam();
    // The two names differ in their extension, which selects the format of the revert patch. Both
    // formats must bring back the same bytes.
    for (const char* revert : {"R.toml", "R.json"}) {
        SCOPED_TRACE(revert);
        CliHarness h;
        gen::OverlaySpec spec = gen::defaultOverlaySpec(v, 8);
        // The length 10 is given because the text has a zero byte inside; without it the string
        // would end after "Red". The zero byte and the byte 0x81 must survive the trip through the
        // text of the patch.
        spec.ships[0].longName = ovl::FixedText<24>(std::string("Red\0Five \x81", 10), '\0');
        spec.ships[2].energyWeaponType[3] = 0x33;  // no name: kept as a number
        spec.ships[0].hull = -7;  // a value the editor never stores: put back all the same
        h.write("XW.OVL", gen::makeOverlay(spec));
        const Bytes original = h.bytes("XW.OVL");
        h.writeText("a.toml",
                    "[settings]\nunlimited_laser_power = true\nmission_timer_disabled = true\n\n"
                    "[craft.\"X-Wing\"]\nlong_name = \"Gold Leader\"\nhull = 5\n"
                    "energy_weapons.0 = { type = \"Ion Cannons\", end_rack = 11 }\n");
        // This patch reaches for the ends of the ranges: the last rack (11), the last user slot,
        // the lowest rack position. It also overwrites weapon 3 of the A-Wing, the one prepared
        // above with a code that has no name, so the revert patch has to hold that code.
        h.writeText(
            "b.json",
            "{\"craft\": {\"A-Wing\": {\"energy_weapons\": {\"3\": {\"type\": \"R Lasers\"}},"
            " \"racks\": {\"11\": {\"x\": -32768, \"projectiles\": 200}}},"
            " \"User Def #5\": {\"short_name\": \"U5\", \"roll\": 255}}}");
        const RunResult r = h.run({"apply", "--revert-patch", h.path(revert), h.path("XW.OVL"),
                                   h.path("a.toml"), h.path("b.json")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        const Bytes changed = h.bytes("XW.OVL");
        // Without this check an apply that did nothing would pass the test, because putting back
        // an unchanged file gives the original bytes as well.
        EXPECT_NE(changed, original);
        const RunResult back = h.run({"apply", h.path("XW.OVL"), h.path(revert)});
        ASSERT_EQ(back.status, 0) << back.err;
        EXPECT_EQ(h.bytes("XW.OVL"), original);
        // The weapon code without a name goes back as its number; the patch
        // says it puts back a file's values, which the editor may not store.
        const std::string held = text(h.bytes(revert));
        // 51 is 0x33 in decimal, the weapon code set in the spec above.
        EXPECT_NE(held.find("51"), std::string::npos);
        const std::string mark =
            std::string(revert) == "R.toml" ? "revert = true\n" : "\"revert\": true,";
        // This has to stop the test: erasing at a position that was not found would throw.
        ASSERT_NE(held.find(mark), std::string::npos) << held;
        std::string unmarked = held;
        // Taking out the mark alone leaves the same values in an ordinary patch. Its refusal below
        // shows that the mark is what lets values such as the hull of -7 back in.
        unmarked.erase(unmarked.find(mark), mark.size());
        // Adding 2 to the pointer skips "R.", which leaves "toml" or "json", so the unmarked copy
        // keeps the extension that matches its text.
        h.writeText(std::string("plain.") + (revert + 2), unmarked);
        // The changed bytes go back first, so that this patch meets the same file as the marked
        // one did and the missing mark is the one difference.
        h.write("XW.OVL", changed);
        const RunResult refused =
            h.run({"apply", h.path("XW.OVL"), h.path(std::string("plain.") + (revert + 2))});
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("is not a value the editor stores"), std::string::npos)
            << refused.err;
    }
}

// Runs the suite once per release, including the byte patch test further down: GoogleTest pairs
// tests with values at start-up, so their order in the source does not matter.
INSTANTIATE_TEST_SUITE_P(Releases, ModEveryRelease, ::testing::ValuesIn(ovl::kGameVersions),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, hence the replaced dots: a code "1.0" gives "V1_0".
                             std::string name(info.param.versionCode);
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "V" + name;
                         });

TEST(Revert, IsWrittenOnlyBesideNothingAndOnlyWhenTheApplyWorked) {
    CliHarness h;
    h.write("XW.OVL", overlay(v12));
    const Bytes original = h.bytes("XW.OVL");
    h.writeText("good.toml", "[craft.\"X-Wing\"]\nhull = 400\n");
    h.writeText("bad.toml", "[craft.\"X-Wing\"]\nhull = 40000\n");
    h.writeText("OLD.toml", "# kept\n");

    // The patch itself is good, so the existing OLD.toml is the sole reason to refuse. Neither
    // that file nor the overlay may change, since a changed overlay without its revert patch could
    // not be put back.
    const RunResult exists = h.run(
        {"apply", "--revert-patch", h.path("OLD.toml"), h.path("XW.OVL"), h.path("good.toml")});
    EXPECT_EQ(exists.status, 2);
    EXPECT_EQ(exists.err, "velkaro: " + h.path("OLD.toml") + ": File exists\n");
    EXPECT_EQ(text(h.bytes("OLD.toml")), "# kept\n");
    EXPECT_EQ(h.bytes("XW.OVL"), original);

    const RunResult bad =
        h.run({"apply", "--revert-patch", h.path("R.toml"), h.path("XW.OVL"), h.path("bad.toml")});
    EXPECT_EQ(bad.status, 2);
    // The whole folder is compared, so this catches a left-over temporary file as well as an
    // R.toml written for an apply that failed.
    EXPECT_EQ(h.names(), (std::vector<std::string>{"OLD.toml", "XW.OVL", "bad.toml", "good.toml"}));

    const RunResult good =
        h.run({"apply", "--revert-patch", h.path("R.toml"), h.path("XW.OVL"), h.path("good.toml")});
    EXPECT_EQ(good.status, 0) << good.err;
    // The revert patch holds the old value of the field that changed and no others: the hull goes
    // back from 400 to 300.
    EXPECT_EQ(text(h.bytes("R.toml")), "revert = true\n\n[craft.\"X-Wing\"]\nhull = 300\n");
    // The hull is already 400 here, so a plain dry run of this patch would find no change and exit
    // with 0. The 2 therefore comes from asking for a revert patch in a dry run, which has nothing
    // to revert.
    EXPECT_EQ(h.run({"apply", "--dry-run", "--revert-patch", h.path("S.toml"), h.path("XW.OVL"),
                     h.path("good.toml")})
                  .status,
              2);
}

// ---- dry run and verbose ----

TEST(DryRun, ExitsAsDiffDoesAndVerboseTellsTheSameLines) {
    CliHarness h;
    h.write("XW.OVL", overlay(v12));
    const Bytes original = h.bytes("XW.OVL");
    h.writeText("same.toml", "[craft.\"X-Wing\"]\nhull = 300\n");
    h.writeText("mod.toml", "[craft.\"X-Wing\"]\nhull = 400\nlong_name = \"Red Five\"\n");
    h.writeText("bad.toml", "[craft.\"X-Wing\"]\nhull = \"tough\"\n");
    // The long name comes first although mod.toml sets the hull first: the listing follows the
    // order of the fields in the record, not the order in the patch.
    const std::string lines =
        "X-Wing.long_name: \"X-Wing Starfighter\" -> \"Red Five\"\nX-Wing.hull: 300 -> 400\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        bool written;
    };
    // A dry run answers like diff: 0 for no change, 1 for changes, 2 for an error. A real apply
    // that changes the file ends with 0 instead. Without a verbose flag it prints nothing, and
    // with one it prints the lines of the dry run.
    const std::vector<Case> cases = {
        {{"--dry-run", "same.toml"}, 0, "", false},
        {{"--dry-run", "mod.toml"}, 1, lines, false},
        {{"--dry-run", "bad.toml"}, 2, "", false},
        {{"--dry-run", "mod.toml", "same.toml"}, 2, "", false},  // the two disagree on the hull
        {{"-v", "same.toml"}, 0, "", false},
        {{"mod.toml"}, 0, "", true},
        {{"--verbose", "mod.toml"}, 0, lines, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        // The last two cases write the file, so it is put back before each case; otherwise
        // "--verbose mod.toml" would find its values already there and list nothing.
        h.write("XW.OVL", original);
        std::vector<std::string> args = {"apply", h.path("XW.OVL")};
        // An argument that starts with "-" is passed on as a flag; the others are names of patches
        // and get the scratch folder in front.
        for (const std::string& a : c.args) args.push_back(a.starts_with("-") ? a : h.path(a));
        const RunResult r = h.run(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(h.bytes("XW.OVL") != original, c.written);
    }
}

// ---- the mod's own header ----

TEST(ModHeader, IsWrittenByDiffCheckedByApplyAndNamedInItsMessages) {
    CliHarness h;
    h.write("A.OVL", overlay(v12));
    h.write("B.OVL", overlay(v12));
    h.writeText("hull.toml", "[craft.\"X-Wing\"]\nhull = 400\n");
    // B.OVL is made by the program itself and differs from A.OVL by one hull, which keeps the
    // patches expected below short enough to type in full.
    ASSERT_EQ(h.run({"apply", h.path("B.OVL"), h.path("hull.toml")}).status, 0);

    // The quotes in the mod's name must come out escaped, or the TOML would end the text early and
    // could not be read back.
    const RunResult toml =
        h.run({"diff", "--patch", "--mod-name", "Red \"Five\"", h.path("A.OVL"), h.path("B.OVL")});
    EXPECT_EQ(toml.status, 1);
    EXPECT_EQ(toml.out, "[mod]\nname = \"Red \\\"Five\\\"\"\n\n[craft.\"X-Wing\"]\nhull = 400\n");
    const RunResult json = h.run(
        {"diff", "--patch", "--json", "--mod-name", "Gold", h.path("A.OVL"), h.path("B.OVL")});
    EXPECT_EQ(json.out,
              "{\n  \"mod\": {\n    \"name\": \"Gold\"\n  },\n  \"craft\": {\n    \"X-Wing\": {\n"
              "      \"hull\": 400\n    }\n  }\n}\n");
    // A mod name needs a patch to stand in; with a plain diff the option is refused with 2 instead
    // of being ignored.
    EXPECT_EQ(h.run({"diff", "--mod-name", "Gold", h.path("A.OVL"), h.path("B.OVL")}).status, 2);

    // The way back: the patch with its header is applied to a fresh copy, which must then equal
    // B.OVL. So the header is read without disturbing the fields after it.
    h.writeText("mod.toml", toml.out);
    h.write("C.OVL", overlay(v12));
    ASSERT_EQ(h.run({"apply", h.path("C.OVL"), h.path("mod.toml")}).status, 0);
    EXPECT_EQ(h.bytes("C.OVL"), h.bytes("B.OVL"));

    struct Case {
        std::string patch;
        std::string err;  // after "velkaro: <patch>"
    };
    const std::vector<Case> cases = {
        {"[mod]\nname = \"Red\"\nversion = \"2\"\nauthor = \"Wedge\"\ndescription = \"Tough\"\n"
         "url = \"https://example.org/red\"\n[craft.\"X-Wing\"]\nhull = 40000\n",
         ":8: X-Wing.hull: 40000 is outside -32768 to 32767 (mod \"Red\" 2)\n"},
        {"[mod]\nname = \"Red\"\nlicence = \"any\"\n",
         ":3: unknown key \"licence\" in mod (known: name, version, author, description, url)\n"},
        {"[mod]\nversion = 2\n", ":2: mod.version: expected a text\n"},
        {"mod = \"Red\"\n",
         ":1: mod: expected a table of texts (name, version, author, description, url)\n"},
        {"[mod]\nname = \"Red\"\n[craft.\"B-Wing\"]\nhull = 1\n",
         ":3: release 1.0 has no craft \"B-Wing\" (--skip-missing applies the rest) (mod "
         "\"Red\")\n"},
    };
    // A 1.0 file is used because the last case needs a release without the B-Wing.
    h.write("X10.OVL", overlay(v10));
    const Bytes x10 = h.bytes("X10.OVL");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch);
        h.writeText("p.toml", c.patch);
        const RunResult r = h.run({"apply", h.path("X10.OVL"), h.path("p.toml")});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "velkaro: " + h.path("p.toml") + c.err);
        EXPECT_EQ(h.bytes("X10.OVL"), x10);
    }
    // A patch with nothing but a header is valid: it succeeds and leaves the file as it was.
    h.writeText("p.toml", "[mod]\nname = \"Red\"\n");
    EXPECT_EQ(h.run({"apply", h.path("X10.OVL"), h.path("p.toml")}).status, 0);
    EXPECT_EQ(h.bytes("X10.OVL"), x10);
}

// ---- byte patches ----

TEST_P(ModEveryRelease, ByteDiffsDecodeToTheSecondFileAndApplyFieldByField) {
    const ovl::GameVersion& v = GetParam();
    CliHarness h;
    // b is copied from a before the edits, so the two files differ in the fields set below and
    // nowhere else.
    gen::OverlaySpec a = gen::defaultOverlaySpec(v, 11), b = a;
    b.ships[0].hull = 400;
    b.ships[3].longName = ovl::FixedText<24>("Ace", '\0');
    // The last rack of the last craft lies at the far end of the table. Its craft index depends on
    // the release, hence the count from the version and not a fixed number.
    b.racks[v.shipCount - 1][11].x = -3;
    b.settings.missionTimerDisabled = true;
    b.settings.unlimitedLaserPower = true;
    h.write("A.OVL", gen::makeOverlay(a));
    h.write("B.OVL", gen::makeOverlay(b));
    const Bytes aBytes = h.bytes("A.OVL"), bBytes = h.bytes("B.OVL");
    // The field by field diff is the yardstick: a dry run of either byte patch must print these
    // same lines, which shows that the bytes were turned back into fields.
    const std::string lines = h.run({"diff", h.path("A.OVL"), h.path("B.OVL")}).out;
    ASSERT_NE(lines, "");

    for (const char* format : {"--ips", "--bps"}) {
        SCOPED_TRACE(format);
        const RunResult made = h.run({"diff", format, h.path("A.OVL"), h.path("B.OVL")});
        ASSERT_EQ(made.status, 1) << made.err;
        const Bytes patch = bytes(made.out);
        // The patch is first decoded by the test's own decoders, so that a mistake shared by the
        // program's writer and reader cannot hide behind a successful apply.
        EXPECT_EQ(std::string(format) == "--ips" ? testips::decodeIps(aBytes, patch)
                                                 : testips::decodeBps(aBytes, patch),
                  bBytes);
        // Adding 2 skips the dashes of the flag and gives "mod.ips" or "mod.bps".
        const std::string name = std::string("mod.") + (format + 2);
        h.write(name, patch);

        const RunResult dry = h.run({"apply", "--dry-run", h.path("A.OVL"), h.path(name)});
        EXPECT_EQ(dry.status, 1) << dry.err;
        EXPECT_EQ(dry.out, lines);
        h.write("C.OVL", aBytes);
        const RunResult applied = h.run({"apply", h.path("C.OVL"), h.path(name)});
        EXPECT_EQ(applied.status, 0) << applied.err;
        EXPECT_EQ(h.bytes("C.OVL"), bBytes);
        // B.OVL already has the new bytes. An IPS patch holds just offsets and data, so it changes
        // nothing and gives 0. A BPS patch also holds the checksum of the file it was made from,
        // which B.OVL does not match, so it gives 2.
        EXPECT_EQ(h.run({"apply", "--dry-run", h.path("B.OVL"), h.path(name)}).status,
                  std::string(format) == "--ips" ? 0 : 2);
    }
    // Equal files give status 0, yet a full BPS patch is still printed, one that decodes to the
    // same file.
    const RunResult same = h.run({"diff", "--bps", h.path("A.OVL"), h.path("A.OVL")});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(testips::decodeBps(aBytes, bytes(same.out)), aBytes);
}

// An IPS record is a three-byte offset, a two-byte size and the data, with the high byte first,
// unlike the fields of the overlay. Offset 300 becomes 00 01 2C. The data must not be empty, since
// size 0 marks a run, and must stay within 65535 bytes; the casts would cut off larger numbers
// silently.
Bytes ipsRecord(std::size_t offset, const Bytes& data) {
    Bytes out = {static_cast<std::uint8_t>(offset >> 16), static_cast<std::uint8_t>(offset >> 8),
                 static_cast<std::uint8_t>(offset), static_cast<std::uint8_t>(data.size() >> 8),
                 static_cast<std::uint8_t>(data.size())};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The records are joined as they come, without a check. That lets the cases below pass in
// hand-made bytes, such as a run or a record that is cut short.
Bytes ips(const std::vector<Bytes>& records) {
    Bytes out = bytes("PATCH");
    for (const Bytes& r : records) out.insert(out.end(), r.begin(), r.end());
    const Bytes end = bytes("EOF");
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

TEST(BytePatches, AreTakenOnlyInsideTheBytesTheProgramOwns) {
    CliHarness h;
    h.write("XW.OVL", overlay(v12));
    const Bytes original = h.bytes("XW.OVL");
    const std::size_t tug = recordAt(v12, 9);
    // The current hull bytes, used to write a record that touches both owned and other bytes but
    // changes none of them.
    const Bytes sameHull = {original[tug + kHull], original[tug + kHull + 1]};
    struct Case {
        const char* what;
        Bytes patch;
        int status;
        std::string out;
        std::string err;  // after "velkaro: <patch>"
    };
    // What counts is whether a byte outside the owned ones changes, not whether the patch mentions
    // it. Offset 2 of a record is still short name and offset 3 is not, so the two-byte write is
    // refused at offset 3. In the run, size 0 is followed by the count 2 and the byte 0x90. The
    // record past its data promises nine bytes, but one byte and the end marker are all that
    // follow.
    const std::vector<Case> cases = {
        {"a hull and a speed",
         ips({ipsRecord(tug + kHull, {0x10, 0x00}), ipsRecord(tug + kSpeed, {0x07, 0x00})}), 1,
         "Tug.hull: " + std::to_string(le16(original, tug + kHull)) +
             " -> 16\nTug.speed: " + std::to_string(le16(original, tug + kSpeed)) + " -> 7\n",
         ""},
        {"a run of one byte", ips({{0, 0, 0, 0, 0, 0, 2, 0x90}}), 2, "",
         ": it changes byte 0, outside the bytes this program owns in an overlay file of release "
         "1.2 (the ship table's fields and racks, the three setting sites)\n"},
        {"the gap after the short name", ips({ipsRecord(tug + 2, {'X', 'Y'})}), 2, "",
         ": it changes byte " + std::to_string(tug + 3) +
             ", outside the bytes this program owns in an overlay file of release 1.2 (the ship "
             "table's fields and racks, the three setting sites)\n"},
        {"the same bytes again outside",
         ips({ipsRecord(tug + 44,
                        {original[tug + 44], original[tug + 45], sameHull[0], sameHull[1]})}),
         0, "", ""},
        {"the laser site", ips({ipsRecord(v12.laserPatchOffset, {0x90, 0x90, 0x90, 0x90, 0x90})}),
         1, "settings.unlimited_laser_power: false -> true\n", ""},
        {"past the end", ips({ipsRecord(original.size(), {1})}), 2, "",
         ": it makes the file " + std::to_string(original.size() + 1) + " bytes long instead of " +
             std::to_string(original.size()) + "; a file here never changes its size\n"},
        {"cut short", Bytes{'P', 'A', 'T', 'C', 'H', 0, 0}, 2, "",
         ": the IPS patch has no end marker\n"},
        {"a record past its data", ips({{0x02, 0xC3, 0x83, 0x00, 0x09, 1}}), 2, "",
         ": the IPS patch ends inside a record\n"},
        {"BPS whose own CRC is wrong", bytes("BPS1\x80\x80\x80" + std::string(12, '\0')), 2, "",
         ": the BPS patch is damaged (its own CRC32 does not match)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The BPS case is written under this name too and still gets a BPS message, so the kind of
        // patch is taken from its first bytes and not from the extension.
        h.write("p.ips", c.patch);
        const RunResult r = h.run({"apply", "--dry-run", h.path("XW.OVL"), h.path("p.ips")});
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err.empty() ? "" : "velkaro: " + h.path("p.ips") + c.err);
        // Refusals are run again without the dry run, because there a write could really happen;
        // the file has to keep its bytes.
        if (c.status == 2) {
            EXPECT_EQ(h.run({"apply", h.path("XW.OVL"), h.path("p.ips")}).status, 2);
            EXPECT_EQ(h.bytes("XW.OVL"), original);
        }
    }
    h.write("p.ips", ips({ipsRecord(tug + kHull, {0x10, 0x00})}));
    h.writeText("q.toml", "[craft.Tug]\nhull = 17\n");
    EXPECT_EQ(h.run({"apply", h.path("XW.OVL"), h.path("p.ips"), h.path("q.toml")}).err,
              "velkaro: " + h.path("p.ips") + " and " + h.path("q.toml") +
                  ":2 both set Tug.hull: 16 and 17 (--last-wins takes the later)\n");
    ASSERT_EQ(h.run({"apply", h.path("XW.OVL"), h.path("p.ips")}).status, 0);
    // The conflict above wrote nothing, so the expected bytes still start from the original file.
    Bytes expected = original;
    expected[tug + kHull] = 0x10;
    expected[tug + kHull + 1] = 0;
    EXPECT_EQ(h.bytes("XW.OVL"), expected);
}

TEST(BytePatches, ADiffIsOfOneReleaseAndOneKindOfFile) {
    CliHarness h;
    h.write("X10.OVL", overlay(v10));
    h.write("X12.OVL", overlay(v12));
    h.write("LUKE.PLT", gen::makePilot({}));
    // Differs from the default pilot in the rank alone, so the dry run at the end must print
    // exactly one line.
    gen::PilotSpec promoted;
    promoted.rank = 3;
    h.write("WEDGE.PLT", gen::makePilot(promoted));
    EXPECT_EQ(h.run({"diff", "--ips", h.path("X10.OVL"), h.path("X12.OVL")}).err,
              "velkaro: " + h.path("X10.OVL") + " is release 1.0, " + h.path("X12.OVL") +
                  " release 1.2: a byte patch is made between files of one release\n");
    EXPECT_EQ(h.run({"diff", "--bps", "--patch", h.path("X10.OVL"), h.path("X12.OVL")}).status, 2);
    // One file is named twice, so without the clash of options the diff would end with 0; the 2
    // comes from combining a byte patch with JSON.
    EXPECT_EQ(h.run({"diff", "--ips", "--json", h.path("X10.OVL"), h.path("X10.OVL")}).status, 2);
    // Pilot files take the same path as overlays: the diff is decoded by the test's decoder, then
    // applied and reported as a named field, with rank 3 shown as "Captain".
    const RunResult pilot = h.run({"diff", "--ips", h.path("LUKE.PLT"), h.path("WEDGE.PLT")});
    EXPECT_EQ(pilot.status, 1);
    EXPECT_EQ(testips::decodeIps(h.bytes("LUKE.PLT"), bytes(pilot.out)), h.bytes("WEDGE.PLT"));
    h.write("rank.ips", bytes(pilot.out));
    EXPECT_EQ(h.run({"apply", "--dry-run", h.path("LUKE.PLT"), h.path("rank.ips")}).out,
              "pilot.rank: \"Flight Cadet\" -> \"Captain\"\n");
}

// ---- standard input ----

TEST(StandardInput, TakesJsonAndBytePatchesAndDumpsAnOverlayFile) {
    CliHarness h;
    h.write("XW.OVL", overlay(v12));
    const Bytes original = h.bytes("XW.OVL");
    const RunResult dumped = h.run({"dump", h.path("XW.OVL")});
    // The same bytes from standard input and from a file must give the same dump, in both formats.
    // The overlay holds arbitrary bytes, so input must not be treated as lines of text.
    EXPECT_EQ(h.run({"dump", "-"}, text(original)).out, dumped.out);
    EXPECT_EQ(h.run({"dump", "--json", "-"}, text(original)).out,
              h.run({"dump", "--json", h.path("XW.OVL")}).out);
    // Input has no file name, so messages call it <stdin>. The dump takes an overlay there; the
    // text of a pilot section is refused.
    const RunResult notOverlay = h.run({"dump", "-"}, "[pilot]\n");
    EXPECT_EQ(notOverlay.status, 2);
    EXPECT_EQ(notOverlay.err, "velkaro: <stdin>: not an overlay file of a known release\n");

    struct Case {
        std::vector<std::string> flags;
        std::string input;
        int status;
        std::string out;
    };
    const std::string hull = "X-Wing.hull: 300 -> 9\n";
    // Without a flag the kind of patch is found from its content: a brace after blank space means
    // JSON, and an IPS patch is known by its opening bytes. With --json there is no guessing, so
    // TOML text is refused with 2.
    const std::vector<Case> cases = {
        {{}, "\n  {\"craft\": {\"X-Wing\": {\"hull\": 9}}}", 1, hull},
        {{}, "[craft.\"X-Wing\"]\nhull = 9\n", 1, hull},
        {{"--json"}, "{\"craft\": {\"X-Wing\": {\"hull\": 9}}}", 1, hull},
        {{"--json"}, "[craft.\"X-Wing\"]\nhull = 9\n", 2, ""},
        {{}, text(ips({ipsRecord(recordAt(v12, 0) + kHull, {9, 0})})), 1, hull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::vector<std::string> args = {"apply", "--dry-run"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        args.insert(args.end(), {h.path("XW.OVL"), "-"});
        const RunResult r = h.run(args, c.input);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    // Input can be read just once, so a second "-" would find it empty. The command is refused
    // before that can pass for an empty patch.
    const RunResult twice = h.run({"apply", h.path("XW.OVL"), "-", "-"}, "[settings]\n");
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.err,
              "velkaro: standard input (-) holds one patch; it is named more than once\n");
    ASSERT_EQ(
        h.run({"apply", h.path("XW.OVL"), "-"}, "{\"craft\": {\"X-Wing\": {\"hull\": 9}}}").status,
        0);
    Bytes expected = original;
    // The old hull, 300, is 0x012C, so its high byte is 1. Both bytes must be written: with the
    // low byte alone the hull would become 265 and not 9.
    expected[recordAt(v12, 0) + kHull] = 9;
    expected[recordAt(v12, 0) + kHull + 1] = 0;
    EXPECT_EQ(h.bytes("XW.OVL"), expected);
}

}  // namespace
}  // namespace velkaro::cli

namespace velkaro::cli {
namespace {

// Every file operation of an apply that also writes a revert patch, failing
// in turn: the file keeps its old bytes and no revert patch is left, or it
// has its new bytes and the message says that no revert patch was written,
// or both were written. A failure that leaves the file changed says so.
TEST(Revert, DiskFaultsLeaveTheFileAndTheRevertPatchInStep) {
    using testsupport::Op;
    const std::string mod = "[craft.\"X-Wing\"]\nhull = 1\n";
    // Counts the runs that ended in an error, so that the check at the end can tell whether the
    // faults took effect.
    int failed = 0;
    for (Op op : {Op::Open, Op::Read, Op::Write, Op::Flush, Op::Identify, Op::Create, Op::Append,
                  Op::SetAttributes, Op::Link, Op::Replace, Op::SyncDirectory}) {
        // The count of successes moves the fault from the first use of the operation to the second
        // and so on, until an apply no longer reaches it. The limit of 40 just bounds the loop.
        for (int successes = 0; successes < 40; ++successes) {
            // A new file system and folder for each run, since an earlier fault may have left the
            // file changed. The file system is declared before the harness that refers to it, and
            // so outlives it.
            testsupport::FaultFileSystem fs(platform::realFileSystem());
            CliHarness h(fs);
            h.write("XW.OVL", overlay(v12));
            const Bytes original = h.bytes("XW.OVL");
            h.writeText("mod.toml", mod);
            // The fault is set after the files are written, so that it strikes the apply and not
            // the preparation.
            fs.failAfter(op, successes, "Input/output error");
            const RunResult r = h.run({"apply", "--revert-patch", h.path("R.toml"),
                                       h.path("XW.OVL"), h.path("mod.toml")});
            // No failure means that the apply uses this operation too few times to reach the
            // fault; a larger count cannot reach it either, so the next operation is tried.
            if (fs.failures(op) == 0) break;
            // The checks below read the folder and run the program through the same file system,
            // so the fault has to be lifted first.
            fs.clear();
            SCOPED_TRACE("op " + std::to_string(static_cast<int>(op)) + " after " +
                         std::to_string(successes));
            const std::vector<std::string> names = h.names();
            const bool revertWritten =
                std::find(names.begin(), names.end(), "R.toml") != names.end();
            // Some faults may be survived. The apply then reports success, and in that case the
            // revert patch must exist.
            if (r.status == 0) {
                EXPECT_TRUE(revertWritten);
                continue;
            }
            ++failed;
            EXPECT_EQ(r.status, 2);
            EXPECT_FALSE(revertWritten);
            // Whether the file has its old or its new bytes, it must still be read as a whole
            // overlay of a known release, not a half-written one.
            EXPECT_EQ(h.run({"dump", h.path("XW.OVL")}).status, 0);
            if (h.bytes("XW.OVL") != original) {
                // The first letter is left out of the search, so the sentence is found with a
                // capital or a small "n".
                EXPECT_NE(r.err.find("o revert patch was written"), std::string::npos) << r.err;
            }
            // The two starting files are all that may remain: neither a revert patch nor a
            // temporary file is left after a failed run.
            EXPECT_EQ(h.names(), (std::vector<std::string>{"XW.OVL", "mod.toml"})) << r.err;
        }
    }
    // If the faults stopped reaching the apply, the loops would end early and pass with nothing
    // checked. More than ten failed runs are needed to show that they still do.
    EXPECT_GT(failed, 10);
}

}  // namespace
}  // namespace velkaro::cli
