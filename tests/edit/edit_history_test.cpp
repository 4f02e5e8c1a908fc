// The history of the open file's changes: which operations are steps, on
// which craft, and what undo and redo put back.
#include "edit/edit_history.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edit/craft_fields.hpp"
#include "edit/craft_transfer.hpp"
#include "edit/rack_store.hpp"
#include "edit/settings.hpp"
#include "edit/weapons_store.hpp"
#include "edit_fixture.hpp"

namespace velkaro::edit {
namespace {

// Runs each editing operation on a fresh open file and follows it through undo and redo. An
// operation records a step with its craft when it changes the tables, and undo and redo then move
// through those steps, changing the tables and the current craft. Table comparisons cover ships,
// racks and settings but leave out the current craft and the history itself, since those differ
// between two states whose data is the same.
bool sameTables(const OpenFile& a, const OpenFile& b) {
    return a.ships == b.ships && a.racks == b.racks && a.settings == b.settings;
}

// Starts from the current craft's own texts and replaces the hull alone, so typing the value
// already stored gives a store without any change.
StoredTexts hullTyped(const OpenFile& file, const std::string& hull) {
    CraftTexts t = craftTexts(file.ships.at(static_cast<std::size_t>(file.currentShipIndex)));
    t["hull"] = hull;
    return storeRule(t);
}

struct Case {
    const char* what;
    std::function<void(OpenFile&)> change;
    int steps;  // 0 when the tables stay as they were
    int craft;  // of the step
};

TEST(EditHistory, EachOperationIsOneStepOnItsCraftUnlessItChangesNothing) {
    ShipRackTexts racks = rackTexts(ovl::ShipRacks{});
    racks[3].x = "77";
    ShipRackTexts farRacks = racks;
    farRacks[5].projectiles = "900";
    WeaponsEntry badOrder;
    // Start 5 is after end 2, so the check stops the entry, but the new type has changed the table
    // by then and still needs its step.
    badOrder.slots[0] = {"R Lasers", "5", "2"};  // the type is stored, the racks are not
    const std::vector<Case> cases = {
        {"the fields stored", [](OpenFile& f) { storeIntoCurrent(f, hullTyped(f, "700")); }, 1, 4},
        {"the fields stored as they were",
         [](OpenFile& f) { storeIntoCurrent(f, hullTyped(f, "0")); }, 0, 0},
        {"a setting", [](OpenFile& f) { setSetting(f, Setting::LaserPower, true); }, 1, 4},
        {"a setting as it was", [](OpenFile& f) { setSetting(f, Setting::MissionTimer, true); }, 0,
         0},
        {"a weapons OK stopped by its check", [&](OpenFile& f) { storeWeapons(f, 6, badOrder); }, 1,
         6},
        {"a rack OK", [&](OpenFile& f) { storeShipRacks(f, 7, farRacks); }, 1, 7},
        {"a rack Display stores the coordinates only",
         [&](OpenFile& f) { storeShipCoordinates(f, 7, farRacks); }, 1, 7},
        {"racks of a craft the table does not hold",
         [&](OpenFile& f) { EXPECT_FALSE(storeShipRacks(f, 99, racks)); }, 0, 0},
        {"a transfer, on its target",
         [](OpenFile& f) {
             // Craft 2 has to differ from craft 19, or the transfer would change nothing. The
             // history is emptied afterwards so that the count covers the transfer alone.
             f.ships[2].hull = 5;
             f.history = {};
             transferCraft(f, {2, 19});
         },
         1, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenFile file = testing::openFile();
        file.currentShipIndex = 4;
        c.change(file);
        const OpenFile after = file;
        ASSERT_EQ(static_cast<int>(file.history.steps.size()), c.steps);
        if (c.steps == 0) continue;
        EXPECT_EQ(file.history.steps[0].craft, c.craft);
        // Moves away from the step's craft, so the check after the undo shows that undo itself
        // brings it back.
        file.currentShipIndex = 0;
        ASSERT_TRUE(undoStep(file));
        EXPECT_EQ(file.currentShipIndex, c.craft);
        EXPECT_FALSE(undoStep(file));
        // Guards against an undo that reports success but leaves the tables alone; the redo check
        // would pass in that case too.
        EXPECT_FALSE(sameTables(file, after));
        ASSERT_TRUE(redoStep(file));
        EXPECT_TRUE(sameTables(file, after));
        EXPECT_FALSE(redoStep(file));
    }
}

TEST(EditHistory, ANewStepAfterAnUndoDropsTheStepsUndone) {
    OpenFile file = testing::openFile();
    const OpenFile loaded = file;
    setSetting(file, Setting::LaserPower, true);
    setSetting(file, Setting::Projectiles, true);
    setSetting(file, Setting::MissionTimer, false);
    ASSERT_TRUE(undoStep(file));
    ASSERT_TRUE(undoStep(file));
    EXPECT_TRUE(file.settings.unlimitedLaserPower);
    EXPECT_FALSE(file.settings.unlimitedProjectiles);
    // Two of three steps are undone, which leaves one. This store takes the place of both undone
    // steps, so the history holds two and there is nothing to redo.
    storeIntoCurrent(file, hullTyped(file, "300"));
    EXPECT_FALSE(file.history.canRedo());
    EXPECT_EQ(file.history.steps.size(), 2u);
    ASSERT_TRUE(undoStep(file));
    ASSERT_TRUE(undoStep(file));
    EXPECT_TRUE(sameTables(file, loaded));
    // The marks come back with the state: none was set at the load.
    EXPECT_EQ(file.settingMarks, SettingMarks{});
}

}  // namespace
}  // namespace velkaro::edit
