// Edits in the pilot dialog that OK has not written: Exit, and loading a
// pilot over them, ask before they go.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pilot_harness.hpp"

namespace velkaro::pilots {
namespace {

using harness::Bytes;
using harness::PilotHarness;
using ui::Key;

// The full question with the file's name. The fixture's helper looks for the part after the name,
// so that it works for whichever pilot is loaded.
constexpr const char* kDiscardA = "A.PLT has unsaved changes. Discard them?";

// A.PLT loaded in the shown dialog; B.PLT beside it.
struct Fixture {
    PilotHarness h;
    Bytes a;
    Fixture() {
        // No rating text is saved as 1 point, so OK would change this file even without an edit.
        // The "nothing" case below shows that this does not count as an unsaved change.
        a = h.addPilot("A.PLT", {.killed = 1, .rank = 2, .score = 6, .rating = 1});
        h.addPilot("B.PLT", {.score = 40});
        h.openEditor().doubleClickFile("A.PLT");
        h.run();
    }
    PilotsDialog& d() { return h.d(); }
    // Queues `step`; the next run sets `seen` to the question the screen
    // after it shows.
    void noteQuestionAfter(const std::function<void()>& step, std::string& seen) {
        // The step is called right away and queues its keys; the check is queued behind them and
        // runs later. `seen` is held by reference, so it must outlive the run that follows.
        step();
        h.backend.then([&seen](const ui::CellGrid& g) {
            seen = g.contains("has unsaved changes. Discard them?") ? "discard"
                   : g.contains("Are you sure?")                    ? "sure"
                                                                    : "none";
        });
    }
};

TEST(PilotUnsaved, EditsAreValuesThatOkWouldWriteOtherwise) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> edit;
        bool unsaved;
    };
    // Values are compared by what they mean, not by their text: the score loads as " 6", and "6"
    // is the same number. OK and Cancel both empty the form and with it the edits, and a score
    // typed after that counts again although no pilot is loaded.
    const std::vector<Case> cases = {
        {"nothing", [](Fixture&) {}, false},
        {"a score typed", [](Fixture& f) { f.d().tbTODScore->setText(" 99"); }, true},
        {"the same score typed otherwise", [](Fixture& f) { f.d().tbTODScore->setText("6"); },
         false},
        {"a rank chosen", [](Fixture& f) { f.d().coRank->setText("Captain"); }, true},
        {"killed switched", [](Fixture& f) { f.d().obKilledNo->setSelected(true); }, true},
        {"killed switched and back",
         [](Fixture& f) {
             f.d().obKilledNo->setSelected(true);
             f.d().obKilledYes->setSelected(true);
         },
         false},
        {"an edit saved by OK",
         [](Fixture& f) {
             f.d().tbTODScore->setText(" 99");
             savePilotDialog(f.h.a().pilotView);
         },
         false},
        {"an edit cancelled", [](Fixture& f) {
             f.d().tbTODScore->setText(" 99");
             cancelPilotDialog(f.h.a().pilotView);
         },
         false},
        {"a score typed into the emptied form",
         [](Fixture& f) {
             cancelPilotDialog(f.h.a().pilotView);
             f.d().tbTODScore->setText(" 5");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, as some edits save the file or empty the form.
        Fixture f;
        c.edit(f);
        EXPECT_EQ(pilotEditsUnsaved(f.d()), c.unsaved);
    }
}

TEST(PilotUnsaved, ExitAsksFirstAndNoKeepsTheValues) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Ctrl+C" : "File Exit");
        Fixture f;
        f.d().tbTODScore->setText(" 99");
        // Queues one of the two ways out. It is used twice below, as the first question is
        // answered No and the program goes on.
        auto exit = [&] {
            if (byKey) f.h.backend.ctrl('c');
            else f.h.backend.alt('f').type("x");
        };
        std::string asked;
        f.noteQuestionAfter(exit, asked);
        f.h.backend.then(
            [](const ui::CellGrid& g) { EXPECT_TRUE(g.contains(kDiscardA)) << g.text(); });
        // Answers the discard question with its default, so a hasty Enter loses nothing.
        f.h.backend.key(Key::Enter);  // No, the default
        f.h.run();
        EXPECT_EQ(asked, "discard");
        EXPECT_FALSE(f.h.desktop.quitRequested());
        EXPECT_TRUE(f.h.shown());
        EXPECT_EQ(f.d().tbTODScore->text(), " 99");
        EXPECT_EQ(f.h.bytesOf("A.PLT"), f.a);

        // Yes lets them go and ends the program: that was the question.
        f.noteQuestionAfter(exit, asked);
        f.h.backend.type("y");
        // Looks at the screen after the Yes: the discard question takes the place of the usual one
        // and does not come on top of it.
        f.h.backend.then([](const ui::CellGrid& g) {
            EXPECT_FALSE(g.contains("Are you sure?")) << "asked twice";
        });
        f.h.run();
        EXPECT_EQ(asked, "discard");
        EXPECT_TRUE(f.h.desktop.quitRequested());
        // Discarding writes nothing, so the file still has the bytes it was made with.
        EXPECT_EQ(f.h.bytesOf("A.PLT"), f.a);
    }
}

TEST(PilotUnsaved, WithoutEditsExitAsksAsBefore) {
    Fixture f;
    std::string asked;
    // The loaded pilot is untouched, so the usual question comes and its Yes is enough to leave.
    f.noteQuestionAfter([&] { f.h.backend.ctrl('q'); }, asked);
    f.h.backend.type("y");
    f.h.run();
    EXPECT_EQ(asked, "sure");
    EXPECT_TRUE(f.h.desktop.quitRequested());
}

// Both the ship values and the pilot form have changes. The pilot question comes first, and its
// Yes settles the pilot edits alone: the overlay still gets a question of its own.
TEST(PilotUnsaved, AnOverlayWithChangesIsStillOfferedASave) {
    Fixture f;
    const Bytes overlay = f.h.makeOverlay("XW.OVL", "1.2", 5);
    f.h.open("xw.ovl");
    f.h.a().ship.tbHull->setText("4321");
    f.d().tbTODScore->setText(" 99");
    f.h.backend.ctrl('q').type("y");
    f.h.backend.then([](const ui::CellGrid& g) {
        EXPECT_TRUE(g.contains("Save the changes to XW.OVL before exiting?")) << g.text();
    });
    // No to saving the overlay still ends the program, and the file keeps its old bytes.
    f.h.backend.type("n");
    f.h.run();
    EXPECT_TRUE(f.h.desktop.quitRequested());
    EXPECT_EQ(f.h.bytesOf("XW.OVL"), overlay);
}

// The same question guards a load. No keeps the typed score, while Yes brings in B.PLT, whose
// values become the new starting point for what counts as an edit.
TEST(PilotUnsaved, LoadingAPilotOverEditsAsksFirst) {
    Fixture f;
    f.d().tbTODScore->setText(" 99");
    std::string asked;
    f.noteQuestionAfter([&] { f.h.doubleClickFile("B.PLT"); }, asked);
    f.h.backend.type("n");
    f.h.run();
    EXPECT_EQ(asked, "discard");
    EXPECT_EQ(f.d().tbTODScore->text(), " 99");

    f.h.doubleClickFile("B.PLT");
    f.h.backend.type("y");
    f.h.run();
    EXPECT_EQ(f.d().tbTODScore->text(), " 40");
    EXPECT_FALSE(pilotEditsUnsaved(f.d()));
    // Reloading without edits asks nothing.
    f.noteQuestionAfter([&] { f.h.doubleClickFile("B.PLT"); }, asked);
    f.h.run();
    // `asked` still held "discard" from the first load, so "none" proves that the check ran again
    // and saw no question.
    EXPECT_EQ(asked, "none");
}

}  // namespace
}  // namespace velkaro::pilots
