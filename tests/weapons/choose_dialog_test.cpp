// The weapons-to-install dialog: loading a craft's slots, the row enable
// rule, OK's store with its checks and partial effects, and Cancel.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "edit/weapon_names.hpp"
#include "weapons/weapons_fixture.hpp"

namespace velkaro::weapons {
namespace {

using edit::projectileSlotName;
using edit::WeaponTypeName;

using testing::LoadedApp;
using ui::Key;

// Checks how six slot rows, four energy and then two projectile, travel between a craft's record
// and the dialog. A test puts known bytes into ship(), opens the dialog, edits rows with setRow or
// queued keys, runs OK through pressOk and compares the record and the row texts afterwards. OK
// works in stages and can stop part way: it writes the types, checks start against end, writes
// racks and link mode, and last checks how many racks a projectile slot spans. Several tests
// therefore look at which bytes a refused OK has already changed.
struct Choose : LoadedApp {
    ChooseDialog& d() { return a().choose; }
    // Rows 0 to 3 are energy slots 0 to 3, and rows 4 and 5 are projectile slots 0 and 1, so a
    // projectile slot's row is its index plus 4.
    WeaponRow& row(int i) { return d().rows[static_cast<std::size_t>(i)]; }

    // A craft with nothing installed and the given link mode.
    void emptyShip(std::uint8_t linkMode = 4) {
        ovl::ShipRecord& s = ship();
        s.energyWeaponType = {};
        s.energyWeaponStartRack = {};
        s.energyWeaponEndRack = {};
        s.projectileWeaponType = {};
        s.projectileWeaponStartRack = {};
        s.projectileWeaponEndRack = {};
        s.laserLinkMode = linkMode;
        // The 9 is a marker. An OK that gets as far as storing the link mode sets this byte to 0,
        // so a 9 still present shows that OK stopped before that stage.
        s.laserLinkModeByte2 = 9;
    }
    // The row as the user sees it: value, texts, enabled.
    std::string rowState(int i) {
        WeaponRow& r = row(i);
        // Everything goes into one string so that a single comparison covers the whole row. The
        // blank in front of a rack number is part of the box's text and shows up in the result.
        return std::to_string(r.check->value()) + "|" + r.type->text() + "|" + r.start->text() +
               "|" + r.range->text() + "|" + (r.type->enabled() ? "E" : "-") +
               (r.start->enabled() ? "E" : "-") + (r.range->enabled() ? "E" : "-");
    }
    void setRow(int i, const std::string& type, const std::string& start, const std::string& end) {
        // The toggle handler is called by hand once the check value is set, and the texts are
        // written last, so whatever the handler does to the boxes cannot wipe them.
        row(i).check->setValue(1);
        toggleWeaponSlot(d(), i);
        row(i).type->setText(type);
        row(i).start->setText(start);
        row(i).range->setText(end);
    }
    // Gives the screen with the message box when OK raised one and an empty optional when it did
    // not, so EXPECT_FALSE(pressOk()) means that OK passed both checks.
    std::optional<ui::CellGrid> pressOk() {
        return withMessageBox([this] { storeWeaponsDialog(a().weaponsView); });
    }
};

// An unchecked row: value 0, three empty texts, and all three boxes disabled.
constexpr const char* kClosedRow = "0||||---";

TEST_F(Choose, MenuItemShowsTheDialogWithTheCraftsOccupiedSlots) {
    emptyShip();
    // Code 18 in an energy slot reads as "R Lasers". The other slots hold type 0, which the load
    // treats as not installed, so their rows stay closed.
    ship().energyWeaponType[0] = 18;
    ship().energyWeaponStartRack[0] = 0;
    ship().energyWeaponEndRack[0] = 1;
    h.backend.alt('w').type("w");
    h.run();
    ASSERT_TRUE(shown(*d().form));
    EXPECT_EQ(h.desktop.activeForm(), d().form);
    EXPECT_EQ(rowState(0), "1|R Lasers| 0| 1|EEE");
    for (int i = 1; i < 6; ++i) EXPECT_EQ(rowState(i), kClosedRow) << i;
    // Dialog at row 3, column 18: its first slot row is screen row 3 + 1 + 4.
    const ui::CellGrid& g = h.render();
    EXPECT_NE(g.rowText(3).find("Weapons To Install"), std::string::npos);
    // Screen column 19 is the dialog's column 18 plus one for the border; the second number is the
    // offset inside the dialog.
    EXPECT_EQ(g.textAt(8, 19 + 2, 3), "[X]");
    EXPECT_EQ(g.textAt(8, 19 + 6, 8), "R Lasers");
    EXPECT_EQ(g.textAt(8, 19 + 24, 2), " 0");
    EXPECT_EQ(g.textAt(8, 19 + 33, 2), " 1");
    // Slot rows follow each other without a gap, so row 1 is on screen row 9.
    EXPECT_EQ(g.textAt(9, 19 + 2, 3), "[ ]");
}

// Both kinds of slot share the type codes, but codes 18, 20 and 22 are worded differently in a
// projectile slot. Torpedos and Missiles read the same in both, and a code without a name shows as
// "Unknown" while its row still counts as occupied.
TEST_F(Choose, TypeNamesOfEnergyAndProjectileSlots) {
    struct Case {
        std::uint8_t code;
        const char* energy;
        const char* projectile;
    };
    const Case cases[] = {
        {18, "R Lasers", "R Tracers"},      {20, "I Lasers", "I Tracers"},
        {22, "Ion Cannons", "Ion Tracers"}, {24, "Torpedos", "Torpedos"},
        {25, "Missiles", "Missiles"},       {7, "Unknown", "Unknown"},
        {255, "Unknown", "Unknown"},
    };
    for (const Case& c : cases) {
        emptyShip();
        // The same code goes into the last slot of each kind, shown in row 3 and in row 1 + 4 = 5.
        ship().energyWeaponType[3] = c.code;
        ship().projectileWeaponType[1] = c.code;
        openWeaponsDialog(a().weaponsView);
        EXPECT_EQ(row(3).type->text(), c.energy) << int(c.code);
        EXPECT_EQ(row(5).type->text(), c.projectile) << int(c.code);
        cancelWeaponsDialog(a().weaponsView);
    }
}

TEST_F(Choose, RackTextsCarryALeadingBlankEndAndStartFromTheirOwnBytes) {
    emptyShip();
    ship().energyWeaponType[1] = 20;
    // Start 11 lies after end 7. Loading shows the bytes as they are; the order is checked when OK
    // is pressed.
    ship().energyWeaponStartRack[1] = 11;
    ship().energyWeaponEndRack[1] = 7;
    ship().projectileWeaponType[0] = 24;
    ship().projectileWeaponStartRack[0] = 200;
    ship().projectileWeaponEndRack[0] = 0;
    openWeaponsDialog(a().weaponsView);
    EXPECT_EQ(rowState(1), "1|I Lasers| 11| 7|EEE");
    EXPECT_EQ(rowState(4), "1|Torpedos| 200| 0|EEE");
    // " 11" is a list item and so is selected; " 200" is not.
    EXPECT_EQ(row(1).start->selectedIndex(), 11);
    // A text outside the list is still shown in the box, with -1 as the selected index.
    EXPECT_EQ(row(4).start->selectedIndex(), -1);
}

TEST_F(Choose, LinkModeSelectsItsOptionAndOtherValuesKeepTheSelection) {
    struct Case {
        std::uint8_t mode;
        const char* selected;  // after opening
    };
    // In order: each opening starts from the previous one's selection.
    const Case cases[] = {{3, "obLL4"}, {1, "obLL1"}, {0, "obLL1"}, {2, "obLL2"},
                          {4, "obLL4"}, {1, "obLL1"}, {8, "obLL1"}};
    for (const Case& c : cases) {
        emptyShip(c.mode);
        openWeaponsDialog(a().weaponsView);
        // The names of all selected options are joined, so two options selected at once would give
        // "obLL1obLL2" and fail the comparison.
        std::string selected;
        for (ui::OptionButton* o : {d().obLL1, d().obLL2, d().obLL4})
            if (o->selected()) selected += o->name();
        EXPECT_EQ(selected, c.selected) << int(c.mode);
        cancelWeaponsDialog(a().weaponsView);
    }
}

TEST_F(Choose, RowEnableRuleOnTheUsersClicks) {
    emptyShip();
    ship().energyWeaponType[0] = 22;
    ship().energyWeaponStartRack[0] = 2;
    ship().energyWeaponEndRack[0] = 3;
    openWeaponsDialog(a().weaponsView);
    ASSERT_EQ(h.desktop.activeForm()->focused(), row(0).check);
    // Space unchecks chW1: its boxes empty and go grey; Space again enables
    // them and leaves them empty. Tab then reaches the type box.
    h.backend.type(" ");
    // This check is queued between the two spaces, so it sees the row while it is unchecked. A
    // check after h.run() would see only the end state.
    h.backend.then([&](const ui::CellGrid&) { EXPECT_EQ(rowState(0), kClosedRow); });
    h.backend.type(" ");
    h.backend.key(Key::Tab).type("I Lasers");
    h.run();
    EXPECT_EQ(rowState(0), "1|I Lasers|||EEE");
    EXPECT_EQ(h.desktop.activeForm()->focused(), row(0).type);
    // A click on chW6's box enables a closed row.
    const ui::Rect b = d().form->screenBounds(*row(3).check);
    // The click takes screen coordinates, hence screenBounds; one column in lands between the
    // brackets of the box.
    h.backend.click(b.row, b.col + 1);
    h.run();
    EXPECT_EQ(rowState(3), "1||||EEE");
}

TEST_F(Choose, OkStoresTypesRacksAndLinkModeThenClosesLikeCancel) {
    emptyShip(1);
    openWeaponsDialog(a().weaponsView);
    setRow(0, "R Lasers", " 0", " 1");
    setRow(2, "Ion Cannons", " 4", " 7");
    // Row 5 is projectile slot 1, where "Ion Tracers" has the same code, 22, that "Ion Cannons"
    // has in energy slot 2.
    setRow(5, "Ion Tracers", " 10", " 11");
    d().obLL2->setSelected(true);
    EXPECT_FALSE(pressOk());
    const ovl::ShipRecord& s = ship();
    // Rows left closed store type 0.
    EXPECT_EQ(s.energyWeaponType, (std::array<std::uint8_t, 4>{18, 0, 22, 0}));
    EXPECT_EQ(s.energyWeaponStartRack, (std::array<std::uint8_t, 4>{0, 0, 4, 0}));
    EXPECT_EQ(s.energyWeaponEndRack, (std::array<std::uint8_t, 4>{1, 0, 7, 0}));
    EXPECT_EQ(s.projectileWeaponType, (std::array<std::uint8_t, 2>{0, 22}));
    EXPECT_EQ(s.projectileWeaponStartRack, (std::array<std::uint8_t, 2>{0, 10}));
    EXPECT_EQ(s.projectileWeaponEndRack, (std::array<std::uint8_t, 2>{0, 11}));
    EXPECT_EQ(s.laserLinkMode, 2);
    // The marker 9 has been replaced, so the link mode stage was reached.
    EXPECT_EQ(s.laserLinkModeByte2, 0);
    EXPECT_FALSE(shown(*d().form));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rowState(i), kClosedRow) << i;
    // Closing empties the rows but leaves the link option as the user set it.
    EXPECT_TRUE(d().obLL2->selected());
}

// A text is matched against the names of its own kind of slot, case included; anything else stores
// 0. "R Tracers" gives 18 in row 4 but 0 in row 2, and "Torpedos" gives 24 in row 4 but 0 in row
// 3.
TEST_F(Choose, StoredTypesFollowTheExactNamesOfTheSlotsKind) {
    struct Case {
        int row;
        const char* text;
        std::uint8_t code;
    };
    const Case cases[] = {
        {0, "R Lasers", 18},    {1, "I Lasers", 20},   {2, "Ion Cannons", 22}, {3, "Torpedos", 0},
        {0, "Unknown", 0},      {1, "r lasers", 0},    {2, "R Tracers", 0},    {3, "", 0},
        {4, "Torpedos", 24},    {5, "Missiles", 25},   {4, "R Tracers", 18},   {5, "I Tracers", 20},
        {4, "Ion Tracers", 22}, {5, "Ion Cannons", 0}, {4, "Unknown", 0},
    };
    for (const Case& c : cases) {
        emptyShip();
        // The slots start at 9, a value no case expects, so an expected 0 must have been written
        // by OK and cannot be left over.
        ship().energyWeaponType = {9, 9, 9, 9};
        ship().projectileWeaponType = {9, 9};
        openWeaponsDialog(a().weaponsView);
        // Equal start and end racks pass both checks, so the type text alone decides the outcome.
        setRow(c.row, c.text, " 0", " 0");
        EXPECT_FALSE(pressOk()) << c.text;
        // Rows 4 and 5 map back to projectile slots 0 and 1.
        const std::uint8_t stored =
            c.row < 4 ? ship().energyWeaponType[c.row] : ship().projectileWeaponType[c.row - 4];
        EXPECT_EQ(stored, c.code) << c.row << " " << c.text;
    }
}

TEST_F(Choose, UntouchedSlotsRoundTripExceptProjectileNamesInEnergySlots) {
    emptyShip();
    // Code 24 loads as "Torpedos" and 7 as "Unknown". Neither is a name OK accepts for an energy
    // slot, so opening the dialog and pressing OK turns both into 0.
    ship().energyWeaponType = {18, 24, 7, 22};
    ship().projectileWeaponType = {22, 25};
    // Each projectile slot spans two racks, 4 to 5 and 6 to 7, which is within the limit.
    ship().projectileWeaponStartRack = {4, 6};
    ship().projectileWeaponEndRack = {5, 7};
    openWeaponsDialog(a().weaponsView);
    EXPECT_FALSE(pressOk());
    EXPECT_EQ(ship().energyWeaponType, (std::array<std::uint8_t, 4>{18, 0, 0, 22}));
    EXPECT_EQ(ship().projectileWeaponType, (std::array<std::uint8_t, 2>{22, 25}));
}

// The order check looks at all rows before any rack byte is written, so one bad row holds back the
// racks of the good ones too. The types are already in the record by then.
TEST_F(Choose, StartAfterEndStoresOnlyTheTypesAndKeepsTheDialogOpen) {
    emptyShip(1);
    ship().energyWeaponStartRack = {1, 2, 3, 4};
    ship().energyWeaponEndRack = {5, 6, 7, 8};
    // Copied before the dialog opens, for comparing the rack bytes after the refused OK.
    const ovl::ShipRecord before = ship();
    openWeaponsDialog(a().weaponsView);
    setRow(0, "I Lasers", " 0", " 1");
    // Start 5 is after end 3, so this is the row that fails. Row 2 is named "Energy Weapon 3"
    // because the message counts from 1.
    setRow(2, "R Lasers", " 5", " 3");
    setRow(4, "Missiles", " 2", " 3");
    d().obLL4->setSelected(true);
    const auto box = pressOk();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->contains("Invalid Rack Assignment"));
    EXPECT_TRUE(box->contains("Starting position for Energy Weapon 3"));
    EXPECT_TRUE(box->contains("must be same or before Ending Position"));
    EXPECT_EQ(ship().energyWeaponType, (std::array<std::uint8_t, 4>{20, 0, 18, 0}));
    EXPECT_EQ(ship().projectileWeaponType, (std::array<std::uint8_t, 2>{25, 0}));
    EXPECT_EQ(ship().energyWeaponStartRack, before.energyWeaponStartRack);
    EXPECT_EQ(ship().energyWeaponEndRack, before.energyWeaponEndRack);
    EXPECT_EQ(ship().projectileWeaponStartRack, before.projectileWeaponStartRack);
    // obLL4 was selected, yet the record keeps mode 1 and the marker 9.
    EXPECT_EQ(ship().laserLinkMode, 1);
    EXPECT_EQ(ship().laserLinkModeByte2, 9);
    EXPECT_TRUE(shown(*d().form));
    EXPECT_EQ(rowState(2), "1|R Lasers| 5| 3|EEE");
}

TEST_F(Choose, OrderCheckNamesOnlyTheFirstFailingSlot) {
    // Rows are checked from 0 upwards and the first failure ends the check. The numbering starts
    // again for projectile slots: row 3 is "Energy Weapon 4" and row 4 is "Projectile Weapon 1".
    const std::vector<std::pair<std::vector<int>, const char*>> cases = {
        {{1, 4}, "Energy Weapon 2"},
        {{3, 5}, "Energy Weapon 4"},
        {{4, 5}, "Projectile Weapon 1"},
        {{5}, "Projectile Weapon 2"},
        {{0, 1, 2, 3, 4, 5}, "Energy Weapon 1"},
    };
    for (const auto& [bad, name] : cases) {
        emptyShip();
        openWeaponsDialog(a().weaponsView);
        // The empty type text shows that the order check applies to a checked row even when its
        // type will be stored as 0.
        for (int i : bad) setRow(i, "", " 9", " 8.5");
        const auto box = pressOk();
        ASSERT_TRUE(box) << name;
        EXPECT_TRUE(box->contains(std::string("Starting position for ") + name)) << name;
        // A refused OK leaves the dialog open, so it is closed before the next case.
        cancelWeaponsDialog(a().weaponsView);
    }
}

// Unlike the order check, the span check comes after all the storing, so its message appears with
// every value already in the record.
TEST_F(Choose, ProjectileSlotsSpanningThreeRacksStoreEverythingAndStayOpen) {
    emptyShip(2);
    openWeaponsDialog(a().weaponsView);
    setRow(4, "Torpedos", " 2", " 3");
    EXPECT_FALSE(pressOk());  // two racks: accepted
    EXPECT_FALSE(shown(*d().form));

    openWeaponsDialog(a().weaponsView);
    setRow(0, "R Lasers", " 0", " 5");  // energy slots have no limit
    // Racks 2 to 4 are three racks, one more than a projectile slot may use.
    setRow(5, "Missiles", " 2", " 4");
    d().obLL1->setSelected(true);
    const auto box = pressOk();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->contains("Projectile Rack Limitation"));
    EXPECT_TRUE(box->contains("Each projectile weapon is limited to"));
    EXPECT_TRUE(box->contains("2 consectutive racks in selected range"));
    // The 24 was stored by the first OK, loaded into row 4 by the second opening and written back
    // unchanged.
    EXPECT_EQ(ship().projectileWeaponType, (std::array<std::uint8_t, 2>{24, 25}));
    EXPECT_EQ(ship().projectileWeaponStartRack[1], 2);
    EXPECT_EQ(ship().projectileWeaponEndRack[1], 4);
    EXPECT_EQ(ship().energyWeaponEndRack[0], 5);
    EXPECT_EQ(ship().laserLinkMode, 1);
    EXPECT_EQ(ship().laserLinkModeByte2, 0);
    EXPECT_TRUE(shown(*d().form));
}

// OK skips the racks of an unchecked row. Its boxes are empty, but the old bytes 6 and 9 stay in
// the record instead of becoming 0.
TEST_F(Choose, UncheckedRowStoresTypeZeroAndKeepsItsRackBytes) {
    emptyShip();
    ship().energyWeaponType[1] = 18;
    ship().energyWeaponStartRack[1] = 6;
    ship().energyWeaponEndRack[1] = 9;
    openWeaponsDialog(a().weaponsView);
    // Here the check box's own toggle is used, without calling toggleWeaponSlot, so the link from
    // the box to its handler is tested as well.
    row(1).check->toggle();  // the user's click
    EXPECT_EQ(rowState(1), kClosedRow);
    EXPECT_FALSE(pressOk());
    EXPECT_EQ(ship().energyWeaponType[1], 0);
    EXPECT_EQ(ship().energyWeaponStartRack[1], 6);
    EXPECT_EQ(ship().energyWeaponEndRack[1], 9);
}

// Mode 3 has no option, so the load leaves obLL4 selected, and an untouched OK then stores 4 in
// place of 3.
TEST_F(Choose, UnlistedLinkModeIsReplacedByTheSelectedOne) {
    emptyShip(3);
    openWeaponsDialog(a().weaponsView);
    EXPECT_FALSE(pressOk());
    EXPECT_EQ(ship().laserLinkMode, 4);
    EXPECT_EQ(ship().laserLinkModeByte2, 0);
}

// Out-of-range texts are stored as the nearest byte value; the checks see
// the typed values.
TEST_F(Choose, RackTextsAreRoundedAndLimitedToAByte) {
    struct Case {
        const char* start;
        const char* end;
        std::uint8_t storedStart;
        std::uint8_t storedEnd;
        bool limitMessage;
    };
    // Halves round to the even number: " 2.5" stores 2 and "3.5" stores 4. That pair passes, since
    // the typed values are only 1 apart. "300" and "400" both store 255 but still raise the limit
    // message, being 100 apart. A leading number is enough, so "2 racks" gives 2, and "abc" counts
    // as 0.
    const Case cases[] = {
        {" 2.5", "3.5", 2, 4, false},      {"300", "400", 255, 255, true}, {"-4", " 0", 0, 0, true},
        {"-0.6", "-0.4", 0, 0, false},     {"1x", "2 racks", 1, 2, false}, {"abc", "", 0, 7, false},
        {"255.5", "256", 255, 255, false},
    };
    for (const Case& c : cases) {
        emptyShip();
        // The 7 shows which bytes OK leaves alone: an empty end box keeps it, as in the "abc"
        // case.
        ship().projectileWeaponStartRack[0] = 7;
        ship().projectileWeaponEndRack[0] = 7;
        openWeaponsDialog(a().weaponsView);
        setRow(4, "Missiles", c.start, c.end);
        const auto box = pressOk();
        // No case has its start after its end, so a message here can only be the one about the
        // rack limit.
        EXPECT_EQ(bool(box), c.limitMessage) << c.start << " " << c.end;
        EXPECT_EQ(ship().projectileWeaponStartRack[0], c.storedStart) << c.start;
        EXPECT_EQ(ship().projectileWeaponEndRack[0], c.storedEnd) << c.end;
        cancelWeaponsDialog(a().weaponsView);
    }
}

// Cancel does not undo. The refused OK has already written type 20, and that stays in the record.
TEST_F(Choose, CancelEmptiesEveryRowAndKeepsWhatAFailedOkStored) {
    emptyShip(2);
    openWeaponsDialog(a().weaponsView);
    // Start 3 after end 1 makes OK stop once the types are stored.
    setRow(0, "I Lasers", " 3", " 1");
    d().obLL1->setSelected(true);
    ASSERT_TRUE(pressOk());
    const ovl::ShipRecord afterOk = ship();
    EXPECT_EQ(afterOk.energyWeaponType[0], 20);
    h.backend.key(Key::Escape);
    h.run();
    EXPECT_FALSE(shown(*d().form));
    EXPECT_EQ(ship(), afterOk);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rowState(i), kClosedRow) << i;
    EXPECT_TRUE(d().obLL1->selected());
    // The next opening starts from clean rows and the last link option.
    emptyShip(0);
    openWeaponsDialog(a().weaponsView);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rowState(i), kClosedRow) << i;
    // Mode 0 has no option, so the obLL1 chosen before Cancel is still selected.
    EXPECT_TRUE(d().obLL1->selected());
}

// The dialog is modeless: the main window may move on to another craft while
// it is open. OK and its checks still act on the craft it was loaded for.
TEST_F(Choose, OkAndItsChecksWriteTheCraftTheDialogWasLoadedFor) {
    struct Case {
        const char* start;
        const char* end;
        bool orderMessage;
    };
    // The second case fails the order check, so the partial store is also seen to go to the right
    // craft.
    for (const Case& c : {Case{" 0", " 1", false}, Case{" 3", " 1", true}}) {
        a().ship.lbShips->setSelectedIndex(0);
        mainwin::chooseCraft(a().shipView);
        emptyShip();
        openWeaponsDialog(a().weaponsView);
        setRow(0, "R Lasers", c.start, c.end);
        a().ship.lbShips->setSelectedIndex(4);
        mainwin::chooseCraft(a().shipView);
        ASSERT_EQ(a().state.currentShipIndex, 4);
        // A copy of craft 4's record; inside this loop the name hides the shown() helper used by
        // the other tests.
        const ovl::ShipRecord shown = ship();

        EXPECT_EQ(bool(pressOk()), c.orderMessage) << c.start;
        // Type 18 is expected in both cases because types are stored before the order check.
        EXPECT_EQ(a().state.ships[0].energyWeaponType[0], 18) << c.start;
        // After a refused OK the end rack is still the 0 from emptyShip and the link byte still 9.
        EXPECT_EQ(a().state.ships[0].energyWeaponEndRack[0], c.orderMessage ? 0 : 1) << c.start;
        EXPECT_EQ(a().state.ships[0].laserLinkModeByte2, c.orderMessage ? 9 : 0) << c.start;
        EXPECT_EQ(ship(), shown) << c.start;
        cancelWeaponsDialog(a().weaponsView);
    }
}

// Showing it again from the menu loads it for the craft now current; rows of
// the craft it was open for do not carry over.
TEST_F(Choose, ShowingItAgainLoadsTheCurrentCraftWithCleanRows) {
    emptyShip();
    ship().projectileWeaponType[1] = 25;
    ship().projectileWeaponStartRack[1] = 2;
    ship().projectileWeaponEndRack[1] = 3;
    h.backend.alt('w').type("w");
    h.run();
    ASSERT_EQ(rowState(5), "1|Missiles| 2| 3|EEE");
    // Typed but never stored, so it must be gone after the next showing.
    setRow(0, "I Lasers", " 4", " 5");

    a().ship.lbShips->setSelectedIndex(2);
    mainwin::chooseCraft(a().shipView);
    emptyShip();
    ship().energyWeaponType[3] = 22;
    ship().energyWeaponStartRack[3] = 8;
    ship().energyWeaponEndRack[3] = 9;
    // The main window has to be active again before its menu can take the Alt+W keys.
    h.desktop.activate(*a().ship.form);
    h.backend.alt('w').type("w");
    h.run();
    ASSERT_TRUE(shown(*d().form));
    EXPECT_EQ(rowState(3), "1|Ion Cannons| 8| 9|EEE");
    for (int i : {0, 1, 2, 4, 5}) EXPECT_EQ(rowState(i), kClosedRow) << i;

    // Craft 0 is copied here to show that OK now writes to the craft of the second showing and no
    // longer to the first.
    const ovl::ShipRecord first = a().state.ships[0];
    EXPECT_FALSE(pressOk());
    EXPECT_EQ(a().state.ships[0], first);
    EXPECT_EQ(ship().energyWeaponType, (std::array<std::uint8_t, 4>{0, 0, 0, 22}));
    EXPECT_EQ(ship().projectileWeaponType, (std::array<std::uint8_t, 2>{0, 0}));
}

// A newly loaded file replaces the table the open dialogs were filled from:
// they close as Cancel closes them, even when their craft is past the end of
// the new table.
TEST_F(Choose, LoadingAFileClosesTheWeaponsAndRackDialogs) {
    const int lastUserDefined = static_cast<int>(a().state.ships.size()) - 1;  // V1.2: 22
    a().ship.lbShips->setSelectedIndex(lastUserDefined);
    mainwin::chooseCraft(a().shipView);
    openWeaponsDialog(a().weaponsView);
    setRow(0, "R Lasers", " 0", " 1");
    openRackDialog(a().weaponsView);
    a().weapon1.racks[0].x->setText("123");

    h.makeOverlay("OLD.OVL", "1.0", 5);
    // Read before the file is opened, for the byte comparison at the end.
    const auto onDisk = h.bytesOf("OLD.OVL");
    h.desktop.activate(*a().ship.form);
    h.queueOpen("old.ovl");
    bool asked = false;  // what the dialogs hold is unsaved
    // Runs after the open keys and before the "y", while the question is still on the screen.
    h.backend.then([&](const ui::CellGrid& g) { asked = g.contains("Discard them?"); });
    h.backend.type("y");
    h.run();
    EXPECT_TRUE(asked);
    ASSERT_EQ(a().state.openFileName, "OLD.OVL");
    ASSERT_EQ(a().state.ships.size(), static_cast<std::size_t>(lastUserDefined));  // 0 to 21
    EXPECT_FALSE(shown(*d().form));
    EXPECT_FALSE(shown(*a().weapon1.form));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rowState(i), kClosedRow) << i;
    EXPECT_EQ(a().weapon1.racks[0].x->text(), "");

    // Nothing of the old craft went into the new table.
    h.queueSave(true);
    h.run();
    EXPECT_EQ(h.bytesOf("OLD.OVL"), onDisk);
}

TEST(WeaponNames, ProjectileSlotNamesAreDerivedFromTheEnergyNames) {
    EXPECT_EQ(projectileSlotName("R Lasers"), "R Tracers");
    EXPECT_EQ(projectileSlotName("Ion Cannons"), "Ion Tracers");
    EXPECT_EQ(projectileSlotName("Torpedos"), "Torpedos");
    // The first two characters are kept when the name ends in "Lasers": "R Lasers" gives "R " plus
    // "Tracers", and plain "Lasers" gives "La" plus "Tracers".
    EXPECT_EQ(projectileSlotName("Lasers"), "LaTracers");  // first two characters
    EXPECT_EQ(WeaponTypeName(0x19), "Missiles");
    // 0x13 is 19, between the known codes 18 and 20; neighbouring codes do not share a name.
    EXPECT_EQ(WeaponTypeName(0x13), "Unknown");
}

}  // namespace
}  // namespace velkaro::weapons
