// Showing a craft's fields, storing the boxes back on a change of craft, and
// stepping the number boxes with the arrow keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "overlay_gen.hpp"
#include "support/app_harness.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;
using ui::Key;

// Types into the main window's boxes and checks what reaches the craft records in memory, and what
// the boxes show for a record. SetUp opens an overlay whose craft 1, 2 and 4 carry special values
// that the tests rely on. Data moves from boxes to record when another craft is chosen or
// StoreShipFields is called, and back to the boxes when a craft is shown. Stepping a number with
// the arrow keys changes the box alone until the next store.
struct Loaded : ::testing::Test {
    AppHarness h;
    void SetUp() override {
        const ovl::GameVersion& v = *ovl::findGameVersion("1.2");
        auto spec = gen::defaultOverlaySpec(v, 5);
        spec.ships[1].shortName = ovl::FixedText<3>("Y");
        // One long name is filled with blanks and the next with NULs, because showing a craft
        // drops the first kind of fill and keeps the second.
        spec.ships[1].longName = ovl::FixedText<24>("Y-Wing", ' ');
        spec.ships[2].longName = ovl::FixedText<24>("A-Wing", '\0');
        spec.ships[2].cockpitFileName = ovl::FixedText<5>("AW");
        // Above the limit of 32000 that a store applies, so this value can come only from a file
        // and not from the box.
        spec.ships[4].hull = 32500;
        testsupport::writeTestFile(h.path("XW.OVL"), gen::makeOverlay(spec));
        h.open("xw.ovl");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can count on a
        // loaded file.
        ASSERT_TRUE(h.a().state.fileLoaded());
    }
    Program& a() { return h.a(); }
    ShipWindow& w() { return h.a().ship; }
    // Picks a craft in the list as a click does.
    void pick(int index) {
        w().lbShips->setSelectedIndex(index);
        // Stores the boxes into the craft shown until now, then shows the selected one. A test
        // thus calls pick() both to bring up a craft and to finish an edit.
        chooseCraft(a().shipView);
    }
};

TEST_F(Loaded, PickingACraftShowsItsFieldsTrimmedButTheCockpitFileWhole) {
    pick(1);
    EXPECT_EQ(w().tbShortName->text(), "Y");
    EXPECT_EQ(w().tbLongName->text(), "Y-Wing");
    pick(2);
    // Six letters and 18 NULs make up the 24 characters of the field. The cockpit file name is
    // shown with its fill of blanks, five characters in all.
    EXPECT_EQ(w().tbLongName->text(), std::string("A-Wing") + std::string(18, '\0'));
    EXPECT_EQ(w().tbCPFileName->text(), "AW   ");
    EXPECT_EQ(a().state.currentShipIndex, 2);
}

TEST_F(Loaded, ArrowKeysInTheListMoveAndStoreEachStep) {
    // Focus is on the list: Down selects X-Wing, Down again Y-Wing.
    h.backend.key(Key::Down).key(Key::Down);
    h.run();
    EXPECT_EQ(a().state.currentShipIndex, 1);
    EXPECT_EQ(w().tbLongName->text(), "Y-Wing");
    // An edit survives the change of craft.
    w().tbHull->setText("777");
    h.backend.key(Key::Up);
    h.run();
    EXPECT_EQ(a().state.ships[1].hull, 777);
    EXPECT_EQ(a().state.currentShipIndex, 0);
}

// The box is given as a function of the window because the table of cases is written without
// reference to a particular window; stored looks at the finished record.
struct StoreCase {
    const char* what;
    std::function<ui::TextBox*(ShipWindow&)> box;
    std::string typed;
    std::function<bool(const ovl::ShipRecord&)> stored;
};

// Numbers are checked against their limits before they are rounded. So -0.4 counts as below 0,
// though it would round to 0, and any value out of range becomes the upper limit: 32000, or 255
// for acceleration, roll and pitch. Halves go to the even number: 2.5 gives 2, 3.5 gives 4 and
// 254.5 gives 254. Reading stops at the first character that is not part of a number, and an empty
// box gives 0.
TEST_F(Loaded, StoreRules) {
    const std::vector<StoreCase> cases = {
        {"short name cut", [](ShipWindow& w) { return w.tbShortName; }, "ABCDE",
         [](const ovl::ShipRecord& r) { return r.shortName.str() == "ABC"; }},
        {"short name blank-filled", [](ShipWindow& w) { return w.tbShortName; }, "AB",
         [](const ovl::ShipRecord& r) { return r.shortName.str() == "AB "; }},
        {"long name blank-filled", [](ShipWindow& w) { return w.tbLongName; }, "Hero",
         [](const ovl::ShipRecord& r) { return r.longName.str() == "Hero" + std::string(20, ' '); }},
        {"long name cut", [](ShipWindow& w) { return w.tbLongName; }, std::string(30, 'L'),
         [](const ovl::ShipRecord& r) { return r.longName.str() == std::string(24, 'L'); }},
        {"cockpit cut", [](ShipWindow& w) { return w.tbCPFileName; }, "COCKPIT",
         [](const ovl::ShipRecord& r) { return r.cockpitFileName.str() == "COCKP"; }},
        {"empty number", [](ShipWindow& w) { return w.tbHull; }, "",
         [](const ovl::ShipRecord& r) { return r.hull == 0; }},
        {"number then letters", [](ShipWindow& w) { return w.tbHull; }, "12abc",
         [](const ovl::ShipRecord& r) { return r.hull == 12; }},
        {"2.5 to 2", [](ShipWindow& w) { return w.tbSpeed; }, "2.5",
         [](const ovl::ShipRecord& r) { return r.speed == 2; }},
        {"3.5 to 4", [](ShipWindow& w) { return w.tbSpeed; }, "3.5",
         [](const ovl::ShipRecord& r) { return r.speed == 4; }},
        {"negative hull", [](ShipWindow& w) { return w.tbHull; }, "-5",
         [](const ovl::ShipRecord& r) { return r.hull == 32000; }},
        {"-0.4 is below 0", [](ShipWindow& w) { return w.tbFwdShield; }, "-0.4",
         [](const ovl::ShipRecord& r) { return r.forwardShield == 32000; }},
        {"32000.4 is above", [](ShipWindow& w) { return w.tbRearShield; }, "32000.4",
         [](const ovl::ShipRecord& r) { return r.rearShield == 32000; }},
        {"power within", [](ShipWindow& w) { return w.tbEnginePower; }, "31999.6",
         [](const ovl::ShipRecord& r) { return r.enginePower == 32000; }},
        {"accel 300", [](ShipWindow& w) { return w.tbAccel; }, "300",
         [](const ovl::ShipRecord& r) { return r.acceleration == 255; }},
        {"roll -1", [](ShipWindow& w) { return w.tbRoll; }, "-1",
         [](const ovl::ShipRecord& r) { return r.roll == 255; }},
        {"pitch 254.5", [](ShipWindow& w) { return w.tbPitch; }, "254.5",
         [](const ovl::ShipRecord& r) { return r.pitch == 254; }},
    };
    for (const auto& c : cases) {
        pick(3);
        // Taken once craft 3 is shown but before the edit, so it can serve both as the reference
        // for the weapon bytes and as the state to go back to.
        const ovl::ShipRecord before = a().state.ships[3];
        c.box(w())->setText(c.typed);
        // Leaving craft 3 is what stores its boxes; the choice of craft 5 has no meaning of its
        // own.
        pick(5);
        EXPECT_TRUE(c.stored(a().state.ships[3])) << c.what;
        // The weapon bytes are never touched by a store.
        EXPECT_EQ(a().state.ships[3].energyWeaponType, before.energyWeaponType) << c.what;
        EXPECT_EQ(a().state.ships[3].projectileWeaponEndRack, before.projectileWeaponEndRack);
        // Puts the loaded values back for the next case, whose pick(3) shows them again before it
        // types.
        a().state.ships[3] = before;
    }
}

TEST_F(Loaded, TheBoxShowsTheCutTextUntilTheNewCraftIsShown) {
    pick(3);
    w().tbShortName->setText("ABCDE");
    w().tbHull->setText("-5");
    // Stores without showing a craft afterwards, so what the boxes hold now was put there by the
    // store itself.
    StoreShipFields(a().shipView);
    EXPECT_EQ(w().tbShortName->text(), "ABC");
    EXPECT_EQ(w().tbHull->text(), "32000");
}

TEST_F(Loaded, AnOutOfRangeStoredValueIsReplacedOnTheNextStore) {
    pick(4);
    // Loading and showing leave a value beyond the limit as it is; the limit is applied by a
    // store.
    EXPECT_EQ(w().tbHull->text(), "32500");
    pick(4);  // the same craft again: stores, then shows
    EXPECT_EQ(a().state.ships[4].hull, 32000);
    EXPECT_EQ(w().tbHull->text(), "32000");
}

// The event is called directly, once for the craft already shown and once after craft 6 is picked.
// Storing boxes nobody has edited must give back the same record, fields without a box included.
TEST_F(Loaded, DoubleClickRunsTheChangeTwiceAndKeepsTheRecord) {
    const auto before = a().state.ships[6];
    w().lbShips->events.dblClick();
    pick(6);
    w().lbShips->events.dblClick();
    EXPECT_EQ(a().state.ships[6], before);
}

// Shift steps by 10, Ctrl and Shift+Ctrl by more, and Alt brings the step back to 1 whatever else
// is held. A step stops at 0 and at the upper limit: 31950 with Ctrl ends at 32000. A number
// already outside the range is not pulled in when it steps towards it: 40000 goes to 39999 and -7
// to -6.
TEST_F(Loaded, ArrowsStepTheNumberBoxesWithEveryModifier) {
    struct Case {
        std::function<ui::TextBox*(ShipWindow&)> box;
        std::string start;
        Key key;
        int shiftState;
        std::string expected;
    };
    using namespace ui::shift;
    const std::vector<Case> cases = {
        {[](ShipWindow& w) { return w.tbHull; }, "31950", Key::Up, Ctrl, "32000"},
        {[](ShipWindow& w) { return w.tbHull; }, "500", Key::Down, Shift | Ctrl, "0"},
        {[](ShipWindow& w) { return w.tbHull; }, "40000", Key::Down, None, "39999"},
        {[](ShipWindow& w) { return w.tbHull; }, "-7", Key::Up, None, "-6"},
        {[](ShipWindow& w) { return w.tbSpeed; }, "10", Key::Up, Shift, "20"},
        {[](ShipWindow& w) { return w.tbEnginePower; }, "10", Key::Up, Alt, "11"},
        {[](ShipWindow& w) { return w.tbAccel; }, "250", Key::Up, Shift, "255"},
        {[](ShipWindow& w) { return w.tbRoll; }, "5", Key::Down, Ctrl, "0"},
        {[](ShipWindow& w) { return w.tbPitch; }, "200", Key::Up, Shift | Ctrl, "255"},
        {[](ShipWindow& w) { return w.tbFwdShield; }, "100", Key::Down, Shift | Alt, "99"},
        {[](ShipWindow& w) { return w.tbRearShield; }, "0", Key::Up, Shift | Ctrl | Alt, "1"},
    };
    for (const auto& c : cases) {
        ui::TextBox* box = c.box(w());
        // Keys go to the focused box, so the focus is set before the key is queued.
        w().form->setFocus(*box);
        box->setText(c.start);
        h.backend.key(c.key, c.shiftState);
        h.run();
        EXPECT_EQ(box->text(), c.expected) << box->name() << " " << c.start;
    }
    // The record is not changed by stepping.
    EXPECT_EQ(a().state.ships[0].hull, gen::defaultOverlaySpec(*a().state.version, 5).ships[0].hull);
}

// A number no single-precision value holds: stepping starts from what the
// store would make of it (the upper limit), never showing "inf", which would
// store 0; the text shown stores what it says.
TEST_F(Loaded, SteppingBeyondSinglePrecisionStartsFromTheStoredLimit) {
    struct Case {
        std::function<ui::TextBox*(ShipWindow&)> box;
        std::string start;
        Key key;
        std::string expected;
        int stored;
    };
    // Below 0 counts as out of range and so stands for the upper limit: -1e40 starts from 32000,
    // where Up has no room left and Down gives 31999. For acceleration the start is 255 and Down
    // gives 254.
    const std::vector<Case> cases = {
        {[](ShipWindow& w) { return w.tbHull; }, "-1e40", Key::Up, "32000", 32000},
        {[](ShipWindow& w) { return w.tbHull; }, "-1e40", Key::Down, "31999", 31999},
        {[](ShipWindow& w) { return w.tbHull; }, "1e40", Key::Down, "31999", 31999},
        {[](ShipWindow& w) { return w.tbSpeed; }, "1e999", Key::Up, "32000", 32000},
        {[](ShipWindow& w) { return w.tbAccel; }, "-1e40", Key::Down, "254", 254},
        {[](ShipWindow& w) { return w.tbPitch; }, "1e40", Key::Up, "255", 255},
    };
    for (const auto& c : cases) {
        ui::TextBox* box = c.box(w());
        w().form->setFocus(*box);
        box->setText(c.start);
        h.backend.key(c.key);
        h.run();
        EXPECT_EQ(box->text(), c.expected) << box->name() << " " << c.start;
        StoreShipFields(a().shipView);
        const ovl::ShipRecord& r = a().state.ships[0];
        // Finds the field by comparing box pointers. Pitch is the fallback, so a case for another
        // box needs its own branch here.
        const int stored = box == w().tbHull    ? r.hull
                           : box == w().tbSpeed ? r.speed
                           : box == w().tbAccel ? r.acceleration
                                                : r.pitch;
        EXPECT_EQ(stored, c.stored) << box->name() << " " << c.start;
    }
}

TEST_F(Loaded, CharacterBoxesLeaveArrowsAlone) {
    w().form->setFocus(*w().tbShortName);
    const std::string before = w().tbShortName->text();
    h.backend.key(Key::Up).key(Key::Down, ui::shift::Ctrl);
    h.run();
    EXPECT_EQ(w().tbShortName->text(), before);
}

TEST_F(Loaded, FocusPutsTheCaretAtTheEnd) {
    w().tbLongName->setText("Hello");
    // The caret is put at the start first, so that the 5 checked below, the length of "Hello", can
    // come only from the box receiving the focus.
    w().tbLongName->setCaret(0);
    w().form->setFocus(*w().tbShortName);
    h.backend.key(Key::Tab);  // to the long name
    h.run();
    EXPECT_EQ(w().form->focused(), w().tbLongName);
    EXPECT_EQ(w().tbLongName->caret(), 5);
}

}  // namespace
}  // namespace velkaro::mainwin
