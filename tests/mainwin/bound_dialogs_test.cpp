// The weapons and rack dialogs stay with the craft they were loaded for
// through undo, redo and transfers; a transfer and the store of the shown
// boxes are one change; typed text is never dropped by an undo.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edit/ship_copy.hpp"
#include "support/app_harness.hpp"
#include "transfer/transfer_handlers.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;
using ui::Key;

constexpr int kXWing = 0;
constexpr int kAWing = 2;

struct Session {
    AppHarness h;
    Session() {
        h.makeOverlay("XW.OVL", "1.2", 8);
        h.open("xw.ovl");
    }
    Program& a() { return h.a(); }
    void pick(int index) {
        a().ship.lbShips->setSelectedIndex(index);
        chooseCraft(a().shipView);
    }
    void undo() {
        h.backend.key(Key::Backspace, ui::shift::Alt);
        h.run();
    }
    void redo() {
        h.backend.ctrl('y');
        h.run();
    }
    const ovl::ShipRecord& ship(int i) { return a().state.ships.at(static_cast<std::size_t>(i)); }
    const ovl::ShipRacks& racks(int i) { return a().state.racks.at(static_cast<std::size_t>(i)); }
    // Up to its NULs, as a caption shows it.
    std::string longName(int i) {
        const std::string name = edit::craftTexts(ship(i))["long_name"];
        return name.substr(0, name.find('\0'));
    }
    // A change of A-Wing's hull, stored by a change of craft.
    void changeAWing() {
        pick(kAWing);
        a().ship.tbHull->setText("1111");
        pick(kXWing + 1);
    }
};

// One of the two dialogs, opened for the current craft, and how it shows
// its craft and what OK stores.
struct Dialog {
    const char* name;
    std::function<void(Session&)> open;
    std::function<ui::Form*(Session&)> form;
    std::function<int(Session&)> boundTo;
    // The dialog's text for rack 4's X or the link mode, and what OK stores.
    std::function<std::string(Session&)> shownValue;
    std::function<void(Session&, int)> typeValue;
    std::function<int(Session&, int craft)> storedValue;
    std::function<void(Session&)> ok;
    std::function<std::string(Session&)> caption;
};

const std::vector<Dialog>& dialogs() {
    static const std::vector<Dialog> all = {
        {"rack dialog", [](Session& s) { weapons::openRackDialog(s.a().weaponsView); },
         [](Session& s) { return s.a().weapon1.form; },
         [](Session& s) { return s.a().weapon1.shipIndex; },
         [](Session& s) { return s.a().weapon1.racks[4].x->text(); },
         [](Session& s, int v) { s.a().weapon1.racks[4].x->setText(std::to_string(v)); },
         [](Session& s, int craft) { return static_cast<int>(s.racks(craft)[4].x); },
         [](Session& s) { weapons::storeRackDialog(s.a().weaponsView); },
         [](Session& s) { return s.a().weapon1.shipNameLabel->caption(); }},
        {"weapons dialog", [](Session& s) { weapons::openWeaponsDialog(s.a().weaponsView); },
         [](Session& s) { return s.a().choose.form; },
         [](Session& s) { return s.a().choose.shipIndex; },
         [](Session& s) {
             const weapons::ChooseDialog& d = s.a().choose;
             return std::string(d.obLL1->selected() ? "1" : d.obLL2->selected() ? "2" : "4");
         },
         [](Session& s, int v) {
             weapons::ChooseDialog& d = s.a().choose;
             (v == 1 ? d.obLL1 : v == 2 ? d.obLL2 : d.obLL4)->setSelected(true);
         },
         [](Session& s, int craft) { return static_cast<int>(s.ship(craft).laserLinkMode); },
         [](Session& s) { weapons::storeWeaponsDialog(s.a().weaponsView); },
         [](Session& s) { return s.a().choose.form->caption(); }},
    };
    return all;
}

std::string linkOrRack(const Dialog& d, Session& s, int craft) {
    return std::to_string(d.storedValue(s, craft));
}

TEST(BoundDialogs, UndoAndRedoRefillADialogFromItsOwnCraft) {
    for (const Dialog& d : dialogs()) {
        for (bool redoToo : {false, true}) {
            SCOPED_TRACE(std::string(d.name) + (redoToo ? ", undo and redo" : ", undo"));
            Session s;
            d.open(s);
            ASSERT_EQ(d.boundTo(s), kXWing);
            const std::string caption = d.caption(s);
            EXPECT_NE(caption.find(s.longName(kXWing)), std::string::npos) << caption;
            const int xWingBefore = d.storedValue(s, kXWing);
            const int aWingBefore = d.storedValue(s, kAWing);
            // F6 to the main window, A-Wing changed there, F6 back, Alt+Backspace.
            s.changeAWing();
            s.undo();
            if (redoToo) s.redo();
            EXPECT_TRUE(s.h.desktop.isShown(*d.form(s)));
            EXPECT_EQ(d.boundTo(s), kXWing);
            EXPECT_EQ(d.caption(s), caption);
            EXPECT_EQ(d.shownValue(s), linkOrRack(d, s, kXWing));
            // OK writes into X-Wing, never into the craft the undo showed.
            const int typed =
                d.name == std::string("rack dialog") ? -321 : (xWingBefore == 2 ? 1 : 2);
            d.typeValue(s, typed);
            d.ok(s);
            EXPECT_EQ(d.storedValue(s, kXWing), typed);
            EXPECT_EQ(d.storedValue(s, kAWing), aWingBefore);
        }
    }
}

TEST(BoundDialogs, ATransferOntoTheirCraftRefillsThem) {
    for (const Dialog& d : dialogs()) {
        for (bool ontoTheDialogsCraft : {true, false}) {
            SCOPED_TRACE(std::string(d.name) +
                         (ontoTheDialogsCraft ? ", onto its craft" : ", elsewhere"));
            Session s;
            const edit::OpenFile& f = s.a().state;
            const int slot5 = edit::userDefinedRecord(*f.version, 5);
            d.open(s);  // for X-Wing
            s.pick(kAWing);
            const std::string before = d.shownValue(s);
            // File > Transfer, User-Defined to Standard: User Def #5 onto X-Wing (or Y-Wing).
            transfer::openUserToStandardTransfer(s.a().transferView);
            s.a().create.lbStdShips->setSelectedIndex(ontoTheDialogsCraft ? kXWing : 1);
            s.a().create.lbUserDefShip->setSelectedIndex(4);
            s.h.backend.key(Key::Enter);  // the message after the transfer
            transfer::transferCraft(s.a().transferView);
            const int target = ontoTheDialogsCraft ? kXWing : 1;
            ASSERT_EQ(s.ship(target), s.ship(slot5));
            EXPECT_EQ(d.boundTo(s), kXWing);
            if (ontoTheDialogsCraft) EXPECT_EQ(d.shownValue(s), linkOrRack(d, s, slot5));
            else EXPECT_EQ(d.shownValue(s), before);
            // OK in the untouched dialog keeps what the transfer copied.
            const ovl::ShipRecord copied = s.ship(target);
            const ovl::ShipRacks copiedRacks = s.racks(target);
            d.ok(s);
            if (ontoTheDialogsCraft) {
                EXPECT_EQ(s.ship(kXWing), copied);
                EXPECT_EQ(s.racks(kXWing), copiedRacks);
            }
        }
    }
}

struct CaptionCase {
    std::string longName;
    std::string caption;
};

TEST(BoundDialogs, TheWeaponsDialogNamesItsCraftWithinItsFrame) {
    const std::vector<CaptionCase> cases = {
        {"X-Wing", "Weapons To Install: X-Wing"},
        {std::string("X-Wing\0\0\0\0", 10), "Weapons To Install: X-Wing"},
        {"Red Five   ", "Weapons To Install: Red Five"},
        {"ABCDEFGHIJKLMNOPQRSTUVWX", "Weapons To Install: ABCDEFGHIJKLMNOPQRSTUV"},
        {"", "Weapons To Install"},
        {std::string("  \0\0", 4), "Weapons To Install"},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.caption);
        const std::string caption = weapons::chooseCaption(c.longName, 44);
        EXPECT_EQ(caption, c.caption);
        EXPECT_LE(caption.size(), 42u);
    }
    // On screen, with the name as the main window shows it, typing included.
    Session s;
    s.a().ship.tbLongName->setText("Gold Leader");
    weapons::openWeaponsDialog(s.a().weaponsView);
    EXPECT_GE(s.h.rowOf("Weapons To Install: Gold Leader"), 0);
}

// A transfer with typed text in the main window, from, onto or beside the
// shown craft: one undo takes back all of it.
TEST(BoundDialogs, ATransferAndTheStoreOfTheShownBoxesAreOneChange) {
    struct Case {
        const char* what;
        int shown;
        bool typed;
    };
    const Case cases[] = {
        {"from the shown craft, typed", 3, true},
        {"from the shown craft", 3, false},
        {"onto the shown craft, typed", -1, true},
        {"beside the shown craft, typed", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        const int slot1 = edit::userDefinedRecord(*s.a().state.version, 1);
        const int shown = c.shown < 0 ? slot1 : c.shown;
        s.pick(shown);
        const auto loadedShips = s.a().state.ships;
        const auto loadedRacks = s.a().state.racks;
        if (c.typed) s.a().ship.tbHull->setText("2468");
        transfer::openStandardToUserTransfer(s.a().transferView);
        s.a().create.lbStdShips->setSelectedIndex(3);
        s.a().create.lbUserDefShip->setSelectedIndex(0);
        s.h.backend.key(Key::Enter);
        transfer::transferCraft(s.a().transferView);
        if (shown == 3 && c.typed) {
            EXPECT_EQ(s.ship(slot1).hull, 2468) << "copied as shown";
        }
        EXPECT_EQ(s.a().state.history.steps.size(), 1u);
        s.undo();
        const bool typedBeside = c.typed && shown == 5;
        if (!typedBeside) {
            EXPECT_EQ(s.a().state.ships, loadedShips);
            EXPECT_EQ(s.a().state.racks, loadedRacks);
            EXPECT_FALSE(s.a().state.history.canUndo());
        } else {
            // The typing beside it was its own change, taken back first.
            EXPECT_EQ(s.ship(slot1), s.ship(3));
            s.undo();
            EXPECT_EQ(s.a().state.ships, loadedShips);
        }
    }
}

// Hull 450 typed, a rack changed in its dialog: the first undo takes the
// typing back, the second the rack; redo brings both back in order.
TEST(BoundDialogs, AnUndoNeverDropsTypedText) {
    Session s;
    Program& a = s.a();
    const std::string hull = a.ship.tbHull->text();
    const int rackX = s.racks(kXWing)[0].x;
    a.ship.tbHull->setText("450");
    weapons::openRackDialog(a.weaponsView);
    a.weapon1.racks[0].x->setText("99");
    weapons::storeRackDialog(a.weaponsView);
    EXPECT_EQ(s.ship(kXWing).hull, std::stoi(hull)) << "typing alone stores nothing";

    s.undo();
    EXPECT_EQ(a.ship.tbHull->text(), hull);
    EXPECT_EQ(s.ship(kXWing).hull, std::stoi(hull));
    EXPECT_EQ(s.racks(kXWing)[0].x, 99);
    s.undo();
    EXPECT_EQ(s.racks(kXWing)[0].x, rackX);
    s.redo();
    EXPECT_EQ(s.racks(kXWing)[0].x, 99);
    EXPECT_EQ(a.ship.tbHull->text(), hull);
    s.redo();
    EXPECT_EQ(a.ship.tbHull->text(), "450");
    EXPECT_EQ(s.ship(kXWing).hull, 450);

    // Typed text before a redo is the newest change: stored, nothing redone.
    s.undo();
    a.ship.tbHull->setText("451");
    s.redo();
    EXPECT_EQ(s.ship(kXWing).hull, 451);
    EXPECT_EQ(a.ship.tbHull->text(), "451");
    EXPECT_FALSE(a.state.history.canRedo());
    s.undo();
    EXPECT_EQ(a.ship.tbHull->text(), hull);
}

}  // namespace
}  // namespace velkaro::mainwin
