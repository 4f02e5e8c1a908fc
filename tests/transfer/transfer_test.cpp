// The transfer dialog `Create`: a craft's record and racks copied between a
// standard craft and a user-defined slot of the loaded file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/app_harness.hpp"
#include "transfer/transfer_fixtures.hpp"

namespace velkaro::transfer {
namespace {

using testsupport::AppHarness;
using ui::Key;

// Loads a file whose craft all differ in every field, weapon byte and rack.
void loadMarked(AppHarness& h, const char* code) {
    testsupport::writeTestFile(h.path("XW.OVL"),
                               gen::makeOverlay(fixtures::markedOverlay(code, 5, 1)));
    h.open("XW.OVL");
    ASSERT_TRUE(h.a().state.fileLoaded());
}

void queueOpenTransfer(AppHarness& h, bool toUser) {
    h.backend.alt('f').type("t").type(toUser ? "s" : "u");
}

// A click into the list (which gives it the focus), then Home and Down to the entry.
void queuePick(AppHarness& h, ui::ListBox& list, int index) {
    const ui::Rect r = h.a().create.form->screenBounds(list);
    h.backend.click(r.row + 1, r.col + 2).key(Key::Home);
    for (int i = 0; i < index; ++i) h.backend.key(Key::Down);
}

// Checks the message box now up, then closes it with Enter.
void queueExpectBox(AppHarness& h, std::vector<std::string> lines, std::string title) {
    h.backend.then([lines, title](const ui::CellGrid& g) {
        for (const std::string& l : lines) EXPECT_TRUE(g.contains(l)) << l;
        EXPECT_TRUE(g.contains(title)) << title;
    });
    h.backend.key(Key::Enter);
}

struct Snapshot {
    ovl::ShipTable ships;
    ovl::RackTable racks;
    ovl::SettingFlags settings;
};
Snapshot snapshot(AppHarness& h) {
    return {h.a().state.ships, h.a().state.racks, h.a().state.settings};
}

struct Copy {
    const char* release;
    bool toUser;
    int standard;  // position in lbStdShips
    int slot;      // 1 to 5
    int from, to;  // records
};

const std::vector<Copy> kCopies = {
    {"1.0", true, 1, 1, 1, 17},    // Y-Wing to User Def #1
    {"1.2", false, 0, 5, 22, 0},   // User Def #5 to X-Wing
    {"1.2", true, 17, 1, 17, 18},  // B-Wing to User Def #1
    {"1.1a", false, 16, 3, 19, 16}, {"1.1", true, 15, 5, 15, 21},
};

TEST(Transfer, CopiesEveryFieldAndAllTwelveRacksInTheChosenDirection) {
    for (const Copy& c : kCopies) {
        SCOPED_TRACE(std::string(c.release) + (c.toUser ? " to user " : " to standard ") +
                     std::to_string(c.from) + " -> " + std::to_string(c.to));
        AppHarness h;
        loadMarked(h, c.release);
        const Snapshot before = snapshot(h);
        CreateDialog& d = h.a().create;
        queueOpenTransfer(h, c.toUser);
        queuePick(h, *d.lbStdShips, c.standard);
        queuePick(h, *d.lbUserDefShip, c.slot - 1);
        h.backend.key(Key::Enter);  // the default button
        h.backend.then([&](const ui::CellGrid&) {
            EXPECT_FALSE(h.desktop.isShown(*d.form));  // hidden before the message
        });
        queueExpectBox(h, {"Changes will not take effect", " until file has been saved"},
                       "Ship Data Transfer");
        h.run();

        const edit::OpenFile& s = h.a().state;
        for (std::size_t i = 0; i < s.ships.size(); ++i) {
            const std::size_t was = i == std::size_t(c.to) ? std::size_t(c.from) : i;
            EXPECT_EQ(s.ships[i], before.ships[was]) << "record " << i;
            EXPECT_EQ(s.racks[i], before.racks[was]) << "racks " << i;
        }
        EXPECT_EQ(s.settings, before.settings);
        EXPECT_FALSE(h.desktop.isShown(*d.form));
    }
}

TEST(Transfer, EachCommandSetsTheCaptionAndAllThreeArrows) {
    AppHarness h;
    loadMarked(h, "1.0");
    CreateDialog& d = h.a().create;
    auto expectDirection = [&](const std::string& caption, const std::string& arrow) {
        h.backend.then([&d, caption, arrow](const ui::CellGrid& g) {
            EXPECT_EQ(d.form->caption(), caption);
            EXPECT_TRUE(g.contains(caption));
            for (ui::Label* l : {d.directionLabel, d.directionLeftLabel, d.directionRightLabel}) {
                EXPECT_EQ(l->caption(), arrow) << l->name();
                const ui::Rect r = d.form->screenBounds(*l);
                EXPECT_EQ(g.textAt(r.row, r.col, 4), arrow);
                EXPECT_EQ(g.at(r.row, r.col + 1).fg, ui::vga::Yellow);
            }
        });
    };
    queueOpenTransfer(h, false);
    expectDirection("Transfer Data to Standard Ship", " <--");
    h.backend.key(Key::Escape);
    queueOpenTransfer(h, true);
    expectDirection("Transfer Data to User-Defined Ship", " -->");
    h.backend.key(Key::Escape);
    h.run();
    EXPECT_FALSE(h.desktop.isShown(*d.form));
}

TEST(Transfer, BothShipsMustBeChosen) {
    struct Case {
        const char* what;
        int standard;  // -1: none chosen
        int slot;
    };
    const std::vector<Case> cases = {
        {"standard only", 3, -1}, {"user-defined only", -1, 2}, {"neither", -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness h;
        loadMarked(h, "1.2");
        const Snapshot before = snapshot(h);
        CreateDialog& d = h.a().create;
        queueOpenTransfer(h, true);
        if (c.standard >= 0) queuePick(h, *d.lbStdShips, c.standard);
        if (c.slot >= 0) queuePick(h, *d.lbUserDefShip, c.slot);
        // OK by mouse, so that Enter then answers the box.
        const ui::Rect ok = d.form->screenBounds(*d.cbCreateOK);
        h.backend.click(ok.row + 1, ok.col + 3);
        queueExpectBox(h, {"BOTH Ships must be specified"}, "Ship Specification");
        h.run();
        EXPECT_TRUE(h.desktop.isShown(*d.form));
        EXPECT_EQ(h.a().state.ships, before.ships);
        EXPECT_EQ(h.a().state.racks, before.racks);
    }
}

TEST(Transfer, SelectionsAreKeptForTheNextOpeningAndOkRepeatsTheCopy) {
    AppHarness h;
    loadMarked(h, "1.0");
    CreateDialog& d = h.a().create;
    edit::OpenFile& s = h.a().state;
    // Cancel keeps the selections too.
    queueOpenTransfer(h, true);
    queuePick(h, *d.lbStdShips, 2);
    queuePick(h, *d.lbUserDefShip, 3);
    h.backend.key(Key::Escape);
    h.run();
    EXPECT_FALSE(h.desktop.isShown(*d.form));
    EXPECT_EQ(s.ships[20], fixtures::markedOverlay("1.0", 5, 1).ships[20]);  // nothing copied

    queueOpenTransfer(h, true);
    h.backend.then([&](const ui::CellGrid&) {
        EXPECT_EQ(d.lbStdShips->selectedIndex(), 2);
        EXPECT_EQ(d.lbUserDefShip->selectedIndex(), 3);
    });
    h.backend.key(Key::Enter).key(Key::Enter);  // OK, then the message
    h.run();
    EXPECT_EQ(s.ships[20], s.ships[2]);

    // The source changes; the same two choices copy it again.
    s.ships[2].hull = 4321;
    s.racks[2][11].z = -77;
    queueOpenTransfer(h, true);
    h.backend.key(Key::Enter).key(Key::Enter);
    h.run();
    EXPECT_EQ(s.ships[20].hull, 4321);
    EXPECT_EQ(s.racks[20][11].z, -77);
    EXPECT_EQ(d.lbStdShips->selectedIndex(), 2);
    EXPECT_EQ(d.lbUserDefShip->selectedIndex(), 3);
}

// A copy onto the craft the main window shows is shown there at once, so the
// next craft change (or save) stores the copy, not the old box texts.
TEST(Transfer, OntoTheShownCraftTheMainWindowShowsTheCopy) {
    AppHarness h;
    loadMarked(h, "1.0");
    mainwin::Program& a = h.a();
    const Snapshot before = snapshot(h);
    a.ship.tbHull->setText("4321");  // typed, then overwritten by the copy
    queueOpenTransfer(h, false);
    queuePick(h, *a.create.lbStdShips, 0);  // X-Wing, the craft shown
    queuePick(h, *a.create.lbUserDefShip, 1);
    h.backend.key(Key::Enter).key(Key::Enter);
    h.run();
    const ovl::ShipRecord& copied = before.ships[18];
    EXPECT_EQ(a.state.ships[0], copied);
    EXPECT_EQ(a.ship.tbLongName->text(), "Marked 1 craft 18" + std::string(7, '\0'));
    EXPECT_EQ(a.ship.tbHull->text(), std::to_string(copied.hull));
    EXPECT_EQ(a.ship.tbCPFileName->text(), copied.cockpitFileName.str());

    // Pick another craft in the main window: the copy stays.
    const ui::Rect list = a.ship.form->screenBounds(*a.ship.lbShips);
    h.backend.click(list.row + 2, list.col + 2);
    h.run();
    ASSERT_EQ(a.state.currentShipIndex, 1);
    EXPECT_EQ(a.state.ships[0], copied);
    EXPECT_EQ(a.state.racks[0], before.racks[18]);
}

// A copy from the shown craft takes what the boxes show, stored into that
// craft first exactly as a craft change stores it (limits applied).
TEST(Transfer, FromTheShownCraftTheShownValuesAreCopied) {
    AppHarness h;
    loadMarked(h, "1.2");
    mainwin::Program& a = h.a();
    a.ship.tbHull->setText("-5");
    a.ship.tbShortName->setText("ABCDE");
    a.ship.tbAccel->setText("17");
    queueOpenTransfer(h, true);
    queuePick(h, *a.create.lbStdShips, 0);  // X-Wing, the craft shown
    queuePick(h, *a.create.lbUserDefShip, 4);
    h.backend.key(Key::Enter).key(Key::Enter);
    h.run();
    for (int record : {0, 22}) {
        const ovl::ShipRecord& r = a.state.ships[static_cast<std::size_t>(record)];
        EXPECT_EQ(r.hull, 32000) << record;
        EXPECT_EQ(r.shortName.str(), "ABC") << record;
        EXPECT_EQ(r.acceleration, 17) << record;
    }
    EXPECT_EQ(a.ship.tbHull->text(), "32000");
    EXPECT_EQ(a.ship.tbShortName->text(), "ABC");
}

// Between two craft the main window does not show, nothing on screen moves:
// not even the limits a store would apply to the shown boxes.
TEST(Transfer, BetweenTwoOtherCraftTheScreenStaysAsItWas) {
    AppHarness h;
    loadMarked(h, "1.0");
    mainwin::Program& a = h.a();
    const Snapshot before = snapshot(h);
    a.ship.tbHull->setText("-5");
    // The key-hint line gains the undo key after the first transfer.
    auto window = [&h] {
        const std::string text = h.render().text();
        return text.substr(0, text.rfind('\n'));
    };
    const std::string screen = window();
    for (bool toUser : {true, false}) {
        queueOpenTransfer(h, toUser);
        queuePick(h, *a.create.lbStdShips, 3);
        queuePick(h, *a.create.lbUserDefShip, toUser ? 2 : 4);
        h.backend.key(Key::Enter).key(Key::Enter);
        h.run();
    }
    EXPECT_EQ(a.state.ships[19], before.ships[3]);
    EXPECT_EQ(a.state.ships[3], before.ships[21]);
    EXPECT_EQ(a.state.ships[0], before.ships[0]);
    EXPECT_EQ(window(), screen);
}

TEST(Transfer, StandardListFollowsTheLoadedRelease) {
    AppHarness h;
    const ui::ListBox& list = *h.a().create.lbStdShips;
    struct Step {
        const char* code;
        int count;
        const char* last;
    };
    for (const Step& s :
         {Step{"1.2", 18, "B-Wing"}, Step{"1.0", 17, "Advanced TIE"}, Step{"1.2", 18, "B-Wing"},
          Step{"1.2", 18, "B-Wing"}, Step{"1.1a", 17, "Advanced TIE"}}) {
        SCOPED_TRACE(s.code);
        h.makeOverlay("XW.OVL", s.code);
        h.open("XW.OVL");
        ASSERT_EQ(list.itemCount(), s.count);
        EXPECT_EQ(list.item(0), "X-Wing");
        EXPECT_EQ(list.item(s.count - 1), s.last);
    }
}

// B-Wing chosen (the list scrolled to the end), then a release without it:
// the list shows its seventeen craft, filled to the last row, with the thumb
// at the bottom of the track and nothing chosen.
TEST(Transfer, StandardListShowsExactlyTheReleasesCraftAfterBWingWasChosen) {
    AppHarness h;
    mainwin::Program& a = h.a();
    h.makeOverlay("XW12.OVL", "1.2");
    h.makeOverlay("XW10.OVL", "1.0");
    h.open("XW12.OVL");
    queueOpenTransfer(h, true);
    queuePick(h, *a.create.lbStdShips, 17);  // B-Wing
    h.backend.key(Key::Escape);
    h.run();
    ASSERT_EQ(a.create.lbStdShips->selectedIndex(), 17);
    h.open("XW10.OVL");
    queueOpenTransfer(h, true);
    h.run();
    const ui::ListBox& list = *a.create.lbStdShips;
    EXPECT_EQ(list.itemCount(), 17);
    EXPECT_EQ(list.selectedIndex(), -1);
    const ui::Rect r = a.create.form->screenBounds(list);
    const ui::CellGrid& g = h.render();
    // Five rows inside the border: craft 12 to 16.
    EXPECT_EQ(g.textAt(r.row + 1, r.col + 1, 18), "Cruiser           ");
    EXPECT_EQ(g.textAt(r.row + 5, r.col + 1, 18), "Advanced TIE      ");
    EXPECT_EQ(g.textAt(r.row + 4, r.col + r.width - 1, 1), "█");
    EXPECT_EQ(g.textAt(r.row + 5, r.col + r.width - 1, 1), "▼");
}

// After a save the file holds the copy: the named fields of the source record
// over the destination record, every other byte as it was.
TEST(Transfer, ASaveWritesTheCopyIntoTheFile) {
    AppHarness h;
    loadMarked(h, "1.2");
    const fixtures::Bytes original = h.bytesOf("XW.OVL");
    queueOpenTransfer(h, true);
    queuePick(h, *h.a().create.lbStdShips, 6);  // Gunboat
    queuePick(h, *h.a().create.lbUserDefShip, 2);
    h.backend.key(Key::Enter).key(Key::Enter);
    h.queueSave(true);
    h.run();
    fixtures::Bytes expected = original;
    const fixtures::Release& r = fixtures::release("1.2");
    fixtures::copyOwnedFields(original, r, 6, expected, r, 20);
    ASSERT_NE(expected, original);
    EXPECT_EQ(h.bytesOf("XW.OVL"), expected);
}

}  // namespace
}  // namespace velkaro::transfer
