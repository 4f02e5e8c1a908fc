/*
 * Checks the names that go with craft indexes and weapon codes. A release's craft list is its
 * standard craft followed by five user slots, so the same index can mean different craft in
 * different releases. Indexes outside the list give an empty name, while unlisted weapon codes
 * give "Unknown".
 */
#include "ovl/craft_names.hpp"

#include <gtest/gtest.h>

#include "ovl/weapon_types.hpp"

namespace velkaro::ovl {
namespace {

// These 17 names take indexes 0 to 16 in each release tested.
const std::vector<std::string> kOriginalCraft = {
    "X-Wing",         "Y-Wing",       "A-Wing",    "TIE Fighter", "TIE Interceptor",
    "TIE Bomber",     "Gunboat",      "Transport", "Shuttle",     "Tug",
    "Container",      "Freighter",    "Cruiser",   "Frigate",     "Corvette",
    "Star Destroyer", "Advanced TIE",
};
const std::vector<std::string> kUserSlots = {"User Def #1", "User Def #2", "User Def #3",
                                             "User Def #4", "User Def #5"};

TEST(CraftNames, ListFollowsTheFileOrderOfEachRelease) {
    for (const char* code : {"1.0", "1.1", "1.1a", "1.2"}) {
        const GameVersion& v = *findGameVersion(code);
        std::vector<std::string> expected = kOriginalCraft;
        // B-Wing goes in before the user slots and takes index 17, which moves "User Def #1" from
        // 17 to 18.
        if (std::string(code) == "1.2") expected.push_back("B-Wing");
        expected.insert(expected.end(), kUserSlots.begin(), kUserSlots.end());
        EXPECT_EQ(craftListNames(v), expected) << code;
        EXPECT_EQ(craftName(v, -1), "");
        EXPECT_EQ(craftName(v, v.shipCount), "");
        // Tests both edges of the user range: it starts at standardShipCount and ends just before
        // shipCount.
        EXPECT_FALSE(isUserCraft(v, v.standardShipCount - 1));
        EXPECT_TRUE(isUserCraft(v, v.standardShipCount));
        EXPECT_TRUE(isUserCraft(v, v.shipCount - 1));
        EXPECT_FALSE(isUserCraft(v, v.shipCount));
    }
    EXPECT_EQ(craftName(*findGameVersion("1.2"), 17), "B-Wing");
    EXPECT_EQ(craftName(*findGameVersion("1.2"), 18), "User Def #1");
    EXPECT_EQ(craftName(*findGameVersion("1.0"), 17), "User Def #1");
}

// The codes have gaps, so 0x13 and 0x17 are tried along with values outside the range.
TEST(WeaponTypeName, NamesTheFiveCodesAndCallsTheRestUnknown) {
    const struct {
        std::uint8_t code;
        const char* text;
    } cases[] = {
        {0x12, "R Lasers"}, {0x14, "I Lasers"}, {0x16, "Ion Cannons"}, {0x18, "Torpedos"},
        {0x19, "Missiles"}, {0x00, "Unknown"},  {0x13, "Unknown"},     {0x17, "Unknown"},
        {0x1A, "Unknown"},  {0xFF, "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(weaponTypeName(c.code), c.text) << int(c.code);
    }
}

}  // namespace
}  // namespace velkaro::ovl
