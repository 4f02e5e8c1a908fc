/*
 * Tests the generators that supply overlays, pilot files and the demo folder. An overlay spec is
 * filled with defaults, changed in places and turned into bytes, which are then read back with
 * readShip, readSettingPatches and detectGameVersion, so generator and readers must agree on the
 * layout. Filler bytes come from the seed in the spec, which lets two files be compared byte for
 * byte. Pilot files and files written to disk are compared with literal bytes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "demo_folder.hpp"
#include "expected_layout.hpp"
#include "file_bytes.hpp"
#include "overlay_gen.hpp"
#include "ovl/setting_patches.hpp"
#include "ovl/ship_io.hpp"
#include "pilot_gen.hpp"
#include "platform/memory_byte_file.hpp"
#include "support/temp_dir.hpp"

namespace velkaro::gen {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ovl::findGameVersion;

TEST(MakeOverlay, SameSpecSameBytesAndTheSeedMatters) {
    const ovl::GameVersion& v = *findGameVersion("1.1");
    EXPECT_EQ(makeOverlay(defaultOverlaySpec(v, 5)), makeOverlay(defaultOverlaySpec(v, 5)));
    EXPECT_NE(makeOverlay(defaultOverlaySpec(v, 5)), makeOverlay(defaultOverlaySpec(v, 6)));
}

TEST(MakeOverlay, DefaultFileHoldsTagTableAndShippedSettings) {
    for (const ovl::expected::Release& r : ovl::expected::kReleases) {
        const ovl::GameVersion& v = *findGameVersion(r.code);
        Bytes bytes = makeOverlay(defaultOverlaySpec(v, 1));
        EXPECT_EQ(bytes.size(), r.tableEnd + 4096) << r.code;
        std::string tag(r.tag);
        EXPECT_EQ(
            std::string(bytes.begin() + static_cast<std::ptrdiff_t>(r.tagOffset),
                        bytes.begin() + static_cast<std::ptrdiff_t>(r.tagOffset + tag.size())),
            tag);
        platform::MemoryByteFile file(bytes);
        EXPECT_EQ(ovl::readSettingPatches(file, v), ovl::SettingFlags{}) << r.code;
        // readSettingPatches judges a site by its first byte, so the four timer bytes, which
        // differ between releases, are compared in full here.
        EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(r.timer),
                        bytes.begin() + static_cast<std::ptrdiff_t>(r.timer + 4)),
                  Bytes(r.timerBytes.begin(), r.timerBytes.end()));

        std::optional<ovl::ShipData> xwing = ovl::readShip(file, v, 0);
        ASSERT_TRUE(xwing);
        EXPECT_EQ(xwing->record.shortName.str(), "XW ");
        // The explicit length keeps the zero bytes: 18 characters and 6 zeros fill the 24-byte
        // field. Without it the string would end at the first zero.
        EXPECT_EQ(xwing->record.longName.str(), std::string("X-Wing Starfighter\0\0\0\0\0\0", 24));
        EXPECT_EQ(xwing->record.cockpitFileName.str(), "XWCP ");
        std::optional<ovl::ShipData> last = ovl::readShip(file, v, v.shipCount - 1);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->record.shortName.str(), "U5 ");
        // Index 17 is the last standard craft where there are 18 of them; the table goes on for
        // five more.
        if (v.standardShipCount == 18) {
            EXPECT_EQ(ovl::readShip(file, v, 17)->record.shortName.str(), "BW ");
        }
    }
}

TEST(MakeOverlay, NoOtherReleasesTagAppears) {
    for (const ovl::GameVersion& v : ovl::kGameVersions) {
        // Random filler could by chance spell another tag at its offset, and detection takes the
        // first match in a fixed order, so a stray V1.0 would hide a real V1.2. Twenty seeds per
        // version look for that.
        for (std::uint32_t seed = 0; seed < 20; ++seed) {
            platform::MemoryByteFile file(makeOverlay(defaultOverlaySpec(v, seed)));
            const ovl::GameVersion* found = ovl::detectGameVersion(file);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->versionCode, v.versionCode);
        }
    }
}

TEST(MakeOverlay, ChosenSettingsRecordsAndRawBytesLandInTheFile) {
    const ovl::GameVersion& v = *findGameVersion("1.2");
    OverlaySpec spec = defaultOverlaySpec(v, 3);
    spec.settings = {true, false, true};
    spec.ships[4].hull = 1234;
    spec.racks[4][11].projectileCount = 9;
    // The second entry starts on the last byte of the file: 7 lands there and 8 falls outside. An
    // unset size means the table end plus kBytesAfterTable, hence the value_or.
    spec.raw = {{100, {1, 2, 3}},
                {spec.size.value_or(ovl::ovlTableEnd(v) + kBytesAfterTable) - 1, {7, 8}}};
    Bytes bytes = makeOverlay(spec);
    platform::MemoryByteFile file(bytes);
    EXPECT_EQ(ovl::readSettingPatches(file, v), (ovl::SettingFlags{true, false, true}));
    std::optional<ovl::ShipData> ship = ovl::readShip(file, v, 4);
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->record, spec.ships[4]);
    EXPECT_EQ(ship->racks, spec.racks[4]);
    EXPECT_EQ(Bytes(bytes.begin() + 100, bytes.begin() + 103), (Bytes{1, 2, 3}));
    EXPECT_EQ(bytes.back(), 7);  // the byte past the end is dropped
    EXPECT_EQ(bytes.size(), ovl::ovlTableEnd(v) + kBytesAfterTable);
}

TEST(MakeOverlay, CraftWithoutAChosenRecordKeepRandomBytes) {
    const ovl::GameVersion& v = *findGameVersion("1.0");
    OverlaySpec full = defaultOverlaySpec(v, 4);
    OverlaySpec partial = full;
    // Craft 0 keeps record and racks in both specs, craft 1 loses its racks in the partial one and
    // craft 2 loses both. What is missing keeps filler, so the comparisons below turn from equal
    // to unequal at exactly those parts.
    partial.ships.resize(2);
    partial.racks.resize(1);
    Bytes a = makeOverlay(full);
    Bytes b = makeOverlay(partial);
    platform::MemoryByteFile fa(a);
    platform::MemoryByteFile fb(b);
    EXPECT_EQ(ovl::readShip(fa, v, 0), ovl::readShip(fb, v, 0));
    EXPECT_EQ(ovl::readShip(fa, v, 1)->record, ovl::readShip(fb, v, 1)->record);
    EXPECT_NE(ovl::readShip(fa, v, 1)->racks, ovl::readShip(fb, v, 1)->racks);
    EXPECT_NE(ovl::readShip(fa, v, 2)->record, ovl::readShip(fb, v, 2)->record);
}

TEST(MakeOverlay, AShortFileIsAPrefixOfTheFullOne) {
    const ovl::GameVersion& v = *findGameVersion("1.1a");
    OverlaySpec spec = defaultOverlaySpec(v, 2);
    Bytes full = makeOverlay(spec);
    // 171016 lies two bytes into the V1.1a tag at 171014, so tag text is cut as well. The sizes
    // stay below the full length, as std::equal reads that many bytes from full.
    for (std::uint64_t size : {std::uint64_t{0}, std::uint64_t{171016}, ovl::ovlTableEnd(v) - 1}) {
        spec.size = size;
        Bytes cut = makeOverlay(spec);
        ASSERT_EQ(cut.size(), size);
        EXPECT_TRUE(std::equal(cut.begin(), cut.end(), full.begin())) << size;
    }
    spec.size = ovl::ovlTableEnd(v) + 100000;
    Bytes longer = makeOverlay(spec);
    EXPECT_EQ(longer.size(), ovl::ovlTableEnd(v) + 100000);
    // Compared up to the table end; what follows the table is left open when the size grows.
    EXPECT_TRUE(std::equal(full.begin(),
                           full.begin() + static_cast<std::ptrdiff_t>(ovl::ovlTableEnd(v)),
                           longer.begin()));
}

TEST(MakeOverlay, WithoutTagTheFileIsNotRecognised) {
    for (const ovl::GameVersion& v : ovl::kGameVersions) {
        OverlaySpec spec = defaultOverlaySpec(v, 1);
        // Goes further than leaving out the text: filler must not form the tag of another release
        // either. The detection tests build on this.
        spec.writeTag = false;
        platform::MemoryByteFile file(makeOverlay(spec));
        EXPECT_EQ(ovl::detectGameVersion(file), nullptr) << v.versionCode;
    }
}

TEST(MakePilot, PutsTheFiveValuesAtOffsetsOneToNine) {
    PilotSpec spec;
    spec.killed = 1;
    spec.captured = 7;
    spec.rank = 5;
    spec.score = -2;
    spec.rating = 49535;
    Bytes bytes = makePilot(spec);
    ASSERT_EQ(bytes.size(), 256u);
    // The score of -2 takes four bytes from offset 4: FE FF FF FF. The rating 49535 is 0xC17F,
    // stored low byte first as 7F C1 at offsets 8 and 9.
    EXPECT_EQ(Bytes(bytes.begin() + 1, bytes.begin() + 10),
              (Bytes{0x01, 0x07, 0x05, 0xFE, 0xFF, 0xFF, 0xFF, 0x7F, 0xC1}));
    EXPECT_EQ(makePilot(spec), bytes);
    spec.seed = 2;
    Bytes other = makePilot(spec);
    EXPECT_EQ(Bytes(other.begin() + 1, other.begin() + 10),
              Bytes(bytes.begin() + 1, bytes.begin() + 10));
    EXPECT_NE(other, bytes);
    spec.size = 12;
    EXPECT_EQ(makePilot(spec).size(), 12u);
    // The seed is still 2, so the cut file is compared with other, not with bytes. It ends one
    // byte into the score.
    spec.size = 5;
    EXPECT_EQ(makePilot(spec), Bytes(other.begin(), other.begin() + 5));
}

TEST(WriteFileBytes, ReplacesOrKeepsAnExistingFile) {
    testsupport::TempDir dir;
    const std::string path = dir.file("A.PLT");
    ASSERT_TRUE(writeFileBytes(path, Bytes{1, 2, 3}));
    EXPECT_EQ(testsupport::readFileBytes(path), (Bytes{1, 2, 3}));
    // One byte over three: leftovers of the longer content would show that the file was not cut to
    // its new length.
    ASSERT_TRUE(writeFileBytes(path, Bytes{4}));
    EXPECT_EQ(testsupport::readFileBytes(path), Bytes{4});
    EXPECT_FALSE(writeFileBytes(path, Bytes{5, 6}, IfExists::Keep).ok);
    EXPECT_EQ(testsupport::readFileBytes(path), Bytes{4});
    EXPECT_FALSE(writeFileBytes(dir.file("missing/A.PLT"), Bytes{1}).ok);
}

TEST(MakeDemoFolder, CreatesEachFileOnceAndLeavesExistingOnesAlone) {
    testsupport::TempDir dir;
    const std::string demo = dir.file("demo");
    ASSERT_TRUE(makeDemoFolder(demo));
    std::optional<std::vector<platform::DirEntry>> entries = platform::realFileSystem().list(demo);
    ASSERT_TRUE(entries);
    std::vector<std::string> names;
    for (const platform::DirEntry& e : *entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"BIGGS.PLT", "LUKE.PLT", "WEDGE.PLT", "XW10.OVL",
                                               "XW11.OVL", "XW11A.OVL", "XW12.OVL"}));
    const struct {
        const char* name;
        const char* code;
    } overlays[] = {
        {"XW10.OVL", "1.0"}, {"XW11.OVL", "1.1"}, {"XW11A.OVL", "1.1a"}, {"XW12.OVL", "1.2"}};
    for (const auto& o : overlays) {
        platform::MemoryByteFile file(testsupport::readFileBytes(demo + "/" + o.name));
        const ovl::GameVersion* found = ovl::detectGameVersion(file);
        ASSERT_NE(found, nullptr) << o.name;
        EXPECT_EQ(found->versionCode, o.code);
        EXPECT_TRUE(ovl::checkOverlaySize(file, *found).ok);
    }
    EXPECT_EQ(testsupport::readFileBytes(demo + "/LUKE.PLT").size(), 256u);

    // Four bytes that are no overlay, so a rewrite by the second run would be noticed.
    testsupport::writeTestFile(demo + "/XW10.OVL", Bytes{'k', 'e', 'e', 'p'});
    ASSERT_EQ(::unlink((demo + "/LUKE.PLT").c_str()), 0);
    std::vector<DemoFile> report;
    ASSERT_TRUE(makeDemoFolder(demo, &report));
    EXPECT_EQ(testsupport::readFileBytes(demo + "/XW10.OVL"), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(testsupport::readFileBytes(demo + "/LUKE.PLT").size(), 256u);
    // The report lists the files that were kept too, seven in total, with created set for the one
    // that was missing.
    ASSERT_EQ(report.size(), 7u);
    for (const DemoFile& f : report) {
        EXPECT_EQ(f.created, f.name == "LUKE.PLT") << f.name;
    }
}

}  // namespace
}  // namespace velkaro::gen
