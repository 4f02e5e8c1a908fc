// What the command line refuses, and what it does when the disk fails: one
// line on stderr, status 2, and the file as it was.
#include <gtest/gtest.h>

#include <string>

#include "cli/cli_harness.hpp"
#include "overlay_gen.hpp"
#include "pilot_gen.hpp"
#include "support/fault_file_system.hpp"

namespace velkaro::cli {
namespace {

void writeFiles(const CliHarness& h) {
    h.write("XW12.OVL", gen::makeOverlay(gen::defaultOverlaySpec(ovl::kGameVersions[3], 1)));
    h.write("XW10.OVL", gen::makeOverlay(gen::defaultOverlaySpec(ovl::kGameVersions[0], 2)));
    h.write("LUKE.PLT", gen::makePilot({}));
}

struct BadPatch {
    const char* what;
    const char* file;
    const char* patchName;
    const char* patch;
    const char* message;  // after "velkaro: <patch path>"
};

const BadPatch kBadPatches[] = {
    {"unknown top key", "XW12.OVL", "p.toml", "colour = 3\n", ":1: unknown key \"colour\" for an overlay file"},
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
    {"character the game lacks", "XW12.OVL", "p.toml", "[craft.\"X-Wing\"]\nlong_name = \"X\xE2\x82\xAC\"\n",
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
    {"a character past ASCII in a literal text", "XW12.OVL", "p.toml",
     "[craft.\"X-Wing\"]\nlong_name = 'X\xC3\xA9'\n",
     ":2: characters past ASCII go in a \"...\" text, not a '...' one"},
    {"not UTF-8", "XW12.OVL", "p.toml", "[craft.\"X-Wing\"]\nlong_name = \"X\xE9\"\n",
     ":2: the patch is not UTF-8"},
    {"pilot key in an overlay patch", "XW12.OVL", "p.toml", "[pilot]\nrank = 1\n",
     ":1: unknown key \"pilot\" for an overlay file"},
    {"unknown rank", "LUKE.PLT", "p.toml", "[pilot]\nrank = \"Admiral\"\n",
     ":2: pilot.rank: unknown name \"Admiral\""},
    {"score past 32 bits", "LUKE.PLT", "p.toml", "[pilot]\nscore = 2147483648\n",
     ":2: pilot.score: 2147483648 is outside -2147483648 to 2147483647"},
    {"JSON fraction", "XW12.OVL", "p.json", "{\"craft\": {\"X-Wing\": {\"hull\": 2.5}}}",
     ": X-Wing.hull: expected a whole number"},
    {"JSON null", "XW12.OVL", "p.json", "{\"settings\": null}", ": null is not a value"},
    {"not JSON", "XW12.OVL", "p.json", "{\"settings\": }", ": [json.exception.parse_error"},
};

TEST(BadPatches, AreRefusedWithTheirLineAndTheFileIsUntouched) {
    CliHarness h;
    writeFiles(h);
    for (const BadPatch& c : kBadPatches) {
        SCOPED_TRACE(c.what);
        h.writeText(c.patchName, c.patch);
        const auto before = h.bytes(c.file);
        const RunResult r = h.run({"apply", h.path(c.file), h.path(c.patchName)});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        const std::string start = "velkaro: " + h.path(c.patchName) + c.message;
        EXPECT_EQ(r.err.substr(0, start.size()), start) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(h.bytes(c.file), before);
    }
}

TEST(CommandLine, ExitStatusAndMessagesForFilesAndArguments) {
    CliHarness h;
    writeFiles(h);
    h.writeText("NOTES.TXT", "hello, not an overlay file\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errStart;
    };
    const std::vector<Case> cases = {
        {{"diff", h.path("XW12.OVL"), h.path("XW12.OVL")}, 0, ""},
        {{"diff", h.path("XW12.OVL"), h.path("XW10.OVL")}, 1, ""},
        {{"diff", h.path("XW12.OVL"), h.path("LUKE.PLT")}, 2, "velkaro: " + h.path("XW12.OVL") + " and "},
        {{"diff", h.path("XW12.OVL"), h.path("GONE.OVL")}, 2, "velkaro: Cannot look at " + h.path("GONE.OVL") + ": No such file"},
        {{"dump", h.path("NOTES.TXT")}, 2,
         "velkaro: " + h.path("NOTES.TXT") + ": not an overlay file of a known release, nor a pilot file"},
        {{"dump"}, 2, "velkaro: FILE is required"},
        {{"--bogus"}, 2, "velkaro: The following argument was not expected: --bogus"},
        {{"dump", "--bogus", h.path("LUKE.PLT")}, 2, "velkaro: The following argument was not expected: --bogus"},
        {{"frobnicate"}, 2, "velkaro: The following argument was not expected: frobnicate"},
        {{"--version"}, 0, ""},
        {{"apply", "--help"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const RunResult r = h.run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart) << r.err;
        if (c.errStart.empty()) {
            EXPECT_EQ(r.err, "");
        }
    }
    EXPECT_EQ(h.run({"--version"}).out, "velkaro 3.0\n");
    EXPECT_NE(h.run({"apply", "--help"}).out.find("--dry-run"), std::string::npos);
}

// Past ASCII a patch may hold the game's characters in texts, plain or
// multi-line, and anything in comments.
TEST(Patches, TakeTheGamesCharactersInTextsAndAnythingInComments) {
    CliHarness h;
    writeFiles(h);
    h.writeText("p.toml",
                "# Ré-armé \xE2\x82\xAC\n[craft.\"X-Wing\"]\nlong_name = \"\"\"R\xC3\xA9\\\n"
                "    \xC3\xA9\"\"\" # \xE2\x82\xAC\nshort_name = \"\xC3\xBC\"\n");
    const RunResult r = h.run({"apply", "--dry-run", h.path("XW12.OVL"), h.path("p.toml")});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("X-Wing.long_name: \"X-Wing Starfighter\" -> \"R\xC3\xA9\xC3\xA9\"\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("X-Wing.short_name: \"XW\" -> \"\xC3\xBC\"\n"), std::string::npos);
}

TEST(Output, WritesANewFileAndNeverReplacesOne) {
    CliHarness h;
    writeFiles(h);
    const auto original = h.bytes("XW12.OVL");
    h.writeText("hull.toml", "[craft.\"A-Wing\"]\nhull = 77\n");
    const RunResult dry = h.run({"apply", "--dry-run", h.path("XW12.OVL"), h.path("hull.toml")});
    EXPECT_EQ(dry.status, 1);
    EXPECT_NE(dry.out.find("A-Wing.hull: "), std::string::npos);
    EXPECT_EQ(h.bytes("XW12.OVL"), original);

    const RunResult made = h.run({"apply", "--output", h.path("NEW.OVL"), h.path("XW12.OVL"), h.path("hull.toml")});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(h.bytes("XW12.OVL"), original);
    EXPECT_EQ(h.run({"diff", h.path("XW12.OVL"), h.path("NEW.OVL")}).out.substr(0, 12), "A-Wing.hull:");

    const auto made1 = h.bytes("NEW.OVL");
    const RunResult again = h.run({"apply", "--output", h.path("NEW.OVL"), h.path("XW12.OVL"), h.path("hull.toml")});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, "velkaro: " + h.path("NEW.OVL") + ": File exists\n");
    EXPECT_EQ(h.bytes("NEW.OVL"), made1);

    const RunResult stdinPatch = h.run({"apply", h.path("LUKE.PLT"), "-"}, "[pilot]\nscore = 12\n");
    EXPECT_EQ(stdinPatch.status, 0) << stdinPatch.err;
    EXPECT_EQ(h.run({"dump", "--json", h.path("LUKE.PLT")}).out.find("\"score\": 12,") != std::string::npos, true);
}

// Every file operation an apply makes, failing in turn at each of its calls:
// the command says so, and once the file has been loaded again it holds its
// old bytes or its new ones, with nothing left beside it.
TEST(DiskFaults, ApplyFailsWholeOrNotAtAll) {
    using testsupport::Op;
    const std::string mod = "[craft.\"X-Wing\"]\nhull = 1\n[craft.\"Tug\"]\nspeed = 2\n";
    std::vector<std::uint8_t> original, patched;
    {
        CliHarness clean;
        writeFiles(clean);
        original = clean.bytes("XW12.OVL");
        clean.writeText("mod.toml", mod);
        ASSERT_EQ(clean.run({"apply", clean.path("XW12.OVL"), clean.path("mod.toml")}).status, 0);
        patched = clean.bytes("XW12.OVL");
    }
    const std::vector<std::string> kept = {"LUKE.PLT", "XW10.OVL", "XW12.OVL", "mod.toml"};
    int refused = 0;
    for (const bool toNewFile : {false, true}) {
        for (Op op : {Op::Open, Op::Read, Op::Write, Op::Flush, Op::Identify, Op::Create, Op::Append,
                      Op::SetAttributes, Op::Link, Op::Replace, Op::SyncDirectory}) {
            for (int successes = 0; successes < 40; ++successes) {
                testsupport::FaultFileSystem fs(platform::realFileSystem());
                CliHarness h(fs);
                writeFiles(h);
                h.writeText("mod.toml", mod);
                fs.failAfter(op, successes, "Input/output error");
                std::vector<std::string> args = {"apply", h.path("XW12.OVL"), h.path("mod.toml")};
                if (toNewFile) args.insert(args.begin() + 1, {"--output", h.path("NEW.OVL")});
                const RunResult r = h.run(args);
                if (fs.failures(op) == 0) break;  // past the last call
                SCOPED_TRACE("op " + std::to_string(static_cast<int>(op)) + " after " +
                             std::to_string(successes) + (toNewFile ? " --output" : ""));
                fs.clear();
                if (r.status == 0) continue;  // a failure the write worked around
                ++refused;
                EXPECT_EQ(r.status, 2);
                EXPECT_NE(r.err.find("Input/output error"), std::string::npos) << r.err;
                EXPECT_EQ(h.run({"dump", h.path("XW12.OVL")}).status, 0);
                const auto now = h.bytes("XW12.OVL");
                EXPECT_TRUE(now == original || (!toNewFile && now == patched));
                EXPECT_EQ(h.names(), kept);
            }
        }
    }
    EXPECT_GT(refused, 20);
}

}  // namespace
}  // namespace velkaro::cli
