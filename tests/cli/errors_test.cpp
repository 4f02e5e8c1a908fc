// What the command line refuses, and what it does when the disk fails: one
// line on stderr, status 2, and the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_harness.hpp"
#include "overlay_gen.hpp"
#include "pilot_gen.hpp"
#include "support/fault_file_system.hpp"

namespace velkaro::cli {
namespace {

// A file a tool other than the editor left with values the editor never
// stores, all in the X-Wing: a negative hull, link mode 3, an energy slot on
// racks 9 to 200, a projectile slot on racks 0 to 4, 300 projectiles.
gen::OverlaySpec oddSpec() {
    // The rest of the file stays ordinary, so a refusal or a change in a test on ODD.OVL can be
    // traced to one of the values set below.
    gen::OverlaySpec spec = gen::defaultOverlaySpec(ovl::kGameVersions[3], 1);
    ovl::ShipRecord& x = spec.ships[0];
    // It fits the 16-bit field but lies outside the 0 to 32000 the editor stores. The tests use it
    // three ways: a patch repeating -5 passes, one changing it to -4 is refused, and the same
    // change passes with revert = true.
    x.hull = -5;
    x.laserLinkMode = 3;
    x.energyWeaponType[0] = 18;
    x.energyWeaponStartRack[0] = 9;
    x.energyWeaponEndRack[0] = 200;
    // diff shows this type as "Torpedos". Racks 0 to 4 are five, where the weapons dialog stores
    // at most two consecutive ones, so the slot can be emptied but not given another weapon while
    // it keeps that range.
    x.projectileWeaponType[0] = 24;
    x.projectileWeaponStartRack[0] = 0;
    x.projectileWeaponEndRack[0] = 4;
    // Above the 255 at which the rack dialog stops.
    spec.racks[0][0].projectileCount = 300;
    return spec;
}

// Writes the same four files under the same names on each call, which undoes whatever an earlier
// apply did to them. GoodPatches relies on that between its cases.
void writeFiles(const CliHarness& h) {
    h.write("XW12.OVL", gen::makeOverlay(gen::defaultOverlaySpec(ovl::kGameVersions[3], 1)));
    h.write("ODD.OVL", gen::makeOverlay(oddSpec()));
    h.write("XW10.OVL", gen::makeOverlay(gen::defaultOverlaySpec(ovl::kGameVersions[0], 2)));
    h.write("LUKE.PLT", gen::makePilot({}));
}

// One patch that apply must refuse. The texts written as TOML are saved as p.toml and those
// written as JSON as p.json.
struct BadPatch {
    std::string what;
    std::string file;
    std::string patchName;
    std::string patch;
    // Starts with the colon that follows the path, and mostly with the line number: ":2: " for a
    // fault on the patch's second line. Only the start of the real message has to match, so a case
    // may stop early where the wording after it does not matter.
    std::string message;  // after "velkaro: <patch path>"
};

// A JSON patch of 20,000 nested lists, 40 kB on one line.
std::string deepJson() { return "{\"craft\": " + std::string(20000, '[') + "\n"; }

// More than any patch can be: a comment of 2 MiB.
std::string hugePatch() { return "# " + std::string(2 * 1024 * 1024, 'x') + "\n"; }

// One list of more values than any patch of a file holds, well inside 2 MiB.
std::string manyValues(bool json) {
    std::string zeros;
    // The loop includes its upper end and so writes 100,001 zeros, one more than the limit of
    // 100,000. With the commas that is 200,001 characters, far below 2 MiB, so the size limit
    // cannot be what refuses the patch.
    for (int i = 0; i <= 100'000; ++i) zeros += i ? ",0" : "0";
    return json ? "{\"x\": [" + zeros + "]}\n" : "x = [" + zeros + "]\n";
}

const std::vector<BadPatch> kBadPatches = {
    {"unknown top key", "XW12.OVL", "p.toml", "colour = 3\n",
     ":1: unknown key \"colour\" for an overlay file"},
    {"unknown craft key", "XW12.OVL", "p.toml", "[craft.\"X-Wing\"]\nhul = 3\n",
     ":2: unknown key \"hul\" in X-Wing"},
    {"craft the release lacks", "XW10.OVL", "p.toml", "[craft.\"B-Wing\"]\nhull = 3\n",
     ":1: release 1.0 has no craft \"B-Wing\""},
    {"a value the editor would limit", "XW12.OVL", "p.toml", "[craft.\"X-Wing\"]\nhull = 40000\n",
     ":2: X-Wing.hull: 40000 is outside -32768 to 32767"},
    {"a byte below 0", "XW12.OVL", "p.toml", "[craft.\"Tug\"]\n\nroll = -1\n",
     ":3: Tug.roll: -1 is outside 0 to 255"},
    {"text too long", "XW12.OVL", "p.toml", "[craft.\"X-Wing\"]\ncockpit_file = \"ABCDEF\"\n",
     ":2: X-Wing.cockpit_file: \"ABCDEF\" is 6 characters, the field holds 5"},
    {"character the game lacks", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nlong_name = \"X\xE2\x82\xAC\"\n",
     ":2: X-Wing.long_name: \"\xE2\x82\xAC\" (U+20AC) is not a character of the game"},
    {"character the game lacks in a literal text", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nlong_name = 'X\xE2\x82\xAC'\n",
     ":2: X-Wing.long_name: \"\xE2\x82\xAC\" (U+20AC) is not a character of the game"},
    {"unknown weapon type", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nprojectile_weapons.1 = { type = \"R Lasers\" }\n",
     ":2: X-Wing.projectile_weapons[1].type: unknown name \"R Lasers\""},
    {"rack index past 11", "XW12.OVL", "p.toml", "[craft.\"X-Wing\".racks]\n12 = { x = 1 }\n",
     ":2: X-Wing.racks: no entry \"12\" (0 to 11)"},
    {"short rack list", "XW12.OVL", "p.toml", "[craft.\"X-Wing\"]\nracks = [{ x = 1 }]\n",
     ":2: X-Wing.racks: a list needs 12 entries, this has 1"},
    {"wrong type", "XW12.OVL", "p.toml", "[settings]\nunlimited_projectiles = 1\n",
     ":2: settings.unlimited_projectiles: expected true or false"},
    {"not TOML", "XW12.OVL", "p.toml", "[craft.\"X-Wing\"\n", ":1: "},
    {"a character past ASCII after a value", "XW12.OVL", "p.toml",
     "# é may stand in a comment\n[craft.\"X-Wing\"]\nhull = 1\xC3\xA9\n",
     ":3: a character past ASCII outside a text or a comment"},
    {"not UTF-8", "XW12.OVL", "p.toml", "[craft.\"X-Wing\"]\nlong_name = \"X\xE9\"\n",
     ":2: the patch is not UTF-8"},
    {"pilot key in an overlay patch", "XW12.OVL", "p.toml", "[pilot]\nrank = 1\n",
     ":1: unknown key \"pilot\" for an overlay file"},
    {"unknown rank", "LUKE.PLT", "p.toml", "[pilot]\nrank = \"Admiral\"\n",
     ":2: pilot.rank: unknown name \"Admiral\""},
    {"score past 32 bits", "LUKE.PLT", "p.toml", "[pilot]\nscore = 2147483648\n",
     ":2: pilot.score: 2147483648 is outside -2147483648 to 2147483647"},
    {"a list index given twice", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\".racks]\n3 = { x = 1 }\n03 = { x = 2 }\n",
     ":3: X-Wing.racks[3] is given twice, on lines 2 and 3"},
    {"the first error by line, not by key", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nspeed = \"fast\"\n[craft.\"A-Wing\"]\nroll = \"slow\"\n",
     ":2: X-Wing.speed: expected a whole number"},
    {"the first error by line, across tables", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nspeed = 1\n[settings]\nunlimited_projectiles = "
     "3\n[craft.\"A-Wing\"]\nroll = \"b\"\n",
     ":4: settings.unlimited_projectiles: expected true or false"},
    {"a patch too large", "XW12.OVL", "p.toml", hugePatch(),
     ": the patch is larger than 2 MiB; no patch of a file needs so much"},
    {"a patch of too many values", "XW12.OVL", "p.toml", manyValues(false),
     ":1: the patch holds more than 100000 values; no patch of a file needs so many"},
    {"a JSON patch of too many values", "XW12.OVL", "p.json", manyValues(true),
     ":1: the patch holds more than 100000 values; no patch of a file needs so many"},
    {"JSON fraction", "XW12.OVL", "p.json", "{\"craft\": {\"X-Wing\": {\n  \"hull\": 2.5}}}",
     ":2: X-Wing.hull: expected a whole number"},
    {"JSON null", "XW12.OVL", "p.json", "{\n\"settings\": null}", ":2: null is not a value"},
    {"not JSON", "XW12.OVL", "p.json", "{\"settings\":\n }", ":2: found '}' where a value belongs"},
    {"JSON key without quotes", "XW12.OVL", "p.json", "{\n\n  craft: {}}",
     ":3: a word that is no JSON value: keys and texts go in quotes"},
    {"JSON cut short", "XW12.OVL", "p.json", "{\"craft\": {\n",
     ":2: the patch ends before its last value is complete"},
    {"JSON not an object", "XW12.OVL", "p.json", "\n[1]", ":2: a patch is a JSON object"},
    {"JSON nested past the limit", "XW12.OVL", "p.json", deepJson(),
     ":1: the patch nests deeper than 64 levels"},
    {"JSON number past a double", "XW12.OVL", "p.json",
     "{\"craft\": {\"X-Wing\": {\"hull\":\n1e400}}}", ":2: the number 1e400 is too large"},
    {"JSON number past 64 bits", "XW12.OVL", "p.json",
     "{\"craft\": {\"X-Wing\": {\"hull\": 9223372036854775808}}}",
     ":1: the number 9223372036854775808 is too large"},
    {"JSON number at the end of its line", "XW12.OVL", "p.json",
     "{\"craft\": {\"X-Wing\": {\"hull\": 5,\n\"roll\": 300\n}}}",
     ":2: X-Wing.roll: 300 is outside 0 to 255"},
    {"JSON key given twice", "XW12.OVL", "p.json",
     "{\"craft\": {\"X-Wing\": {\"hull\": 1,\n\"hull\": 2}}}",
     ":2: X-Wing.hull is given twice, on lines 1 and 2"},
    {"JSON craft given twice", "XW12.OVL", "p.json",
     "{\"craft\": {\"X-Wing\": {\"hull\": 111},\n\"X-Wing\": {\"speed\": 222}}}",
     ":2: X-Wing is given twice, on lines 1 and 2"},
    {"a 16-bit value the editor never stores", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nhull = -5\n",
     ":2: X-Wing.hull: -5 is not a value the editor stores (0 to 32000)"},
    {"a link mode the weapons dialog never stores", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nlaser_link_mode = 3\n",
     ":2: X-Wing.laser_link_mode: 3 is not a value the weapons dialog stores (1: single fire only, "
     "2: single or linked fire, 4: single, dual or linked fire)"},
    {"the link mode's second byte not 0", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nlaser_link_mode_byte2 = 1\n",
     ":2: X-Wing.laser_link_mode_byte2: 1 is not a value the weapons dialog stores (0: "},
    {"a rack past 11", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nenergy_weapons.0 = { start_rack = 9, end_rack = 200 }\n",
     ":2: X-Wing.energy_weapons[0].end_rack: 200 is not a value the weapons dialog stores (0 to "
     "11)"},
    {"more projectiles than the rack dialog stores", "XW12.OVL", "p.json",
     "{\"craft\": {\"X-Wing\": {\"racks\": {\"3\":\n{\"projectiles\": 300}}}}}",
     ":2: X-Wing.racks[3].projectiles: 300 is not a value the rack dialog stores (-32768 to 255)"},
    {"a projectile weapon in an energy slot", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nenergy_weapons.1.type = \"Torpedos\"\n",
     ":2: X-Wing.energy_weapons[1].type: \"Torpedos\" is not a value the weapons dialog stores "
     "(0 for empty, \"R Lasers\", \"I Lasers\", \"Ion Cannons\")"},
    {"a weapon code without a name", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nprojectile_weapons.1.type = 7\n",
     ":2: X-Wing.projectile_weapons[1].type: 7 is not a value the weapons dialog stores (0 for "
     "empty, \"Torpedos\""},
    {"revert not a flag", "ODD.OVL", "p.toml", "revert = 1\n[craft.\"X-Wing\"]\nhull = -4\n",
     ":1: revert: expected true or false"},
    {"an odd value changed to another odd one", "ODD.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nhull = -4\n",
     ":2: X-Wing.hull: -4 is not a value the editor stores (0 to 32000)"},
    {"a projectile slot on more than two racks", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\".projectile_weapons]\n0 = { type = \"Missiles\", start_rack = 0, end_rack = "
     "4 }\n",
     ":2: X-Wing.projectile_weapons[0]: racks 0 to 4 (the weapons dialog stores at most 2 "
     "consecutive racks"},
    {"a slot's start after its end", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nenergy_weapons.0.start_rack = 9\nenergy_weapons.0.end_rack = 7\n",
     ":3: X-Wing.energy_weapons[0]: start_rack 9 is after end_rack 7 (the weapons dialog stores"},
    {"a slot's start after the end the file has", "XW12.OVL", "p.json",
     "{\"craft\": {\"X-Wing\": {\"energy_weapons\": {\"0\": {\n\"start_rack\": 9}}}}}",
     ":2: X-Wing.energy_weapons[0]: start_rack 9 is after end_rack 3"},
    {"an odd slot given a weapon", "ODD.OVL", "p.toml",
     "[craft.\"X-Wing\".projectile_weapons.0]\ntype = \"Missiles\"\n",
     ":2: X-Wing.projectile_weapons[0]: racks 0 to 4"},
    {"JSON errors by line", "XW12.OVL", "p.json",
     "{\"craft\": {\"X-Wing\": {\"speed\": \"a\"},\n\"A-Wing\": {\"roll\": \"b\"}}}",
     ":1: X-Wing.speed: expected a whole number"},
};

// One harness serves the whole table, since a refused patch must leave the files as they were; if
// one case did change a file, the later cases would run on the changed copy.
TEST(BadPatches, AreRefusedWithTheirLineAndTheFileIsUntouched) {
    CliHarness h;
    writeFiles(h);
    for (const BadPatch& c : kBadPatches) {
        SCOPED_TRACE(c.what);
        h.writeText(c.patchName, c.patch);
        // Read anew for each case, so that a file changed by one case does not make the following
        // ones fail this comparison too.
        const auto before = h.bytes(c.file);
        const RunResult r = h.run({"apply", h.path(c.file), h.path(c.patchName)});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        const std::string start = "velkaro: " + h.path(c.patchName) + c.message;
        // The whole of stderr is compared from its first character, so anything printed ahead of
        // the message fails the case as well.
        EXPECT_EQ(r.err.substr(0, start.size()), start) << r.err;
        // Exactly one newline: the message is a single line even for patches of many lines or of 2
        // MiB.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(h.bytes(c.file), before);
    }
}

// One patch that apply must accept, possibly without changing anything. `changes` is matched as
// the start of the diff output, so "X-Wing.speed: " is enough where the values do not matter,
// while `err` is matched whole.
struct GoodPatch {
    std::string what;
    std::string patchName;
    std::string patch;
    std::string changes;  // how diff begins between the file before and after
    std::string err;      // after "velkaro: <patch path>"; empty for nothing
    // Placed last with a default, so that the cases on the plain overlay can leave it out and only
    // those on odd values name ODD.OVL.
    std::string file = "XW12.OVL";
};

// kGoodPatches joins this to its texts while it is being initialized. Objects at namespace scope
// in one source file are initialized in the order of their definitions, so this one must stay
// above the table.
const std::string kBom = "\xEF\xBB\xBF";

// Past ASCII a patch may hold the game's characters in texts, plain,
// multi-line or literal, and anything in comments.
const std::vector<GoodPatch> kGoodPatches = {
    {"the game's characters in texts, anything in comments", "p.toml",
     "# Ré-armé \xE2\x82\xAC\n[craft.\"X-Wing\"]\nlong_name = \"\"\"R\xC3\xA9\\\n"
     "    \xC3\xA9\"\"\" # \xE2\x82\xAC\nshort_name = \"\xC3\xBC\"\n",
     "X-Wing.short_name: \"XW\" -> \"\xC3\xBC\"\n"
     "X-Wing.long_name: \"X-Wing Starfighter\" -> \"R\xC3\xA9\xC3\xA9\"\n",
     ""},
    {"a literal text past ASCII, with a quote and a backslash", "p.toml",
     "[craft.\"X-Wing\"]\nlong_name = 'R\xC3\xA9 \"q\" \\'\n",
     "X-Wing.long_name: \"X-Wing Starfighter\" -> \"R\xC3\xA9 \\\"q\\\" \\\\\"\n", ""},
    {"a multi-line literal text past ASCII", "p.toml",
     "[craft.\"X-Wing\"]\nlong_name = '''\xC3\xA9''''\n",
     "X-Wing.long_name: \"X-Wing Starfighter\" -> \"\xC3\xA9'\"\n", ""},
    {"a byte-order mark before TOML", "p.toml", kBom + "[craft.\"X-Wing\"]\nspeed = 7\n",
     "X-Wing.speed: ", ""},
    {"a byte-order mark before JSON", "p.json", kBom + "{\"craft\": {\"X-Wing\": {\"speed\": 7}}}",
     "X-Wing.speed: ", ""},
    {"an empty patch", "p.toml", "", "", ": the patch is empty; nothing to do\n"},
    {"an empty JSON patch", "p.json", "", "", ": the patch is empty; nothing to do\n"},
    {"a patch of comments only", "p.toml", "# nothing yet\n", "", ""},
    {"odd values the patch leaves as they are", "p.toml",
     "[craft.\"X-Wing\"]\nspeed = 7\nhull = -5\nlaser_link_mode = 3\n"
     "energy_weapons.0 = { start_rack = 9, end_rack = 200 }\nracks.0.projectiles = 300\n",
     "X-Wing.speed: ", "", "ODD.OVL"},
    {"a revert patch puts back a file's own values, odd ones too", "p.toml",
     "revert = true\n[craft.\"X-Wing\"]\nhull = -4\nprojectile_weapons.0.end_rack = 5\n",
     "X-Wing.hull: -5 -> -4\nX-Wing.projectile_weapons[0].end_rack: 4 -> 5\n", "", "ODD.OVL"},
    {"an odd slot emptied", "p.toml", "[craft.\"X-Wing\".projectile_weapons.0]\ntype = 0\n",
     "X-Wing.projectile_weapons[0].type: \"Torpedos\" -> 0\n", "", "ODD.OVL"},
};

TEST(GoodPatches, ChangeWhatTheyNameAndSayWhatTheyDid) {
    CliHarness h;
    writeFiles(h);
    for (const GoodPatch& c : kGoodPatches) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh files: the one before has changed its file, and its values
        // would otherwise show up in this case's diff or turn a change into none.
        writeFiles(h);
        const auto original = h.bytes(c.file);
        // apply writes into the file itself, so a copy taken beforehand is what diff compares it
        // with.
        h.write("ORIG.OVL", original);
        h.writeText(c.patchName, c.patch);
        const RunResult r = h.run({"apply", h.path(c.file), h.path(c.patchName)});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        // An accepted patch is silent on both streams, apart from the note that an empty one has
        // nothing to do. A patch of comments only gets no such note, since it is not empty.
        EXPECT_EQ(r.err, c.err.empty() ? "" : "velkaro: " + h.path(c.patchName) + c.err);
        const RunResult d = h.run({"diff", h.path("ORIG.OVL"), h.path(c.file)});
        // The whole output is added to a failure, as the start alone would not show which further
        // fields changed.
        EXPECT_EQ(d.out.substr(0, c.changes.size()), c.changes) << d.out;
        // With an empty `changes` the comparison above takes zero characters and passes for any
        // diff, so these cases need the bytes themselves compared.
        if (c.changes.empty()) {
            EXPECT_EQ(h.bytes(c.file), original);
        }
    }
}

TEST(CommandLine, ExitStatusAndMessagesForFilesAndArguments) {
    CliHarness h;
    writeFiles(h);
    h.writeText("NOTES.TXT", "hello, not an overlay file\n");
    // The tables of XW10.OVL in a file of release 1.1.
    h.write("XW11.OVL", gen::makeOverlay(gen::defaultOverlaySpec(ovl::kGameVersions[1], 2)));
    h.writeText("hull.toml", "[craft.\"X-Wing\"]\nhull = 9\n");
    // Far larger than any release's file; sparse, so it costs no disk.
    h.writeText("HUGE.OVL", "");
    // 17 MiB is 17 * 1048576 = 17825792 bytes, the number the two cases on this file expect in the
    // message, and just above the limit of 16 MiB.
    std::filesystem::resize_file(h.path("HUGE.OVL"), 17 * 1024 * 1024);
    // One command with what it must return and print. The members with defaults come last, so that
    // most cases give only arguments, status and the start of stderr; a case that needs a later
    // member has to spell out those before it, which is why some list Broken::None and an empty
    // input.
    struct Case {
        std::vector<std::string> args;
        int status;
        // Empty means that stderr must stay empty, not that its text is of no interest; the loop
        // checks this separately.
        std::string errStart;
        Broken broken = Broken::None;
        std::string input = {};
        std::string outHas = {};    // a text the output holds
        std::string outLacks = {};  // one it must not
    };
    // FullDisk in the harness throws ENOSPC, and this is the system's text for it. The dump, diff,
    // dry run and help cases share it: a command whose output is lost must return 2, even where it
    // would otherwise return 0 or 1.
    const std::string full = "velkaro: standard output: No space left on device\n";
    // The diff cases show the meaning of the status: 0 for equal files, 1 for files that differ, 2
    // when they cannot be compared. The case that sends 2 MiB + 1 newlines holds no key at all, so
    // its size is the only ground for refusing it. The empty patch with --output expects status 0
    // and, by the check of the folder's names after each run, no NEW.OVL.
    const std::vector<Case> cases = {
        {{"diff", h.path("XW12.OVL"), h.path("XW12.OVL")}, 0, ""},
        {{"diff", h.path("XW12.OVL"), h.path("XW10.OVL")}, 1, ""},
        {{"diff", h.path("XW12.OVL"), h.path("LUKE.PLT")},
         2,
         "velkaro: " + h.path("XW12.OVL") + " and "},
        {{"diff", h.path("XW12.OVL"), h.path("GONE.OVL")},
         2,
         "velkaro: Cannot look at " + h.path("GONE.OVL") + ": No such file"},
        {{"dump", h.path("NOTES.TXT")},
         2,
         "velkaro: " + h.path("NOTES.TXT") +
             ": not an overlay file of a known release, nor a pilot file"},
        {{"dump"}, 2, "velkaro: FILE is required"},
        {{"--bogus"}, 2, "velkaro: The following argument was not expected: --bogus"},
        {{"dump", "--bogus", h.path("LUKE.PLT")},
         2,
         "velkaro: The following argument was not expected: --bogus"},
        {{"frobnicate"}, 2, "velkaro: The following argument was not expected: frobnicate"},
        {{"--version"}, 0, ""},
        {{"apply", "--help"}, 0, ""},
        {{"apply", "--output", "", h.path("XW12.OVL"), h.path("hull.toml")},
         2,
         "velkaro: --output: the name of the new file is empty\n"},
        {{"apply", "--output", " ", h.path("XW12.OVL"), h.path("hull.toml")},
         2,
         "velkaro: --output: the name of the new file is empty\n"},
        {{"apply", "--revert-patch", "", h.path("XW12.OVL"), h.path("hull.toml")},
         2,
         "velkaro: --revert-patch: the name of the new file is empty\n"},
        {{"dump", h.path("XW12.OVL")}, 2, full, Broken::Output},
        {{"dump", "--json", h.path("LUKE.PLT")}, 2, full, Broken::Output},
        {{"diff", "--patch", h.path("XW12.OVL"), h.path("XW10.OVL")}, 2, full, Broken::Output},
        {{"diff", h.path("XW12.OVL"), h.path("XW10.OVL")}, 2, full, Broken::Output},
        {{"apply", "--dry-run", h.path("XW12.OVL"), h.path("hull.toml")}, 2, full, Broken::Output},
        {{"--help"}, 2, full, Broken::Output},
        {{"apply", h.path("XW12.OVL"), "-"},
         2,
         "velkaro: standard input: Bad file descriptor\n",
         Broken::Input},
        {{"apply", h.path("XW12.OVL"), "-"},
         0,
         "velkaro: <stdin>: the patch is empty; nothing to do\n"},
        {{"apply", "--output", h.path("NEW.OVL"), h.path("XW12.OVL"), "-"},
         0,
         "velkaro: <stdin>: the patch is empty; nothing to do\n"},
        {{"apply", h.path("XW12.OVL"), h.path("GONE.toml")},
         2,
         "velkaro: Cannot open " + h.path("GONE.toml") + ": No such file or directory\n"},
        {{"apply", h.path("XW12.OVL"), "-"},
         2,
         "velkaro: <stdin>: the patch is larger than 2 MiB",
         Broken::None,
         std::string(2 * 1024 * 1024 + 1, '\n')},
        {{"apply", h.path("HUGE.OVL"), h.path("hull.toml")},
         2,
         "velkaro: " + h.path("HUGE.OVL") +
             ": the file is 17825792 bytes, larger than any overlay or pilot file (16 MiB at "
             "most)\n"},
        {{"dump", h.path("HUGE.OVL")},
         2,
         "velkaro: " + h.path("HUGE.OVL") + ": the file is 17825792 bytes"},
        {{"--help"}, 0, "", Broken::None, "", "Editor keys: F1 help, F10 menu"},
        {{"dump", "--help"}, 0, "", Broken::None, "", "Usage:", "Editor keys"},
        {{"diff", "--json", h.path("XW12.OVL"), h.path("XW10.OVL")},
         1,
         "",
         Broken::None,
         "",
         "[\n  {\n    \"field\": \"release\",\n    \"a\": \"1.2\",\n    \"b\": \"1.0\"\n  },\n"
         "  {\n    \"field\": \"X-Wing.racks[0].x\",\n    \"a\": -36,\n    \"b\": 38\n  },",
         "release:"},
        {{"diff", "--json", h.path("XW12.OVL"), h.path("XW10.OVL")},
         1,
         "",
         Broken::None,
         "",
         "  {\n    \"field\": \"B-Wing\",\n    \"a\": true,\n    \"b\": null\n  }\n]\n"},
        {{"diff", h.path("XW10.OVL"), h.path("XW11.OVL")},
         1,
         "",
         Broken::None,
         "",
         "release: \"1.0\" -> \"1.1\"\n",
         "X-Wing"},
    };
    // Taken once the files are all written and before the first command runs. Unlike the patch
    // tests, this one never writes them again, so every case is held to the same state of the
    // folder.
    const std::vector<std::string> names = h.names();
    std::vector<std::vector<std::uint8_t>> before;
    for (const std::string& name : names) before.push_back(h.bytes(name));
    for (const Case& c : cases) {
        // The first three arguments name the case in a failure. args[0] is read unchecked, so a
        // case needs at least one argument; the others are tested first, as "dump" alone has no
        // second.
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "") + " " +
                     (c.args.size() > 2 ? c.args[2] : ""));
        const RunResult r = h.run(c.args, c.input, c.broken);
        EXPECT_EQ(r.status, c.status) << r.err;
        // substr cuts at the length of the expected text and gives a shorter string when less was
        // printed, so a missing message fails the comparison and does not throw.
        EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << r.err;
        if (c.errStart.empty()) {
            EXPECT_EQ(r.err, "");
        }
        // An empty text is found at position 0 of any output, so a case without `outHas` passes
        // here. `outLacks` needs the guard below for the same reason: an empty one would be found
        // and fail.
        EXPECT_NE(r.out.find(c.outHas), std::string::npos) << r.out;
        if (!c.outLacks.empty()) {
            EXPECT_EQ(r.out.find(c.outLacks), std::string::npos) << r.out;
        }
        // ASSERT and not EXPECT: the loop below reads each name from the folder and pairs it with
        // `before` by index, which makes sense only while the list is unchanged. It also catches a
        // file that a refused or dry command left behind.
        ASSERT_EQ(h.names(), names);
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(h.bytes(names[i]), before[i]) << names[i];
    }
    // The "3.0" is the version the harness passes to runCommandLine, so this checks how the text
    // is put together and not the program's own number.
    EXPECT_EQ(h.run({"--version"}).out, "velkaro 3.0\n");
    EXPECT_NE(h.run({"apply", "--help"}).out.find("--dry-run"), std::string::npos);
}

TEST(Output, WritesANewFileAndNeverReplacesOne) {
    CliHarness h;
    writeFiles(h);
    const auto original = h.bytes("XW12.OVL");
    h.writeText("hull.toml", "[craft.\"A-Wing\"]\nhull = 77\n");
    const RunResult dry = h.run({"apply", "--dry-run", h.path("XW12.OVL"), h.path("hull.toml")});
    // A dry run that finds changes returns 1 and lists them on standard output, like diff does for
    // files that differ; the real apply below returns 0.
    EXPECT_EQ(dry.status, 1);
    EXPECT_NE(dry.out.find("A-Wing.hull: "), std::string::npos);
    EXPECT_EQ(h.bytes("XW12.OVL"), original);

    const RunResult made =
        h.run({"apply", "--output", h.path("NEW.OVL"), h.path("XW12.OVL"), h.path("hull.toml")});
    ASSERT_EQ(made.status, 0) << made.err;
    // With --output the result goes to the new file alone and the source keeps its bytes.
    EXPECT_EQ(h.bytes("XW12.OVL"), original);
    // The first 12 characters are exactly "A-Wing.hull:", so the patched field is the first
    // difference diff reports.
    EXPECT_EQ(h.run({"diff", h.path("XW12.OVL"), h.path("NEW.OVL")}).out.substr(0, 12),
              "A-Wing.hull:");

    // The second run would produce the same result, so comparing bytes alone could not tell a
    // refusal from a rewrite; the status and the "File exists" message do that, and the bytes show
    // that the refused run did not cut the file short.
    const auto made1 = h.bytes("NEW.OVL");
    const RunResult again =
        h.run({"apply", "--output", h.path("NEW.OVL"), h.path("XW12.OVL"), h.path("hull.toml")});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, "velkaro: " + h.path("NEW.OVL") + ": File exists\n");
    EXPECT_EQ(h.bytes("NEW.OVL"), made1);

    // "-" in place of the patch name reads the patch from standard input, here as TOML and for a
    // pilot file, which is changed in place.
    const RunResult stdinPatch = h.run({"apply", h.path("LUKE.PLT"), "-"}, "[pilot]\nscore = 12\n");
    EXPECT_EQ(stdinPatch.status, 0) << stdinPatch.err;
    EXPECT_EQ(h.run({"dump", "--json", h.path("LUKE.PLT")}).out.find("\"score\": 12,") !=
                  std::string::npos,
              true);
}

// Every file operation an apply makes, failing in turn at each of its calls:
// the command says so, and once the file has been loaded again it holds its
// old bytes or its new ones, with nothing left beside it.
TEST(DiskFaults, ApplyFailsWholeOrNotAtAll) {
    using testsupport::Op;
    // Two craft are changed, so a file in which only part of the patch arrived would equal neither
    // `original` nor `patched`.
    const std::string mod = "[craft.\"X-Wing\"]\nhull = 1\n[craft.\"Tug\"]\nspeed = 2\n";
    std::vector<std::uint8_t> original, patched;
    {
        // A run without faults supplies the two states the file may have afterwards. The folder
        // path differs between harnesses, but the generated files are the same, so the bytes can
        // be compared across them.
        CliHarness clean;
        writeFiles(clean);
        original = clean.bytes("XW12.OVL");
        clean.writeText("mod.toml", mod);
        ASSERT_EQ(clean.run({"apply", clean.path("XW12.OVL"), clean.path("mod.toml")}).status, 0);
        patched = clean.bytes("XW12.OVL");
    }
    // In the order names() sorts by, capitals before small letters. NEW.OVL is missing on purpose:
    // a refused run with --output must not leave it, nor any temporary file.
    const std::vector<std::string> kept = {"LUKE.PLT", "ODD.OVL", "XW10.OVL", "XW12.OVL",
                                           "mod.toml"};
    int refused = 0;
    for (const bool toNewFile : {false, true}) {
        for (Op op : {Op::Open, Op::Read, Op::Write, Op::Flush, Op::Identify, Op::Create,
                      Op::Append, Op::SetAttributes, Op::Link, Op::Replace, Op::SyncDirectory}) {
            // `successes` is how many calls of `op` go through before one fails: 0 hits the first
            // call, 1 the second, and so on. The 40 only bounds the loop; the break below normally
            // ends it.
            for (int successes = 0; successes < 40; ++successes) {
                // A new fault system and a new folder for each round, so that no file or fault
                // count is carried over from the round before.
                testsupport::FaultFileSystem fs(platform::realFileSystem());
                CliHarness h(fs);
                writeFiles(h);
                h.writeText("mod.toml", mod);
                // Armed only after the files are in place, so that the faults and their count
                // belong to the apply command alone.
                fs.failAfter(op, successes, "Input/output error");
                std::vector<std::string> args = {"apply", h.path("XW12.OVL"), h.path("mod.toml")};
                // The option goes in straight after "apply", which gives apply --output NEW.OVL
                // XW12.OVL mod.toml.
                if (toNewFile) args.insert(args.begin() + 1, {"--output", h.path("NEW.OVL")});
                const RunResult r = h.run(args);
                // No failure means the command made at most `successes` calls of this operation,
                // so a higher count would not reach one either.
                if (fs.failures(op) == 0) break;  // past the last call
                SCOPED_TRACE("op " + std::to_string(static_cast<int>(op)) + " after " +
                             std::to_string(successes) + (toNewFile ? " --output" : ""));
                // The checks below run the command line again through the same file system, so the
                // fault has to be lifted first.
                fs.clear();
                if (r.status == 0) continue;  // a failure the write worked around
                ++refused;
                EXPECT_EQ(r.status, 2);
                EXPECT_NE(r.err.find("Input/output error"), std::string::npos) << r.err;
                // The order matters: this run loads the file once more, and only after that must
                // the bytes read below be the old or the new ones.
                EXPECT_EQ(h.run({"dump", h.path("XW12.OVL")}).status, 0);
                const auto now = h.bytes("XW12.OVL");
                // With --output the source is not the file being written, so there only the old
                // bytes will do. In place, the new ones are accepted too, as the fault may strike
                // after the file was replaced.
                EXPECT_TRUE(now == original || (!toNewFile && now == patched));
                EXPECT_EQ(h.names(), kept);
            }
        }
    }
    // Without a lower bound the test would also pass if no fault ever reached the command, since
    // each inner loop would then break at once and check nothing.
    EXPECT_GT(refused, 20);
}

}  // namespace
}  // namespace velkaro::cli
