// Undo and redo through their keys: sessions of edits, each key checked
// against the tables as they were after an earlier key and against what the
// main window and the dialogs then show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edit/ship_copy.hpp"
#include "overlay_gen.hpp"
#include "support/app_harness.hpp"
#include "transfer/transfer_handlers.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;
using ui::Key;
namespace vga = ui::vga;

// Plays sessions of edits, undos, redos and saves, and compares the program's tables with copies
// taken after earlier steps. The ships, racks and settings together form the state that is
// compared. A session is a list of steps, each an action with the tables and screen expected after
// it; runSession performs them in order and remembers the tables and the laser label's colour, so
// that a later step can refer back by number. The tests after it call the same actions directly,
// for label colours, an open dialog and a new load.
struct Tables {
    ovl::ShipTable ships;
    ovl::RackTable racks;
    ovl::SettingFlags settings;
    bool operator==(const Tables&) const = default;
};

Tables tablesOf(const Program& a) { return {a.state.ships, a.state.racks, a.state.settings}; }

// Declared ahead because Act takes a Session, and the steps made of Acts come before its
// definition.
struct Session;
using Act = std::function<void(Session&)>;

struct Step {
    const char* what;
    Act act;
    // The step whose tables these are again (0: as loaded); -1 for new ones.
    int sameAs;
    // Negative stands for the user-defined slot, whose record number depends on the loaded version
    // and is asked for when the step runs.
    int shownCraft;
    bool undo, redo;              // named on the key-hint line
    const char* typed = nullptr;  // the hull box holds this, not the record's number
    // False where a save lies between the two steps: it changes which state the file holds, and
    // with it the colours, but not the tables.
    bool coloursAsThen = true;    // the status labels as after step `sameAs`
};

struct Session {
    AppHarness h;
    Program& a() { return h.a(); }
    void run() { h.run(); }
};

constexpr int kShown = 2;
constexpr const char* kHull = "777";

// Changes the box and nothing else. The tables stay as they were until a change of craft or an
// undo deals with the text.
Act typeHull(const char* text) {
    return [text](Session& s) { s.a().ship.tbHull->setText(text); };
}
Act pick(int index) {
    return [index](Session& s) {
        s.a().ship.lbShips->setSelectedIndex(index);
        chooseCraft(s.a().shipView);
    };
}
Act undoKey() {
    return [](Session& s) {
        s.h.backend.key(Key::Backspace, ui::shift::Alt);
        s.run();
    };
}
Act redoKey() {
    return [](Session& s) {
        s.h.backend.ctrl('y');
        s.run();
    };
}
Act laserOn() {
    return [](Session& s) {
        s.h.backend.alt('o').type("l").type("n");
        s.run();
    };
}
Act save() {
    return [](Session& s) {
        // F12 does nothing: it takes the note of the save off the hint line.
        s.h.queueSave(true);
        s.h.backend.key(Key::F12);
        s.run();
    };
}
// Standard craft 3 onto user-defined slot 1, the craft the main window shows.
Act transferOntoShown() {
    return [](Session& s) {
        Program& a = s.a();
        transfer::openStandardToUserTransfer(a.transferView);
        a.create.lbStdShips->setSelectedIndex(3);
        a.create.lbUserDefShip->setSelectedIndex(0);
        // Queued ahead, because transferCraft shows its message and waits for the key before it
        // returns.
        s.h.backend.key(Key::Enter);  // the message after the transfer
        transfer::transferCraft(a.transferView);
    };
}

int userSlot(Session& s) { return edit::userDefinedRecord(*s.a().state.version, 1); }

// The hints are on the last row of the screen. Should there be no line break, rfind gives npos,
// npos + 1 is 0, and the whole text is returned.
std::string hintLine(Session& s) {
    const std::string text = s.h.render().text();
    return text.substr(text.rfind('\n') + 1);
}

// Hull and laser label are checked against the tables as they are now, so together with the
// comparison in runSession this shows that the window follows an undo. Text still being typed is
// the exception and comes from the step.
void checkScreen(Session& s, const Step& step, int shown) {
    Program& a = s.a();
    const ovl::ShipRecord& r = a.state.ships.at(static_cast<std::size_t>(shown));
    EXPECT_EQ(a.state.currentShipIndex, shown) << step.what;
    EXPECT_EQ(a.ship.tbHull->text(), step.typed ? step.typed : std::to_string(r.hull)) << step.what;
    const std::string hints = hintLine(s);
    EXPECT_EQ(hints.find("Alt+Backspace Undo") != std::string::npos, step.undo) << step.what;
    EXPECT_EQ(hints.find("Ctrl+Y Redo") != std::string::npos, step.redo) << step.what;
    EXPECT_EQ(a.ship.laserStatus->caption(), a.state.settings.unlimitedLaserPower ? " ON" : " OFF")
        << step.what;
    EXPECT_FALSE(s.h.desktop.messageBoxOpen()) << step.what;
}

void runSession(const char* name, const std::vector<Step>& steps) {
    SCOPED_TRACE(name);
    Session s;
    const ovl::GameVersion& v = *ovl::findGameVersion("1.2");
    testsupport::writeTestFile(s.h.path("XW.OVL"), gen::makeOverlay(gen::defaultOverlaySpec(v, 9)));
    s.h.open("xw.ovl");
    ASSERT_TRUE(s.a().state.fileLoaded());
    // Entry 0 is the loaded state, so the steps count from 1 and after[n] holds the tables left by
    // step n. Adding, removing or moving a step shifts the sameAs numbers that point past it.
    std::vector<Tables> after = {tablesOf(s.a())};
    std::vector<ui::Colour> laserColour = {s.a().ship.laserStatus->foreColour()};
    for (const Step& step : steps) {
        step.act(s);
        const int shown = step.shownCraft < 0 ? userSlot(s) : step.shownCraft;
        if (step.sameAs >= 0) {
            EXPECT_EQ(tablesOf(s.a()), after.at(static_cast<std::size_t>(step.sameAs)))
                << step.what;
            if (step.coloursAsThen) {
                EXPECT_EQ(s.a().ship.laserStatus->foreColour(),
                          laserColour.at(static_cast<std::size_t>(step.sameAs)))
                    << step.what;
            }
        } else {
            // A step marked as new only has to differ from the step just before it; its exact
            // contents are not checked here.
            EXPECT_NE(tablesOf(s.a()), after.back()) << step.what;
        }
        checkScreen(s, step, shown);
        after.push_back(tablesOf(s.a()));
        laserColour.push_back(s.a().ship.laserStatus->foreColour());
    }
}

TEST(Undo, SessionsOfEditsUndoneAndRedone) {
    // Typed text not yet stored is a change Undo takes back and after which
    // nothing is left to redo.
    runSession("edit, undo, redo", {{"type", typeHull(kHull), 0, 0, true, false, kHull},
                                    {"craft change stores", pick(kShown), -1, kShown, true, false},
                                    {"undo", undoKey(), 0, 0, false, true},
                                    {"redo", redoKey(), 2, 0, true, false},
                                    {"redo again: nothing", redoKey(), 2, 0, true, false},
                                    {"undo", undoKey(), 0, 0, false, true},
                                    {"undo again: nothing", undoKey(), 0, 0, false, true}});
    // Typing 555 after the undo takes the redo away at once, before anything is stored. The redo
    // at the end must match step 5, where 555 was stored, and not step 2 with its 777.
    runSession("new edit after undo", {{"type", typeHull(kHull), 0, 0, true, false, kHull},
                                       {"store", pick(kShown), -1, kShown, true, false},
                                       {"undo", undoKey(), 0, 0, false, true},
                                       {"type another", typeHull("555"), 0, 0, true, false, "555"},
                                       {"store it: no redo", pick(kShown), -1, kShown, true, false},
                                       {"undo", undoKey(), 0, 0, false, true},
                                       {"undo again: nothing", undoKey(), 0, 0, false, true},
                                       {"redo brings the new one", redoKey(), 5, 0, true, false}});
    // Undo and redo go to the craft whose record they change. Step 4 leaves craft 5 on the screen;
    // the first undo takes 1234 back and shows craft 2, the second takes 777 back and shows craft
    // 0.
    runSession("undo across a craft change",
               {{"type", typeHull(kHull), 0, 0, true, false, kHull},
                {"store", pick(kShown), -1, kShown, true, false},
                {"type", typeHull("1234"), 2, kShown, true, false, "1234"},
                {"store", pick(5), -1, 5, true, false},
                {"undo shows that craft", undoKey(), 2, kShown, true, true},
                {"undo shows the first", undoKey(), 0, 0, false, true},
                {"redo", redoKey(), 2, 0, true, true},
                {"redo", redoKey(), 4, kShown, true, false}});
    // Showing the slot first must leave no undo behind, as nothing was edited. The pick is wrapped
    // because userSlot needs the loaded file.
    runSession("undo of a transfer onto the shown craft",
               {{"show the slot", [](Session& s) { pick(userSlot(s))(s); }, 0, -1, false, false},
                {"transfer", transferOntoShown(), -1, -1, true, false},
                {"undo", undoKey(), 0, -1, false, true},
                {"redo", redoKey(), 2, -1, true, false}});
    runSession("undo of a setting",
               {{"laser on", laserOn(), -1, 0, true, false},
                {"undo", undoKey(), 0, 0, false, true},
                {"redo", redoKey(), 1, 0, true, false},
                {"save keeps the history", save(), 3, 0, true, false, nullptr, false},
                // Its colour now tells it is not what the file holds (checked below).
                {"undo", undoKey(), 0, 0, false, true, nullptr, false}});
}

// Green means that the setting is as the file has it, yellow that it is not. Laser off is
// therefore green before the save and yellow after it, though the setting itself is the same.
TEST(Undo, TheSettingLabelsShowTheirStateAndColourAsWhenItWasReached) {
    Session s;
    const ovl::GameVersion& v = *ovl::findGameVersion("1.2");
    testsupport::writeTestFile(s.h.path("XW.OVL"), gen::makeOverlay(gen::defaultOverlaySpec(v, 9)));
    s.h.open("xw.ovl");
    const ui::Label& laser = *s.a().ship.laserStatus;
    ASSERT_EQ(laser.foreColour(), vga::Green);
    laserOn()(s);
    EXPECT_EQ(laser.foreColour(), vga::Yellow);
    undoKey()(s);
    EXPECT_EQ(laser.caption(), " OFF");
    EXPECT_EQ(laser.foreColour(), vga::Green);
    redoKey()(s);
    EXPECT_EQ(laser.caption(), " ON");
    EXPECT_EQ(laser.foreColour(), vga::Yellow);
    save()(s);
    EXPECT_EQ(laser.foreColour(), vga::Green);
    // The file holds the laser on now: the state undone to is not in it, the
    // one redone to is.
    undoKey()(s);
    EXPECT_EQ(laser.caption(), " OFF");
    EXPECT_EQ(laser.foreColour(), vga::Yellow);
    redoKey()(s);
    EXPECT_EQ(laser.caption(), " ON");
    EXPECT_EQ(laser.foreColour(), vga::Green);
}

TEST(Undo, AShownDialogShowsTheStateAndStaysWhereItIs) {
    Session s;
    const ovl::GameVersion& v = *ovl::findGameVersion("1.2");
    testsupport::writeTestFile(s.h.path("XW.OVL"), gen::makeOverlay(gen::defaultOverlaySpec(v, 9)));
    s.h.open("xw.ovl");
    Program& a = s.a();
    // A copy, so it keeps the loaded values while the racks are edited and serves as the reference
    // to the end of the test.
    const Tables loaded = tablesOf(a);
    pick(kShown)(s);
    weapons::openRackDialog(a.weaponsView);
    a.weapon1.racks[0].x->setText("321");
    weapons::storeRackDialog(a.weaponsView);
    EXPECT_EQ(a.state.racks[kShown][0].x, 321);
    // Shown again, this time for another craft, and on top of the main window.
    pick(5)(s);
    weapons::openRackDialog(a.weaponsView);
    a.weapon1.racks[0].y->setText("typed, not stored");
    undoKey()(s);
    // One undo is enough to reach the loaded tables: the text typed into the dialog is no step of
    // its own, unlike text in the main window's boxes.
    EXPECT_EQ(tablesOf(a), loaded);
    EXPECT_EQ(a.state.currentShipIndex, kShown);
    EXPECT_TRUE(s.h.desktop.isShown(*a.weapon1.form));
    EXPECT_EQ(s.h.desktop.activeForm(), a.weapon1.form);
    // It keeps the craft it was opened for, refilled from that craft's record.
    EXPECT_EQ(a.weapon1.shipIndex, 5);
    EXPECT_EQ(a.weapon1.racks[0].x->text(), std::to_string(loaded.racks[5][0].x));
    // The refill replaces the typed text, so it cannot be stored by a later OK.
    EXPECT_EQ(a.weapon1.racks[0].y->text(), std::to_string(loaded.racks[5][0].y));
    redoKey()(s);
    EXPECT_EQ(a.state.racks[kShown][0].x, 321);
    EXPECT_EQ(a.weapon1.shipIndex, 5);
    EXPECT_EQ(a.weapon1.racks[0].x->text(), std::to_string(loaded.racks[5][0].x));
    // The dialog's OK stores into the craft it was opened for.
    a.weapon1.racks[0].z->setText("-44");
    weapons::storeRackDialog(a.weaponsView);
    EXPECT_EQ(a.state.racks[5][0].z, -44);
    // Craft 2 is on the main window while the dialog belongs to craft 5, so a store that went by
    // the shown craft would be caught here.
    EXPECT_EQ(a.state.racks[kShown][0].z, loaded.racks[kShown][0].z);
    EXPECT_EQ(a.state.racks[kShown][0].x, 321);
}

TEST(Undo, ALoadStartsANewHistory) {
    Session s;
    const ovl::GameVersion& v = *ovl::findGameVersion("1.2");
    testsupport::writeTestFile(s.h.path("XW.OVL"), gen::makeOverlay(gen::defaultOverlaySpec(v, 9)));
    s.h.open("xw.ovl");
    // Gives the old history an entry that would come back if the load did not clear it, and leaves
    // the unsaved change that brings up the question below.
    laserOn()(s);
    s.h.queueOpen("xw.ovl");
    s.h.backend.type("y");  // Discard them?
    s.run();
    const Tables loaded = tablesOf(s.a());
    EXPECT_FALSE(s.a().state.history.canUndo());
    // The key is pressed as well as canUndo() being asked, to show that with an empty history it
    // leaves the new tables alone.
    undoKey()(s);
    EXPECT_EQ(tablesOf(s.a()), loaded);
    EXPECT_EQ(hintLine(s).find("Undo"), std::string::npos);
}

}  // namespace
}  // namespace velkaro::mainwin
