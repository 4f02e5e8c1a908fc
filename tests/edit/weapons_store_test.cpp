// The weapons store as values: which entries it refuses with which message,
// and what it has stored by then.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/edit_fixture.hpp"
#include "edit/weapons_store.hpp"
#include "ovl/weapon_types.hpp"

namespace velkaro::edit {
namespace {

// Feeds weapon entries to the store and checks the message, the decision to close and what the
// ship record holds afterwards. An entry has four energy slots followed by two projectile slots,
// and slots not given stay empty. The store writes the types first, then checks the rack order,
// then writes racks and link mode, and last checks the projectile limit. How much has been stored
// when a message appears therefore depends on which check raised it.
WeaponsEntry entry(std::vector<WeaponSlotTexts> slots, std::uint8_t linkMode = 0) {
    WeaponsEntry e;
    for (std::size_t i = 0; i < slots.size(); ++i) e.slots[i] = slots[i];
    e.linkMode = linkMode;
    return e;
}

const WeaponSlotTexts kNone{"", "", ""};

TEST(WeaponsStore, ChecksInOrderWithTheirMessages) {
    struct Case {
        const char* what;
        WeaponsEntry in;
        bool closes;
        std::string text;  // empty: no message
        std::string title;
    };
    // Ranges include both ends: racks 2 to 3 are two and pass, while 2 to 4 are three and exceed
    // the projectile limit. Slot numbers in the messages start at 1 within each kind, so index 5
    // is Projectile Weapon 2.
    const std::vector<Case> cases = {
        {"valid", entry({{"R Lasers", " 0", " 1"}, kNone, kNone, kNone, {"Torpedos", " 2", " 3"}}, 2),
         true, "", ""},
        {"energy start after end", entry({{"R Lasers", " 5", " 1"}}), false,
         "Starting position for Energy Weapon 1\rmust be same or before Ending Position",
         "Invalid Rack Assignment"},
        {"second projectile start after end",
         entry({kNone, kNone, kNone, kNone, kNone, {"Missiles", "4", "3"}}), false,
         "Starting position for Projectile Weapon 2\rmust be same or before Ending Position",
         "Invalid Rack Assignment"},
        {"projectile over three racks",
         entry({kNone, kNone, kNone, kNone, {"Torpedos", " 2", " 4"}}), false,
         "Each projectile weapon is limited to\r2 consectutive racks in selected range",
         "Projectile Rack Limitation"},
        {"energy over many racks is fine", entry({{"Ion Cannons", " 0", " 11"}}), true, "", ""},
        {"the order check comes first",
         entry({{"R Lasers", "3", "2"}, kNone, kNone, kNone, {"Torpedos", "0", "9"}}), false,
         "Starting position for Energy Weapon 1\rmust be same or before Ending Position",
         "Invalid Rack Assignment"},
    };
    for (const Case& c : cases) {
        // Each case gets a new file, since even a refused entry leaves its types behind.
        OpenFile file = testing::openFile();
        const WeaponsStore s = storeWeapons(file, 1, c.in);
        EXPECT_EQ(s.close, c.closes) << c.what;
        EXPECT_EQ(s.problem ? s.problem->text : "", c.text) << c.what;
        EXPECT_EQ(s.problem ? s.problem->title : "", c.title) << c.what;
    }
}

TEST(WeaponsStore, TypesAreStoredEvenWhenTheOrderCheckStopsTheRacks) {
    OpenFile file = testing::openFile();
    ovl::ShipRecord& r = file.ships[2];
    // Values the entry does not contain, so a store that went past the check would show.
    r.energyWeaponStartRack[0] = 7;
    r.laserLinkMode = 4;
    // The error is in the first energy slot, yet the projectile type further on must be stored
    // too: the types of both kinds go in before any order is checked.
    storeWeapons(file, 2, entry({{"I Lasers", "5", "1"}, kNone, kNone, kNone, {"Missiles", "", ""}}, 1));
    EXPECT_NE(r.energyWeaponType[0], 0);
    EXPECT_NE(r.projectileWeaponType[0], 0);
    EXPECT_EQ(r.energyWeaponStartRack[0], 7) << "racks not stored";
    EXPECT_EQ(r.laserLinkMode, 4) << "link mode not stored";
}

TEST(WeaponsStore, OverTheProjectileLimitEverythingIsStoredThenReported) {
    OpenFile file = testing::openFile();
    ovl::ShipRecord& r = file.ships[0];
    // Storing a link mode also clears this second byte, so it starts at something other than 0.
    r.laserLinkModeByte2 = 9;
    const WeaponsStore s =
        storeWeapons(file, 0, entry({{"R Lasers", "300", "300"}, kNone, kNone, kNone,
                                     {"Torpedos", " 1", " 5"}}, 2));
    // This message comes after the store, so the racks it complains about, 1 to 5, are already in
    // the record.
    ASSERT_TRUE(s.problem);
    EXPECT_EQ(r.projectileWeaponStartRack[0], 1);
    EXPECT_EQ(r.projectileWeaponEndRack[0], 5);
    EXPECT_EQ(r.energyWeaponStartRack[0], 255) << "limited to a byte";
    EXPECT_EQ(r.laserLinkMode, 2);
    EXPECT_EQ(r.laserLinkModeByte2, 0);
}

TEST(WeaponsStore, EmptyRackTextsLeaveTheBytesAndNoLinkModeLeavesTheMode) {
    OpenFile file = testing::openFile();
    ovl::ShipRecord& r = file.ships[0];
    r.energyWeaponStartRack[1] = 3;
    r.energyWeaponEndRack[1] = 4;
    r.laserLinkMode = 7;
    r.laserLinkModeByte2 = 1;
    // An entry without texts has link mode 0, which here means that no mode was chosen and not
    // that 0 is to be stored.
    EXPECT_TRUE(storeWeapons(file, 0, entry({})).close);
    EXPECT_EQ(r.energyWeaponStartRack[1], 3);
    EXPECT_EQ(r.energyWeaponEndRack[1], 4);
    EXPECT_EQ(r.energyWeaponType[1], 0) << "an empty type is code 0";
    EXPECT_EQ(r.laserLinkMode, 7);
    EXPECT_EQ(r.laserLinkModeByte2, 1);
}

TEST(WeaponsStore, ACraftTheTableNoLongerHoldsTakesNothingAndCloses) {
    OpenFile file = testing::openFile();
    const ovl::ShipTable before = file.ships;
    // The index equals the table's size, one past its last craft. The entry's racks are in the
    // wrong order on purpose: no message appears, so the craft is looked for before the entry is
    // checked.
    const WeaponsStore s = storeWeapons(file, static_cast<int>(file.ships.size()),
                                        entry({{"R Lasers", "5", "1"}}));
    EXPECT_TRUE(s.close);
    EXPECT_FALSE(s.problem);
    EXPECT_EQ(file.ships, before);
    // An open file without any craft behaves the same, even for index 0.
    OpenFile none;
    EXPECT_TRUE(storeWeapons(none, 0, entry({})).close);
}

TEST(WeaponsStore, ShownSlotsAreTheOccupiedOnesWithProjectileNames) {
    ovl::ShipRecord r;
    r.energyWeaponType[2] = ovl::kRedLasers;
    r.energyWeaponStartRack[2] = 4;
    r.energyWeaponEndRack[2] = 5;
    // The same code as in the energy slot above. Its name depends on the kind of slot, so the two
    // must come out differently.
    r.projectileWeaponType[1] = ovl::kRedLasers;
    const auto shown = shownSlots(r);
    // A slot without a type is returned empty, not as a slot with blank texts. Index 4 is the
    // first projectile slot, which is unused here.
    for (int i : {0, 1, 3, 4}) EXPECT_FALSE(shown[static_cast<std::size_t>(i)]) << i;
    ASSERT_TRUE(shown[2]);
    ASSERT_TRUE(shown[5]);
    EXPECT_EQ(shown[2]->start, 4);
    EXPECT_EQ(shown[2]->end, 5);
    EXPECT_EQ(shown[2]->type, "R Lasers");
    EXPECT_EQ(shown[5]->type, "R Tracers") << "a laser code in a projectile slot";
}

}  // namespace
}  // namespace velkaro::edit
