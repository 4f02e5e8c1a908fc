// A transfer's ends and the settings as values of the open file.
#include <gtest/gtest.h>

#include "edit/craft_transfer.hpp"
#include "edit/edit_fixture.hpp"
#include "edit/settings.hpp"

namespace velkaro::edit {
namespace {

// Checks how a transfer picks its two ends, how the copy then uses them, and how settings are
// stored. transferEnds turns a craft index, a user slot number counted from 1 and a direction into
// source and target indexes, or into nothing when they do not fit the release. transferCraft takes
// such a pair and changes the tables, so the ends have to be worked out first.
TEST(CraftTransfer, UserSlotsFollowTheReleasesStandardCraft) {
    for (const char* release : {"1.0", "1.2"}) {
        OpenFile file = testing::openFile(release);
        const int standard = file.version->standardShipCount;
        const auto toUser = transferEnds(file, 2, 1, true);
        ASSERT_TRUE(toUser) << release;
        EXPECT_EQ(toUser->source, 2);
        EXPECT_EQ(toUser->target, standard);
        const auto back = transferEnds(file, 0, 5, false);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->source, standard + 4);
        EXPECT_EQ(back->target, 0);
        // The index equal to the standard count is already the first user slot, so it is one past
        // the last index accepted here.
        EXPECT_FALSE(transferEnds(file, standard, 1, true)) << "not a standard craft";
        EXPECT_FALSE(transferEnds(file, -1, 1, true));
        EXPECT_FALSE(transferEnds(file, 0, 0, true));
    }
    // Without a version there is no standard count to place the user slots by.
    EXPECT_FALSE(transferEnds(OpenFile{}, 0, 1, true));
}

TEST(CraftTransfer, CopiesTheRecordAndItsRacksOnly) {
    OpenFile file = testing::openFile();
    // The fixture's craft start out equal, so these two values are what make the comparisons after
    // the copy mean something.
    file.ships[1].hull = 123;
    file.racks[1][3].x = -7;
    const auto ends = transferEnds(file, 1, 2, true);
    ASSERT_TRUE(ends);
    transferCraft(file, *ends);
    EXPECT_EQ(file.ships[static_cast<std::size_t>(ends->target)], file.ships[1]);
    EXPECT_EQ(file.racks[static_cast<std::size_t>(ends->target)], file.racks[1]);
    EXPECT_EQ(file.ships[0].hull, 0);
}

TEST(Settings, TheTimerSettingIsOnWhenTheTimerRuns) {
    OpenFile file = testing::openFile();
    // The timer is stored inverted: turning it off sets the disabled flag. The two settings below
    // are stored as given.
    setSetting(file, Setting::MissionTimer, false);
    EXPECT_TRUE(file.settings.missionTimerDisabled);
    EXPECT_FALSE(settingOn(file, Setting::MissionTimer));
    setSetting(file, Setting::LaserPower, true);
    setSetting(file, Setting::Projectiles, true);
    EXPECT_TRUE(file.settings.unlimitedLaserPower);
    EXPECT_TRUE(file.settings.unlimitedProjectiles);
    EXPECT_TRUE(settingOn(file, Setting::Projectiles));
}

}  // namespace
}  // namespace velkaro::edit
