// Load: a double click (or Space) in the roster puts the file's five values
// into the dialog's controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pilot_harness.hpp"

namespace velkaro::pilots {
namespace {

using harness::PilotHarness;

// The rating box shows the name of a band, not the points: 40000 lies in 32536 to 48535, so it
// reads Veteran. Rank code 3 reads Captain.
TEST(PilotLoad, DoubleClickShowsEveryValue) {
    PilotHarness h;
    h.addPilot("LUKE.PLT",
               {.seed = 2, .killed = 1, .captured = 1, .rank = 3, .score = 1234, .rating = 40000});
    h.openEditor().doubleClickFile("LUKE.PLT");
    h.run();
    PilotsDialog& d = h.d();
    ASSERT_TRUE(h.shown());
    EXPECT_EQ(d.tbTODScore->text(), " 1234");
    EXPECT_EQ(d.coRank->text(), "Captain");
    EXPECT_EQ(d.coRating->text(), "Veteran");
    EXPECT_TRUE(d.obKilledYes->selected());
    EXPECT_FALSE(d.obKilledNo->selected());
    EXPECT_TRUE(d.obCapturedYes->selected());
    EXPECT_FALSE(d.obCapturedNo->selected());
    // And on screen: the score box is the first row inside Frame3.
    const ui::Rect score = d.form->screenBounds(*d.tbTODScore);
    EXPECT_EQ(h.render().textAt(score.row, score.col, 5), " 1234");
}

TEST(PilotLoad, ASingleClickOnlySelects) {
    PilotHarness h;
    // The file holds values that a Load would show, so the empty boxes below prove that the click
    // loaded nothing.
    h.addPilot("LUKE.PLT", {.rank = 5, .score = 9});
    h.openEditor();
    const ui::Rect b = h.d().form->screenBounds(*h.d().File1);
    h.backend.click(b.row + 1, b.col + 2);
    h.run();
    EXPECT_EQ(h.d().File1->selectedName(), "LUKE.PLT");
    EXPECT_EQ(h.d().tbTODScore->text(), "");
    EXPECT_EQ(h.d().coRank->text(), "");
}

TEST(PilotLoad, RatingBandEdges) {
    struct Case {
        std::uint16_t points;
        const char* shown;  // nullptr: the box keeps its text
    };
    // Both ends of each band stand here, so a limit moved by one fails: 15535 is still Rookie,
    // 15536 already Officer. Top Ace is 65535 alone, and 0 belongs to no band.
    const std::vector<Case> cases = {
        {65535, "Top Ace"}, {65534, "Ace"},     {48536, "Ace"},     {48535, "Veteran"},
        {32536, "Veteran"}, {32535, "Officer"}, {15536, "Officer"}, {15535, "Rookie"},
        {1, "Rookie"},      {0, nullptr},
    };
    // Two starting texts are needed: over an empty box, a Load of 0 that cleared the text would
    // look the same as one that kept it.
    for (const char* before : {"", "Ace"}) {
        for (const Case& c : cases) {
            PilotHarness h;
            h.addPilot("P.PLT", {.rating = c.points});
            h.show();
            h.d().coRating->setText(before);
            // The text set by hand may count as an unsaved edit; loadWithSpace checks for that and
            // then queues a y, so that the Load goes through.
            h.loadWithSpace("P.PLT");
            EXPECT_EQ(h.d().coRating->text(), c.shown ? c.shown : before)
                << c.points << " over '" << before << "'";
        }
    }
}

TEST(PilotLoad, RankCodes) {
    struct Case {
        std::uint8_t code;
        const char* shown;  // nullptr: the box keeps its text
    };
    // 5 is the last code with a name. 6 tests the first one past it and 255 the largest a byte can
    // hold; neither may change the box.
    const std::vector<Case> cases = {
        {0, "Flight Cadet"}, {1, "Flight Officer"}, {2, "Lieutenant"},
        {3, "Captain"},      {4, "Commander"},      {5, "General"},
        {6, nullptr},        {7, nullptr},          {255, nullptr},
    };
    for (const char* before : {"", "Commander"}) {
        for (const Case& c : cases) {
            PilotHarness h;
            h.addPilot("P.PLT", {.rank = c.code});
            h.show();
            h.d().coRank->setText(before);
            h.loadWithSpace("P.PLT");
            EXPECT_EQ(h.d().coRank->text(), c.shown ? c.shown : before)
                << int(c.code) << " over '" << before << "'";
        }
    }
}

TEST(PilotLoad, OnlyOneMeansKilledOrCaptured) {
    struct Case {
        std::uint8_t killed, captured;
        bool killedYes, capturedYes;
    };
    // The byte must equal 1. The values 2 and 255 rule out a test for nonzero, and 0x81 and 0x11,
    // whose lowest bit is set, rule out a test of that bit.
    const std::vector<Case> cases = {
        {0, 0, false, false},       {1, 0, true, false},    {0, 1, false, true},
        {1, 1, true, true},         {2, 255, false, false}, {255, 2, false, false},
        {0x81, 0x11, false, false},
    };
    for (const Case& c : cases) {
        PilotHarness h;
        h.addPilot("P.PLT", {.killed = c.killed, .captured = c.captured});
        h.show();
        // Start from the opposite selection, so that every button is set by the Load.
        (c.killedYes ? h.d().obKilledNo : h.d().obKilledYes)->setSelected(true);
        (c.capturedYes ? h.d().obCapturedNo : h.d().obCapturedYes)->setSelected(true);
        h.loadWithSpace("P.PLT");
        const std::string at = std::to_string(c.killed) + "/" + std::to_string(c.captured);
        EXPECT_EQ(h.d().obKilledYes->selected(), c.killedYes) << at;
        EXPECT_EQ(h.d().obKilledNo->selected(), !c.killedYes) << at;
        EXPECT_EQ(h.d().obCapturedYes->selected(), c.capturedYes) << at;
        EXPECT_EQ(h.d().obCapturedNo->selected(), !c.capturedYes) << at;
    }
}

TEST(PilotLoad, ScoreTextHasALeadingBlankFromZeroUp) {
    // The blank stands where a negative number has its minus sign. The smallest score is written
    // as -2147483647 - 1 because 2147483648 does not fit a 32-bit int, and the minus is applied
    // after the literal is read.
    const std::vector<std::pair<std::int32_t, const char*>> cases = {
        {0, " 0"},  {7, " 7"},      {2147483647, " 2147483647"},
        {-1, "-1"}, {-250, "-250"}, {-2147483647 - 1, "-2147483648"},
    };
    for (const auto& [score, text] : cases) {
        PilotHarness h;
        h.addPilot("P.PLT", {.score = score});
        h.show();
        h.d().tbTODScore->setText("junk");
        h.loadWithSpace("P.PLT");
        EXPECT_EQ(h.d().tbTODScore->text(), text) << score;
    }
}

TEST(PilotLoad, AnUnknownRankAfterAnotherPilotKeepsThatPilotsRank) {
    PilotHarness h;
    h.addPilot("A.PLT", {.rank = 4, .score = 10, .rating = 20000});
    // Rank 6 has no name and rating 0 no band, so loading B.PLT replaces the score but leaves
    // A.PLT's Commander and Officer in place.
    const auto b = h.addPilot("B.PLT", {.seed = 9, .rank = 6, .score = -3, .rating = 0});
    h.openEditor().doubleClickFile("A.PLT").doubleClickFile("B.PLT");
    h.run();
    EXPECT_EQ(h.d().coRank->text(), "Commander");
    EXPECT_EQ(h.d().coRating->text(), "Officer");
    EXPECT_EQ(h.d().tbTODScore->text(), "-3");
    // Saving writes the rank shown, not the file's 6.
    h.pressEnterIn(*h.d().tbTODScore);
    const auto after = h.bytesOf("B.PLT");
    EXPECT_EQ(after[3], 4);
    // The box holds a name, not points, so A.PLT's 20000 cannot come back: saving Officer over a
    // rating of 0 writes 16535, a value inside the Officer band of 15536 to 32535.
    EXPECT_EQ(harness::ratingIn(after), 16535);
    harness::expectOnlyOwnedBytesChanged(b, after);
}

TEST(PilotLoad, ReadsNothingButTheFile) {
    // Loading touches neither the file nor the roster's selection.
    PilotHarness h;
    const auto before = h.addPilot("P.PLT", {.seed = 5, .killed = 1, .rank = 2, .score = 5});
    h.show();
    h.loadWithSpace("P.PLT");
    EXPECT_EQ(h.bytesOf("P.PLT"), before);
    EXPECT_EQ(h.d().File1->selectedName(), "P.PLT");
    // Unlike a save or a cancel, a Load leaves the dialog open.
    EXPECT_TRUE(h.shown());
}

}  // namespace
}  // namespace velkaro::pilots
