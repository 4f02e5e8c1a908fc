/*
 * Checks the patches that switch laser power, projectiles and the mission timer in generated
 * overlays. A site is five bytes for laser power and four for each of the others, and is written
 * as 0x90 throughout when its option is on. Writing first checks that the file holds the sites,
 * then goes through them in a fixed order. Reading judges a site by its first byte, which is
 * enough to get the written flags back.
 */
#include "ovl/setting_patches.hpp"

#include <gtest/gtest.h>

#include "expected_layout.hpp"
#include "overlay_gen.hpp"
#include "platform/memory_byte_file.hpp"
#include "support/fault_file_system.hpp"
#include "support/temp_dir.hpp"

namespace velkaro::ovl {
namespace {

using platform::MemoryByteFile;
using platform::Status;
using Bytes = std::vector<std::uint8_t>;

// The result of the lookup is used unchecked, so r.code must be in the version table.
const GameVersion& versionOf(const expected::Release& r) { return *findGameVersion(r.code); }

Bytes slice(const Bytes& b, std::uint64_t at, std::size_t n) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
                 b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// The three sites don't share one rule. Laser power and projectiles count as off for a first byte
// of 0x80 and 0xFE and as on for the other values tried here; the timer counts as disabled for
// 0x90 and as running otherwise. So three zero bytes read as on, on, running, and near misses such
// as 0x81 or 0x91 go the same way.
TEST(ReadSettingPatches, LooksAtTheFirstByteOfEachSiteOnly) {
    const struct {
        Bytes laser;
        Bytes projectile;
        Bytes timer;
        SettingFlags flags;
    } cases[] = {
        // clang-format off
        {{0x80, 0xA8, 0x12, 0x01, 0x04}, {0xFE, 0x8F, 0x13, 0x01}, {0xFE, 0x0E, 0x00, 0x00}, {false, false, false}},
        {{0x90, 0x90, 0x90, 0x90, 0x90}, {0x90, 0x90, 0x90, 0x90}, {0x90, 0x90, 0x90, 0x90}, {true, true, true}},
        {{0x80, 0x90, 0x90, 0x90, 0x90}, {0xFE, 0x90, 0x90, 0x90}, {0x90, 0x0E, 0x87, 0xC3}, {false, false, true}},
        {{0x90, 0xA8, 0x12, 0x01, 0x04}, {0x90, 0x8F, 0x13, 0x01}, {0xFE, 0x90, 0x90, 0x90}, {true, true, false}},
        {{0x00}, {0x00}, {0x00}, {true, true, false}},
        {{0x81}, {0xFF}, {0x91}, {true, true, false}},
        {{0x7F}, {0xFD}, {0x8F}, {true, true, false}},
        {{0xFE}, {0x80}, {0xC3}, {true, true, false}},
        // clang-format on
    };
    for (const expected::Release& r : expected::kReleases) {
        for (const auto& c : cases) {
            gen::OverlaySpec spec = gen::defaultOverlaySpec(versionOf(r), 8);
            // Raw bytes go over the default sites; a one-byte entry changes the first byte and
            // leaves the rest as generated.
            spec.raw = {{r.laser, c.laser}, {r.projectile, c.projectile}, {r.timer, c.timer}};
            MemoryByteFile file(gen::makeOverlay(spec));
            Status why;
            std::optional<SettingFlags> flags = readSettingPatches(file, versionOf(r), &why);
            ASSERT_TRUE(flags) << why.message;
            // The cast to int prints the byte as a number; streamed as it is, it would appear as a
            // character.
            EXPECT_EQ(flags->unlimitedLaserPower, c.flags.unlimitedLaserPower)
                << r.code << " laser byte " << int(c.laser[0]);
            EXPECT_EQ(flags->unlimitedProjectiles, c.flags.unlimitedProjectiles)
                << r.code << " projectile byte " << int(c.projectile[0]);
            EXPECT_EQ(flags->missionTimerDisabled, c.flags.missionTimerDisabled)
                << r.code << " timer byte " << int(c.timer[0]);
        }
    }
}

TEST(WriteSettingPatches, WritesTheOnOrOffBytesOfEverySiteAndNothingElse) {
    const Bytes laserOff = {0x80, 0xA8, 0x12, 0x01, 0x04};
    const Bytes projectileOff = {0xFE, 0x8F, 0x13, 0x01};
    for (const expected::Release& r : expected::kReleases) {
        const Bytes timerRunning(r.timerBytes.begin(), r.timerBytes.end());
        for (int bits = 0; bits < 8; ++bits) {
            // Bit 0 is laser power, bit 1 projectiles, bit 2 the timer: 5 gives laser power
            // unlimited, projectiles limited, timer disabled.
            SettingFlags flags{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
            gen::OverlaySpec spec = gen::defaultOverlaySpec(versionOf(r), 12);
            // Start from the opposite state, so that every site byte is written.
            spec.settings = {!flags.unlimitedLaserPower, !flags.unlimitedProjectiles,
                             !flags.missionTimerDisabled};
            const Bytes before = gen::makeOverlay(spec);
            MemoryByteFile file(before);
            ASSERT_TRUE(writeSettingPatches(file, versionOf(r), flags));
            const Bytes& after = file.bytes();
            std::string context = std::string(r.code) + " flags " + std::to_string(bits);
            // Parentheses matter: Bytes(5, 0x90) is five copies of 0x90, while braces would make
            // the two bytes 5 and 0x90.
            EXPECT_EQ(slice(after, r.laser, 5),
                      flags.unlimitedLaserPower ? Bytes(5, 0x90) : laserOff)
                << context;
            EXPECT_EQ(slice(after, r.projectile, 4),
                      flags.unlimitedProjectiles ? Bytes(4, 0x90) : projectileOff)
                << context;
            EXPECT_EQ(slice(after, r.timer, 4),
                      flags.missionTimerDisabled ? Bytes(4, 0x90) : timerRunning)
                << context;
            std::vector<bool> owned = expected::ownedBySettings(r, before.size());
            ASSERT_EQ(after.size(), before.size());
            for (std::size_t at = 0; at < before.size(); ++at) {
                // ASSERT ends the test at the first stray byte; EXPECT could report thousands.
                if (!owned[at]) {
                    ASSERT_EQ(after[at], before[at]) << context << " byte " << at;
                }
            }
            EXPECT_EQ(readSettingPatches(file, versionOf(r)), flags) << context;
        }
    }
}

TEST(WriteSettingPatches, RunningTimerGetsTheOriginalBytesOfTheRelease) {
    const struct {
        const char* code;
        std::uint64_t offset;
        Bytes bytes;
    } cases[] = {
        {"1.0", 10549, {0xFE, 0x0E, 0x87, 0xC3}},
        {"1.1", 10533, {0xFE, 0x0E, 0xB7, 0xC4}},
        {"1.1a", 10533, {0xFE, 0x0E, 0xB7, 0xC4}},
        {"1.2", 10723, {0xFE, 0x0E, 0xC7, 0xC5}},
    };
    // The values are spelled out in place of the shared expectations, so an error in that list
    // can't hide the same error in the version table.
    for (const auto& c : cases) {
        const GameVersion& v = *findGameVersion(c.code);
        gen::OverlaySpec spec = gen::defaultOverlaySpec(v, 1);
        // Starts disabled, so the site holds 0x90 four times and the original bytes can't be
        // recovered from the file; they have to come from the version entry.
        spec.settings.missionTimerDisabled = true;
        MemoryByteFile file(gen::makeOverlay(spec));
        ASSERT_TRUE(writeSettingPatches(file, v, SettingFlags{}));
        EXPECT_EQ(slice(file.bytes(), c.offset, 4), c.bytes) << c.code;
    }
}

TEST(WriteSettingPatches, WritesLaserThenProjectileThenTimer) {
    testsupport::TempDir dir;
    const expected::Release& r = expected::kReleases[3];
    gen::OverlaySpec spec = gen::defaultOverlaySpec(versionOf(r), 3);
    const Bytes before = gen::makeOverlay(spec);
    const SettingFlags allOn{true, true, true};
    for (int passes = 0; passes < 3; ++passes) {
        testsupport::writeTestFile(dir.file("XW.OVL"), before);
        testsupport::FaultFileSystem faults(platform::realFileSystem());
        auto file = faults.open(dir.file("XW.OVL"), platform::OpenMode::ReadWrite);
        ASSERT_TRUE(file);
        // Lets the given number of writes through and fails the next one. With one write per site,
        // 0 changes nothing, 1 leaves laser power patched and 2 also projectiles; the timer, third
        // in line, stays as it was. Sites already written are not rolled back.
        faults.failAfter(testsupport::Op::Write, passes, "No space left on device");
        EXPECT_EQ(writeSettingPatches(*file, versionOf(r), allOn).message,
                  "No space left on device");
        file.reset();
        Bytes after = testsupport::readFileBytes(dir.file("XW.OVL"));
        EXPECT_EQ(after[r.laser] == 0x90, passes >= 1) << passes;
        EXPECT_EQ(after[r.projectile] == 0x90, passes >= 2) << passes;
        EXPECT_NE(after[r.timer], 0x90) << passes;
    }
}

TEST(SettingPatches, AFileWithoutTheSitesIsAnErrorAndStaysUntouched) {
    const expected::Release& r = expected::kReleases[3];
    gen::OverlaySpec spec = gen::defaultOverlaySpec(versionOf(r), 3);
    spec.size = r.projectile + 2;  // laser site whole, projectile site cut
    const Bytes before = gen::makeOverlay(spec);
    MemoryByteFile file(before);
    Status why;
    EXPECT_FALSE(readSettingPatches(file, versionOf(r), &why));
    EXPECT_FALSE(why.ok);
    // The laser site would fit, yet it must not be written: the sites are checked before the first
    // write, or the file would end up half patched.
    Status status = writeSettingPatches(file, versionOf(r), {true, true, true});
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(file.bytes(), before);
}

}  // namespace
}  // namespace velkaro::ovl
