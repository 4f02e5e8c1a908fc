// The `Pilots` dialog as a whole: its first state, the roster, showing, the
// Enter and Escape keys of its controls and the emptied state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pilot_harness.hpp"

namespace velkaro::pilots {
namespace {

using harness::Bytes;
using harness::PilotHarness;

// Both a save and a cancel end in this state, so their tests share the check. It is not the first
// state: there the two No buttons are selected, here none of the four is. The roster is left out
// because its selection may survive. The context names the control a failing loop had reached.
void expectEmptied(PilotHarness& h, const std::string& context) {
    PilotsDialog& d = h.d();
    EXPECT_EQ(d.tbTODScore->text(), "") << context;
    EXPECT_EQ(d.coRank->text(), "") << context;
    EXPECT_EQ(d.coRating->text(), "") << context;
    for (ui::OptionButton* o : {d.obKilledYes, d.obKilledNo, d.obCapturedYes, d.obCapturedNo})
        EXPECT_FALSE(o->selected()) << o->name() << " " << context;
    EXPECT_FALSE(h.shown()) << context;
}

TEST(PilotDialog, FirstStateAndTheMenuItem) {
    PilotHarness h;
    PilotsDialog& d = h.d();
    EXPECT_TRUE(h.a().ship.PilotMenu->enabled);
    EXPECT_FALSE(h.shown());
    EXPECT_TRUE(d.obKilledNo->selected());
    EXPECT_FALSE(d.obKilledYes->selected());
    EXPECT_TRUE(d.obCapturedNo->selected());
    EXPECT_FALSE(d.obCapturedYes->selected());
    EXPECT_EQ(d.tbTODScore->text(), "");
    EXPECT_EQ(d.coRank->text(), "");
    EXPECT_EQ(d.coRating->text(), "");
    EXPECT_EQ(d.File1->selectedIndex(), -1);
    EXPECT_EQ(d.File1->path(), h.dir.path());

    h.openEditor();
    // Steps are queued: this check sees the screen right after the menu keys, when run() plays the
    // script.
    h.backend.then([&](const ui::CellGrid& g) {
        EXPECT_TRUE(h.shown());
        EXPECT_EQ(h.desktop.activeForm(), d.form);
        EXPECT_TRUE(g.contains("Edit Pilot Data"));
        EXPECT_TRUE(g.contains(" Pilot Roster:"));
        EXPECT_TRUE(g.contains("Tour of Duty Score"));
    });
    // The main window stays usable: About opens over the dialog.
    h.backend.alt('a');
    h.backend.then([](const ui::CellGrid& g) { EXPECT_TRUE(g.contains("About...")); });
    // This Enter belongs to the About box. Had it reached the focused roster, it would have
    // counted as a Save; the last two checks find the dialog still open and its focus unmoved.
    h.backend.key(ui::Key::Enter);
    h.run();
    EXPECT_TRUE(h.shown());
    EXPECT_EQ(d.form->focused(), d.File1);
}

TEST(PilotDialog, TheRosterListsPilotFilesOfTheStartDirectory) {
    PilotHarness h;
    // The suffix counts in either case, so biggs.plt is listed, while PLT without a dot is not.
    // The expected order puts capitals before small letters, which leaves biggs.plt last.
    for (const char* name : {"WEDGE.PLT", "biggs.plt", "LUKE.PLT", "XW.OVL", "NOTES.TXT", "PLT"})
        h.addFile(name, Bytes(20, 0));
    testsupport::writeTestFile(h.dir.file("DIR.PLT"), {});  // an empty file still lists
    h.openEditor();
    h.run();
    EXPECT_EQ(h.d().File1->items(),
              (std::vector<std::string>{"DIR.PLT", "LUKE.PLT", "WEDGE.PLT", "biggs.plt"}));
    const ui::Rect b = h.d().form->screenBounds(*h.d().File1);
    // The list has a border: row + 1 shows entry 0, DIR.PLT, so row + 2 shows entry 1.
    EXPECT_EQ(h.screen().textAt(b.row + 2, b.col + 1, 8), "LUKE.PLT");
}

TEST(PilotDialog, ShowingAgainKeepsTheValuesAndTheSelection) {
    PilotHarness h;
    h.addPilot("A.PLT", {.killed = 1, .rank = 2, .score = 6, .rating = 1});
    h.addPilot("B.PLT", {});
    h.openEditor().doubleClickFile("A.PLT");
    h.run();
    // Selecting fires no Load, so A.PLT's values stay in the controls while B.PLT is selected. The
    // checks below need this mix to tell a kept state from a fresh Load of B.PLT.
    h.select("B.PLT");
    h.desktop.hide(*h.d().form);  // as if another way closed it
    h.openEditor();
    h.run();
    EXPECT_TRUE(h.shown());
    EXPECT_EQ(h.d().File1->selectedName(), "B.PLT");
    EXPECT_EQ(h.d().tbTODScore->text(), " 6");
    EXPECT_EQ(h.d().coRank->text(), "Lieutenant");
    EXPECT_EQ(h.d().coRating->text(), "Rookie");
    EXPECT_TRUE(h.d().obKilledYes->selected());
}

// Every control whose Enter saves and whose Escape cancels.
std::vector<ui::Control*> keyedControls(PilotsDialog& d) {
    // Both loops below index this list up to 8, so a control added here is not tested until their
    // bounds grow too.
    return {d.File1,       d.tbTODScore, d.coRank,        d.coRating,
            d.obKilledYes, d.obKilledNo, d.obCapturedYes, d.obCapturedNo};
}

TEST(PilotDialog, EnterInEachListedControlSaves) {
    for (std::size_t i = 0; i < 8; ++i) {
        PilotHarness h;
        h.addPilot("P.PLT", {.seed = 3, .score = 1});
        h.show();
        h.loadWithSpace("P.PLT");
        h.d().tbTODScore->setText(" 99");
        ui::Control& c = *keyedControls(h.d())[i];
        h.pressEnterIn(c);
        EXPECT_EQ(harness::scoreIn(h.bytesOf("P.PLT")), 99) << c.name();
        expectEmptied(h, c.name());
        EXPECT_EQ(h.d().File1->selectedName(), "P.PLT") << "the roster keeps its selection";
    }
}

TEST(PilotDialog, EscapeInEachListedControlCancels) {
    for (std::size_t i = 0; i < 8; ++i) {
        PilotHarness h;
        // The killed value gives the Load a Yes button to select and the Escape something to
        // clear. The edited 99 must vanish too: no answer to a question is queued, so one Escape
        // has to do.
        const Bytes before = h.addPilot("P.PLT", {.seed = 3, .killed = 1, .score = 1});
        h.show();
        h.loadWithSpace("P.PLT");
        h.d().tbTODScore->setText(" 99");
        ui::Control& c = *keyedControls(h.d())[i];
        h.d().form->setFocus(c);
        h.backend.key(ui::Key::Escape);
        h.run();
        EXPECT_EQ(h.bytesOf("P.PLT"), before) << c.name();
        expectEmptied(h, c.name());
    }
}

TEST(PilotDialog, TheCancelButtonAndItsEnterCancel) {
    PilotHarness h;
    const Bytes before = h.addPilot("P.PLT", {.killed = 1, .score = 1});
    h.openEditor().doubleClickFile("P.PLT");
    h.run();
    ASSERT_TRUE(h.d().obKilledYes->selected());
    h.pressEnterIn(*h.d().cbPilotCancel);
    EXPECT_EQ(h.bytesOf("P.PLT"), before);
    expectEmptied(h, "Enter on Cancel");

    // The controls are still empty from the first cancel, so what this round really tests is the
    // hiding.
    h.openEditor();
    h.backend.alt('c');  // the access letter of "&Cancel"
    h.run();
    expectEmptied(h, "Alt+C");
}

TEST(PilotDialog, AnOpenDropDownTakesItsOwnEnterAndEscape) {
    PilotHarness h;
    const Bytes before = h.addPilot("P.PLT", {.rank = 0});
    h.show();
    h.loadWithSpace("P.PLT");
    h.d().form->setFocus(*h.d().coRank);
    // F4 opens the list at "Flight Cadet"; Up, Enter picks "Flight Officer".
    h.backend.key(ui::Key::F4).key(ui::Key::Up).key(ui::Key::Enter);
    // Had the Enter reached the dialog, it would have saved, leaving the dialog hidden and the
    // rank box empty.
    h.backend.then([&](const ui::CellGrid&) {
        EXPECT_TRUE(h.shown());
        EXPECT_EQ(h.d().coRank->text(), "Flight Officer");
    });
    // Escape closes the list only; the next Escape cancels.
    h.backend.key(ui::Key::F4).key(ui::Key::Escape);
    h.backend.then([&](const ui::CellGrid&) {
        EXPECT_TRUE(h.shown());
        EXPECT_FALSE(h.d().coRank->isDroppedDown());
    });
    // The list is closed now, so this Escape reaches the dialog and drops the picked rank; the
    // file keeps its 0.
    h.backend.key(ui::Key::Escape);
    h.run();
    EXPECT_EQ(h.bytesOf("P.PLT"), before);
    expectEmptied(h, "Escape");
}

}  // namespace
}  // namespace velkaro::pilots
