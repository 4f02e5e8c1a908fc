// Unsaved changes: the mark beside the open file's name, the question before
// a load would discard them and before Exit, and the note after a save.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edit/rack_store.hpp"
#include "support/app_harness.hpp"
#include "transfer/transfer_handlers.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;
using testsupport::Op;
using ui::Key;

constexpr const char* kDiscard = "XW.OVL has unsaved changes. Discard them?";
constexpr const char* kSaveFirst = "Save the changes to XW.OVL before exiting?";

// Each case builds its own fixture, so a change made by one cannot reach the next. The bytes of
// XW.OVL are kept before the file is opened, and comparing them with bytesOf() later tells whether
// a save wrote the file.
struct Fixture {
    AppHarness h;
    std::vector<std::uint8_t> original;
    Fixture() {
        original = h.makeOverlay("XW.OVL", "1.2", 5);
        h.makeOverlay("OTHER.OVL", "1.0", 6);
        h.open("xw.ovl");
    }
    Program& a() { return h.a(); }
    // Renders before reading the caption, so a test sees what the screen shows after its latest
    // change.
    std::string mark() {
        h.render();
        return a().ship.openFileLabel->caption();
    }
    // Takes the text after the last line break, which is the bottom row of the screen. Without any
    // break rfind gives npos, npos + 1 wraps to 0, and the whole text comes back.
    std::string hintLine() {
        const std::string text = h.render().text();
        return text.substr(text.rfind('\n') + 1);
    }
};

// One way of touching a freshly opened file, and whether it must then count as unsaved. Two tests
// run the same list, so a new entry is checked against both the mark and the question before a
// load.
struct Change {
    const char* what;
    std::function<void(Fixture&)> make;
    bool unsaved;
};

// Changes the text box only. The number reaches the craft's record later, for instance when pick()
// changes the craft, and tests use both states.
void typeHull(Fixture& f, const std::string& text) { f.a().ship.tbHull->setText(text); }
// The index is set first because chooseCraft gets only the view and has to find the new selection
// there.
void pick(Fixture& f, int index) {
    f.a().ship.lbShips->setSelectedIndex(index);
    chooseCraft(f.a().shipView);
}

const std::vector<Change>& changes() {
    static const std::vector<Change> all = {
        {"nothing", [](Fixture&) {}, false},
        {"hull typed", [](Fixture& f) { typeHull(f, "4321"); }, true},
        {"hull typed and stored by a change of craft",
         [](Fixture& f) {
             typeHull(f, "4321");
             pick(f, 1);
         },
         true},
        // The store would keep the record as it is.
        {"the same number typed otherwise",
         [](Fixture& f) { typeHull(f, f.a().ship.tbHull->text() + ".2"); }, false},
        {"a craft picked, nothing typed", [](Fixture& f) { pick(f, 4); }, false},
        {"laser power switched",
         [](Fixture& f) {
             // Picks whichever choice is not in force: with unlimited power on it types "f",
             // otherwise "n". This way the entry is a real change whatever the overlay starts
             // with.
             f.h.backend.alt('o').type("l").type(f.a().state.settings.unlimitedLaserPower ? "f"
                                                                                          : "n");
             f.h.run();
         },
         true},
        {"a setting chosen as it was",
         [](Fixture& f) {
             // The same keys with the two letters swapped, so the setting is chosen again at its
             // present value and nothing differs from the file.
             f.h.backend.alt('o').type("l").type(f.a().state.settings.unlimitedLaserPower ? "n"
                                                                                          : "f");
             f.h.run();
         },
         false},
        {"a rack changed in its dialog",
         [](Fixture& f) {
             weapons::openRackDialog(f.a().weaponsView);
             f.a().weapon1.racks[3].x->setText("-77");
             weapons::storeRackDialog(f.a().weaponsView);
         },
         true},
        {"a rack typed in its open dialog",
         [](Fixture& f) {
             // The dialog is left open and nothing is stored, yet the typed text already counts as
             // a change.
             weapons::openRackDialog(f.a().weaponsView);
             f.a().weapon1.racks[3].x->setText("-77");
         },
         true},
        {"a rack typed, then its dialog cancelled",
         [](Fixture& f) {
             weapons::openRackDialog(f.a().weaponsView);
             f.a().weapon1.racks[3].x->setText("-77");
             weapons::cancelRackDialog(f.a().weaponsView);
         },
         false},
        {"the rack dialog open, nothing typed",
         [](Fixture& f) { weapons::openRackDialog(f.a().weaponsView); }, false},
        {"another link mode chosen in the open weapons dialog",
         [](Fixture& f) {
             weapons::openWeaponsDialog(f.a().weaponsView);
             // Selects whichever of the two buttons is not selected now, so the choice differs
             // from the stored one in either case.
             weapons::ChooseDialog& d = f.a().choose;
             (d.obLL1->selected() ? d.obLL2 : d.obLL1)->setSelected(true);
         },
         true},
        {"the weapons dialog open, nothing typed",
         [](Fixture& f) { weapons::openWeaponsDialog(f.a().weaponsView); }, false},
        {"a transfer",
         [](Fixture& f) {
             transfer::openStandardToUserTransfer(f.a().transferView);
             f.a().create.lbStdShips->setSelectedIndex(2);
             f.a().create.lbUserDefShip->setSelectedIndex(4);
             // Has to be queued before transferCraft shows its message, as no run() follows here
             // to deal with the key.
             f.h.backend.key(Key::Enter);  // the message after it
             transfer::transferCraft(f.a().transferView);
         },
         true},
        {"a change undone",
         [](Fixture& f) {
             // The change of craft stores the typed hull as a step that Alt+Backspace can take
             // back. After that the data equals the file again, so the mark has to go too; having
             // once been edited is not enough.
             typeHull(f, "4321");
             pick(f, 1);
             f.h.backend.key(Key::Backspace, ui::shift::Alt);
             f.h.run();
         },
         false},
        {"a change saved",
         [](Fixture& f) {
             typeHull(f, "4321");
             f.h.queueSave(true);
             f.h.run();
         },
         false},
        {"a Save As refused",
         [](Fixture& f) {
             typeHull(f, "4321");
             f.h.queueSaveAs("xw.ovl");  // refused: the name is taken
             // Enter answers the refusal and Escape leaves the Save As dialog. The typed hull is
             // still unsaved afterwards.
             f.h.backend.key(Key::Enter).key(Key::Escape);
             f.h.run();
         },
         true},
    };
    return all;
}

TEST(UnsavedChanges, TheMarkShowsExactlyWhileThereAreSome) {
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.what);
        Fixture f;
        // Checked before the change as well, so a star seen later can only come from c.make.
        EXPECT_EQ(f.mark(), "XW.OVL");
        c.make(f);
        EXPECT_EQ(f.mark(), c.unsaved ? "XW.OVL *" : "XW.OVL");
        EXPECT_EQ(unsavedChanges(f.a().shipView), c.unsaved);
        // The caption of the window stays as it is (with no dialog over it).
        weapons::closeWeaponsDialogs(f.a().weaponsView);
        const std::string title = f.h.render().rowText(2);
        EXPECT_NE(title.find("Velkaro 3.0"), std::string::npos);
        EXPECT_EQ(title.find('*'), std::string::npos);
    }
}

// Runs every change with both answers. A change that leaves nothing unsaved must load at once
// without a question, whichever answer the round carries.
TEST(UnsavedChanges, ALoadAsksFirstAndNoKeepsEverything) {
    for (const Change& c : changes()) {
        for (const char* answer : {"n", "y"}) {
            SCOPED_TRACE(std::string(c.what) + ", answered " + answer);
            Fixture f;
            c.make(f);
            // Copied after the change and before the load, so that "n" can be checked to leave the
            // records, the typed text and the undo steps as they were.
            const auto ships = f.a().state.ships;
            const auto hull = f.a().ship.tbHull->text();
            const auto history = f.a().state.history.steps.size();
            bool asked = false;
            f.h.queueOpen("other.ovl");
            // The answer is queued only where a question is due. Otherwise the spare key would go
            // to the window that has the focus after the load.
            if (c.unsaved) {
                // Runs between the keys of queueOpen and the answer, the moment at which the
                // question must be on screen.
                f.h.backend.then([&](const ui::CellGrid& g) { asked = g.contains(kDiscard); });
                f.h.backend.type(answer);
            }
            f.h.run();
            EXPECT_EQ(asked, c.unsaved);
            // Comparing with a std::string compares the letters; two plain char pointers would be
            // compared by address.
            const bool loaded = !c.unsaved || answer == std::string("y");
            EXPECT_EQ(f.a().state.openFileName, loaded ? "OTHER.OVL" : "XW.OVL");
            // After "n" the open dialog stays up with the name still in it, so another file can be
            // chosen.
            EXPECT_EQ(f.h.desktop.isShown(*f.a().open.form), !loaded);
            if (!loaded) {
                EXPECT_EQ(f.a().state.ships, ships);
                EXPECT_EQ(f.a().ship.tbHull->text(), hull);
                EXPECT_EQ(f.a().state.history.steps.size(), history);
                EXPECT_EQ(f.mark(), "XW.OVL *");
                EXPECT_EQ(f.a().open.tbFilename->text(), "OTHER.OVL");
            }
            EXPECT_FALSE(f.h.desktop.messageBoxOpen());
        }
    }
}

// The name being the open file's own is no reason to skip the question, since reading it again
// would also drop the edits. The hull is stored by pick() first, so both the record and its undo
// step have to survive "n".
TEST(UnsavedChanges, ReopeningTheSameFileAsksToo) {
    Fixture f;
    typeHull(f, "4321");
    pick(f, 1);
    bool asked = false;
    f.h.queueOpen("xw.ovl");
    f.h.backend.then([&](const ui::CellGrid& g) { asked = g.contains(kDiscard); });
    f.h.backend.type("n");
    f.h.run();
    EXPECT_TRUE(asked);
    EXPECT_EQ(f.a().state.ships[0].hull, 4321);
    EXPECT_TRUE(f.a().state.history.canUndo());
}

// One path through Exit. The answers "\x1b" and "\r" stand for the Escape and Enter keys and are
// sent as keys, not typed as text.
struct ExitCase {
    const char* what;
    bool unsaved;
    std::vector<std::string> answers;  // typed at each question in turn
    bool ends;
    bool saved;
};

TEST(UnsavedChanges, ExitOffersToSaveThemFirst) {
    const std::vector<ExitCase> cases = {
        {"no changes, Yes", false, {"y"}, true, false},
        {"no changes, No", false, {"n"}, false, false},
        {"Cancel", true, {"c"}, false, false},
        {"Escape cancels", true, {"\x1b"}, false, false},
        {"Enter takes the default, Cancel", true, {"\r"}, false, false},
        {"No exits without saving", true, {"n"}, true, false},
        {"Yes saves, then exits", true, {"y", "y"}, true, true},
        {"Yes, but the save is declined", true, {"y", "n"}, false, false},
    };
    for (const ExitCase& c : cases) {
        // File Exit and Ctrl+C have to ask the same questions and end the same way.
        for (bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byKey ? ", Ctrl+C" : ", File Exit"));
            Fixture f;
            if (c.unsaved) typeHull(f, "4321");
            if (byKey) f.h.backend.ctrl('c');
            else f.h.backend.alt('f').type("x");
            std::string firstQuestion;
            // Looks at the screen after the exit command and before the first answer, so it
            // records which question came first.
            f.h.backend.then([&](const ui::CellGrid& g) {
                firstQuestion = g.contains(kSaveFirst)        ? "save"
                                : g.contains("Are you sure?") ? "sure"
                                                              : "none";
            });
            for (const std::string& answer : c.answers) {
                if (answer == "\x1b") f.h.backend.key(Key::Escape);
                else if (answer == "\r") f.h.backend.key(Key::Enter);
                else f.h.backend.type(answer);
            }
            f.h.run();
            EXPECT_EQ(firstQuestion, c.unsaved ? "save" : "sure");
            EXPECT_EQ(f.h.desktop.quitRequested(), c.ends);
            EXPECT_FALSE(f.h.desktop.messageBoxOpen());
            // The hull was only typed, never stored by a change of craft. Finding 4321 in the
            // record shows that saving takes the text box in first.
            if (c.saved) {
                EXPECT_NE(f.h.bytesOf("XW.OVL"), f.original);
                EXPECT_EQ(f.a().state.ships[0].hull, 4321);
            } else {
                EXPECT_EQ(f.h.bytesOf("XW.OVL"), f.original);
            }
        }
    }
}

TEST(UnsavedChanges, ASaveThatFailsDoesNotExit) {
    Fixture f;
    typeHull(f, "4321");
    // Makes the next append fail, so the save breaks off after both questions were answered with
    // "y". The file must keep its old bytes and the changes must stay marked.
    f.h.fs.failNext(Op::Append, "No space left on device");
    f.h.backend.ctrl('c').type("y").type("y");
    f.h.backend.then(
        [](const ui::CellGrid& g) { EXPECT_TRUE(g.contains("Could not save XW.OVL")); });
    f.h.backend.key(Key::Enter);
    f.h.run();
    EXPECT_FALSE(f.h.desktop.quitRequested());
    EXPECT_EQ(f.h.bytesOf("XW.OVL"), f.original);
    EXPECT_EQ(f.mark(), "XW.OVL *");
}

// What the open weapons and rack dialogs hold is taken as their OKs take
// it when Exit's Yes saves; a weapons dialog its checks refuse stays open,
// and nothing is written.
TEST(UnsavedChanges, ExitsYesTakesWhatTheOpenDialogsHoldFirst) {
    {
        SCOPED_TRACE("a rack typed, Yes");
        Fixture f;
        weapons::openRackDialog(f.a().weaponsView);
        f.a().weapon1.racks[3].x->setText("-77");
        f.h.backend.ctrl('c').type("y").type("y");
        f.h.run();
        EXPECT_TRUE(f.h.desktop.quitRequested());
        EXPECT_FALSE(f.h.desktop.isShown(*f.a().weapon1.form));
        // Read from the program's state and not from the dialog, which shows that the typed value
        // was really stored for the first craft.
        EXPECT_EQ(edit::rackTexts(*edit::racksOf(f.a().state, 0))[3].x, "-77");
        EXPECT_NE(f.h.bytesOf("XW.OVL"), f.original);
        EXPECT_EQ(f.mark(), "XW.OVL");
    }
    {
        SCOPED_TRACE("a rack typed, No");
        Fixture f;
        weapons::openRackDialog(f.a().weaponsView);
        f.a().weapon1.racks[3].x->setText("-77");
        f.h.backend.ctrl('c').type("n");
        f.h.run();
        EXPECT_TRUE(f.h.desktop.quitRequested());
        EXPECT_EQ(f.h.bytesOf("XW.OVL"), f.original);
    }
    {
        SCOPED_TRACE("a slot the weapons dialog refuses, Yes");
        Fixture f;
        weapons::openWeaponsDialog(f.a().weaponsView);
        weapons::WeaponRow& row = f.a().choose.rows[0];
        row.check->setValue(1);
        // Called by hand after the box is ticked, before the row's other fields are filled.
        weapons::toggleWeaponSlot(f.a().choose, 0);
        row.type->setText("R Lasers");
        // Start 5 lies after end 1, which is what the dialog's check refuses.
        row.start->setText(" 5");
        row.range->setText(" 1");
        bool refused = false;
        // A single "y" is enough here: the refusal comes before the save's own confirmation, and
        // Enter then closes its message.
        f.h.backend.ctrl('c').type("y");
        f.h.backend.then([&](const ui::CellGrid& g) {
            refused = g.contains("must be same or before Ending Position");
        });
        f.h.backend.key(Key::Enter);
        f.h.run();
        EXPECT_TRUE(refused);
        EXPECT_FALSE(f.h.desktop.quitRequested());
        EXPECT_TRUE(f.h.desktop.isShown(*f.a().choose.form));
        EXPECT_EQ(f.h.bytesOf("XW.OVL"), f.original);
        EXPECT_EQ(f.mark(), "XW.OVL *");
    }
}

TEST(UnsavedChanges, TheHintLineSaysSavedUntilTheNextKey) {
    Fixture f;
    typeHull(f, "4321");
    f.h.queueSave(true);
    f.h.run();
    // Searching backwards from position 0 can only match at position 0, so this asks whether the
    // line begins with the text.
    EXPECT_EQ(f.hintLine().rfind(" Saved XW.OVL", 0), 0u) << f.hintLine();
    EXPECT_EQ(f.mark(), "XW.OVL");
    f.h.backend.key(Key::F12);
    f.h.run();
    EXPECT_EQ(f.hintLine().find("Saved"), std::string::npos);

    typeHull(f, "1234");
    EXPECT_EQ(f.mark(), "XW.OVL *");
    f.h.queueSaveAs("copy.ovl");
    f.h.run();
    EXPECT_EQ(f.hintLine().rfind(" Saved COPY.OVL", 0), 0u) << f.hintLine();
    EXPECT_EQ(f.mark(), "COPY.OVL");
    // A mouse click clears the note just as a key does.
    f.h.backend.click(24, 70);
    f.h.run();
    EXPECT_EQ(f.hintLine().find("Saved"), std::string::npos);

    // A save declined says nothing.
    f.h.queueSave(false);
    f.h.run();
    EXPECT_EQ(f.hintLine().find("Saved"), std::string::npos);
}

TEST(UnsavedChanges, ALongNameKeepsItsMarkInSight) {
    AppHarness h;
    h.makeOverlay("VERYLONGNAME1.OVL", "1.0");
    h.open("verylongname1.ovl");
    h.a().ship.tbHull->setText("4321");
    h.render();
    const std::string caption = h.a().ship.openFileLabel->caption();
    // The label is 14 cells wide. The blank and the star take two, leaving 12 for the 17-character
    // name: its first 11 characters and "~" for the part cut off.
    EXPECT_EQ(caption, "VERYLONGNAM~ *");
    EXPECT_EQ(static_cast<int>(caption.size()), h.a().ship.openFileLabel->bounds.width);
}

}  // namespace
}  // namespace velkaro::mainwin
