// Pilot Load and Save with each file operation failing in turn at every call
// they make.
#include <gtest/gtest.h>

#include <algorithm>

#include "faults/fault_runs.hpp"
#include "mainwin/program.hpp"
#include "pilot_gen.hpp"
#include "pilots/pilot_handlers.hpp"

namespace velkaro::faults {
namespace {

// The pilot dialog shown with P.PLT selected and the values given.
void showWith(AppHarness& h, const std::string& score, const std::string& rank,
              const std::string& rating, bool killed) {
    // The file's values differ from those the tests type over them: Load starts from score 5
    // against 777 on disk, so what is shown tells a completed load from one that did not happen.
    testsupport::writeTestFile(
        h.path("P.PLT"),
        gen::makePilot({.seed = 5, .killed = 1, .rank = 3, .score = 777, .rating = 40000}));
    // With a second pilot in the folder, P.PLT has to be found by name, not by position.
    testsupport::writeTestFile(h.path("Q.PLT"), gen::makePilot({.seed = 6}));
    pilots::openPilotDialog(h.a().pilotView);
    pilots::PilotsDialog& d = h.a().pilots;
    const auto& items = d.File1->items();
    d.File1->setSelectedIndex(
        static_cast<int>(std::find(items.begin(), items.end(), "P.PLT") - items.begin()));
    // ASSERT_EQ needs a function returning void. If P.PLT is not the selection, this helper ends
    // here, before any value is typed.
    ASSERT_EQ(d.File1->selectedName(), "P.PLT");
    d.tbTODScore->setText(score);
    d.coRank->setText(rank);
    d.coRating->setText(rating);
    (killed ? d.obKilledYes : d.obKilledNo)->setSelected(true);
    d.obCapturedNo->setSelected(true);
}

TEST(PilotFileFaults, LoadShowsTheWholePilotOrKeepsTheValuesShown) {
    Command c;
    c.what = "Pilot load";
    c.fileNames = {"P.PLT"};
    c.setup = [](AppHarness& h) { showWith(h, " 5", "General", "Ace", false); };
    // The values shown are edits: a load that takes asks before it replaces them.
    c.run = [](AppHarness& h) {
        return runWatched(h, "y", [&h] { pilots::loadPilotFromRoster(h.a().pilotView); });
    };
    // A load writes nothing, so even a completed one must leave the files as they were.
    c.fullyWritten = [](AppHarness&, const Files& before) { return before; };
    c.expectDone = [](AppHarness& h, const BoxSeen& box) {
        EXPECT_FALSE(box.shown) << box.screen;
        const pilots::PilotsDialog& d = h.a().pilots;
        // Scores are shown with a leading space. Rank 3 from the file shows as Captain and rating
        // 40000 as Veteran.
        EXPECT_EQ(d.tbTODScore->text(), " 777");
        EXPECT_EQ(d.coRank->text(), "Captain");
        EXPECT_EQ(d.coRating->text(), "Veteran");
        EXPECT_TRUE(d.obKilledYes->selected());
    };
    c.expectNotDone = [](AppHarness& h) {
        const pilots::PilotsDialog& d = h.a().pilots;
        // All the values must still be the typed ones; a single value from the file among them
        // would mean a half-done load.
        EXPECT_EQ(d.tbTODScore->text(), " 5");
        EXPECT_EQ(d.coRank->text(), "General");
        EXPECT_EQ(d.coRating->text(), "Ace");
        EXPECT_TRUE(d.obKilledNo->selected());
        EXPECT_TRUE(h.desktop.isShown(*d.form));
    };
    failEachCallInTurn(c);
}

TEST(PilotFileFaults, SaveWritesAllFiveValuesOrNoneAndKeepsTheDialog) {
    Command c;
    c.what = "Pilot save";
    c.fileNames = {"P.PLT"};
    c.setup = [](AppHarness& h) { showWith(h, " 31337", "Commander", "Officer", true); };
    c.run = [](AppHarness& h) {
        return runWatched(h, "", [&h] { pilots::savePilotDialog(h.a().pilotView); });
    };
    c.fullyWritten = [](AppHarness&, const Files& before) {
        Files f = before;
        // The values typed in setup, as stored: killed yes, captured no, Commander as 4, the score
        // without its leading space, Officer as 16535. Starting from a copy of the old files means
        // Q.PLT must stay unchanged.
        f["P.PLT"] = property::afterPilotSave(before.at("P.PLT"), {true, false, 4, 31337, 16535});
        return f;
    };
    c.expectDone = [](AppHarness& h, const BoxSeen& box) {
        EXPECT_FALSE(box.shown) << box.screen;
        // A completed save closes the dialog and empties its score box, while a failed one must
        // leave both alone.
        EXPECT_FALSE(h.desktop.isShown(*h.a().pilots.form));
        EXPECT_EQ(h.a().pilots.tbTODScore->text(), "");
    };
    c.expectNotDone = [](AppHarness& h) {
        const pilots::PilotsDialog& d = h.a().pilots;
        EXPECT_TRUE(h.desktop.isShown(*d.form)) << "the dialog stays with its values";
        EXPECT_EQ(d.tbTODScore->text(), " 31337");
        EXPECT_EQ(d.coRank->text(), "Commander");
        EXPECT_TRUE(d.obKilledYes->selected());
    };
    failEachCallInTurn(c);
}

}  // namespace
}  // namespace velkaro::faults
