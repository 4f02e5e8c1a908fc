// The rack store as values: coordinates limited to their 16-bit field,
// projectile counts above 255 as 255, and the craft it stores into.
#include <gtest/gtest.h>

#include "edit/edit_fixture.hpp"
#include "edit/rack_store.hpp"

namespace velkaro::edit {
namespace {

// Stores typed rack texts into rack values and checks the limits, the craft chosen and the
// stepping by key. Storing and stepping share the same limits, so a step from an oversized text
// begins at the value a store would give.
TEST(RackStore, LimitsEachFieldAsItsStoreDoes) {
    struct Case {
        const char* text;
        std::int16_t coordinate, count;
    };
    // Counts are cut at 255 from above but not at 0 from below: 40000 becomes 255, while -40000
    // becomes -32768 like a coordinate.
    const Case cases[] = {
        {"12", 12, 12},         {"-40000", -32768, -32768}, {"40000", 32767, 255},
        {"256", 256, 255},      {"2.5", 2, 2},              {" 7 racks", 7, 7},
        {"", 0, 0},             {"1e40", 32767, 255},
    };
    for (const Case& c : cases) {
        ovl::ShipRacks racks{};
        ShipRackTexts texts;
        texts[4] = {c.text, "0", "0", c.text};
        storeRacks(racks, texts);
        EXPECT_EQ(racks[4].x, c.coordinate) << c.text;
        EXPECT_EQ(racks[4].projectileCount, c.count) << c.text;
    }
}

TEST(RackStore, CoordinatesAloneLeaveTheCounts) {
    ovl::ShipRacks racks{};
    racks[0].projectileCount = 9;
    ShipRackTexts texts = rackTexts(racks);
    texts[0].z = "-5";
    // A changed count is offered too, so that leaving it out is really tested.
    texts[0].projectiles = "3";
    storeCoordinates(racks, texts);
    EXPECT_EQ(racks[0].z, -5);
    EXPECT_EQ(racks[0].projectileCount, 9);
}

TEST(RackStore, StoresIntoTheCraftItNamesWhileTheTableHoldsIt) {
    OpenFile file = testing::openFile();
    EXPECT_EQ(racksOf(file, 3), &file.racks[3]);
    EXPECT_EQ(racksOf(file, static_cast<int>(file.racks.size())), nullptr);
    OpenFile none;
    EXPECT_EQ(racksOf(none, 0), nullptr);
}

TEST(RackStore, SteppingBeyondSinglePrecisionStartsWhereTheStoreWouldPutIt) {
    // The text is first limited to 32767, then stepped down by one. With a lower bound of 0 the
    // upper limit is 255, which gives 254.
    EXPECT_EQ(stepRackText("1e40", text::keycode::Down, 0, -kRackStepMax), "32766");
    EXPECT_EQ(stepRackText("1e40", text::keycode::Down, 0, 0), "254");
    EXPECT_EQ(stepRackText("-1e40", text::keycode::Up, 0, -kRackStepMax), "-32767");
}

}  // namespace
}  // namespace velkaro::edit
