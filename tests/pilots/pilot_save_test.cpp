// Save: the dialog's values into the file selected in the roster, bytes 1 to
// 9 only; then the dialog is emptied and hidden.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "pilot_harness.hpp"

namespace velkaro::pilots {
namespace {

using harness::Bytes;
using harness::expectOnlyOwnedBytesChanged;
using harness::PilotHarness;
using harness::ratingIn;
using harness::scoreIn;
using ui::Key;

// A pilot file whose owned bytes are all different from what the tests save.
constexpr gen::PilotSpec kNoisy{.seed = 77,
                                .size = 300,
                                .killed = 0x33,
                                .captured = 0x44,
                                .rank = 0x55,
                                .score = 0x66666666,
                                .rating = 0x7777};

// What saveInto puts into the dialog. A field that a case leaves out keeps its default, so a case
// names just the value it is about: with {.rank = "Captain"} the score and rating are empty and no
// option is selected, and those are saved as 0.
struct Values {
    const char* score = "";
    const char* rank = "";
    const char* rating = "";
    ui::OptionButton* killed = nullptr;  // the button to select, if any
    ui::OptionButton* captured = nullptr;
};

// Puts values into the shown dialog, selects `file` and presses OK. Values
// that are all an emptied form's make the Save ask first; it is answered Yes.
Bytes saveInto(PilotHarness& h, const std::string& file, const Values& v) {
    PilotsDialog& d = h.d();
    d.tbTODScore->setText(v.score);
    d.coRank->setText(v.rank);
    d.coRating->setText(v.rating);
    // All four buttons are cleared first, so that nothing the dialog held before gets into the
    // case. A null pointer in v then really means that neither button of its pair is selected.
    for (ui::OptionButton* o : {d.obKilledYes, d.obKilledNo, d.obCapturedYes, d.obCapturedNo})
        o->setSelected(false);
    if (v.killed) v.killed->setSelected(true);
    if (v.captured) v.captured->setSelected(true);
    h.select(file);
    // Works out beforehand whether the Save will ask. An option set to No counts as empty just
    // like no option at all, as both write 0. A text that is stored as 0 but is not empty, such as
    // the rank "Admiral", does not count as empty, and no question is expected for it.
    const bool empty = std::string(v.score).empty() && std::string(v.rank).empty() &&
                       std::string(v.rating).empty() && v.killed != d.obKilledYes &&
                       v.captured != d.obCapturedYes;
    // Keys and checks are only queued here and are played in h.run(), so the Enter, the look at
    // the question and the "y" must be queued in the order in which they are to happen.
    d.form->setFocus(*d.cbPilotOK);
    h.backend.key(ui::Key::Enter);
    if (empty) {
        h.backend.then([&h](const ui::CellGrid&) { EXPECT_TRUE(h.desktop.messageBoxOpen()); });
        h.backend.type("y");
    }
    h.run();
    // A box still open here means that the dialog asked when `empty` said it would not, and that
    // nothing answered it.
    EXPECT_FALSE(h.desktop.messageBoxOpen());
    return h.bytesOf(file);
}

// Each text is saved on its own into a new harness, and the points are checked twice: as a number
// through ratingIn, and as the two bytes they occupy, which also pins the byte order.
TEST(PilotSave, RatingTextsAndTheirPoints) {
    struct Case {
        const char* text;
        std::uint16_t points;
        std::uint8_t lo, hi;
    };
    // A text has to match in full, case and spaces included. One that does not, such as "Ace "
    // with its trailing space, is stored as 0 points, the same as "Rookie" or an empty box.
    const std::vector<Case> cases = {
        {"Top Ace", 65535, 0xFF, 0xFF}, {"Ace", 49535, 0x7F, 0xC1}, {"Veteran", 33535, 0xFF, 0x82},
        {"Officer", 16535, 0x97, 0x40}, {"Rookie", 0, 0x00, 0x00},  {"", 0, 0x00, 0x00},
        {"top ace", 0, 0x00, 0x00},     {"Ace ", 0, 0x00, 0x00},    {" Veteran", 0, 0x00, 0x00},
        {"Legend", 0, 0x00, 0x00},
    };
    for (const Case& c : cases) {
        PilotHarness h;
        // The file starts with 0x7777 as its rating, so an expected 0 can only come from the Save
        // having written it.
        const Bytes before = h.addPilot("P.PLT", kNoisy);
        h.show();
        const Bytes after = saveInto(h, "P.PLT", {.rating = c.text});
        EXPECT_EQ(ratingIn(after), c.points) << "'" << c.text << "'";
        // The low byte comes first: 49535 is 0xC17F, so byte 8 holds 0x7F and byte 9 holds 0xC1.
        EXPECT_EQ(after[8], c.lo) << c.text;
        EXPECT_EQ(after[9], c.hi) << c.text;
        expectOnlyOwnedBytesChanged(before, after);
    }
}

// The code is the position of the rank counted from the lowest, 0 to 5. A text that is not exactly
// one of the six falls back to 0, which cannot be told from "Flight Cadet" in the file.
TEST(PilotSave, RankTextsAndTheirCodes) {
    const std::vector<std::pair<const char*, std::uint8_t>> cases = {
        {"Flight Cadet", 0}, {"Flight Officer", 1}, {"Lieutenant", 2}, {"Captain", 3},
        {"Commander", 4},    {"General", 5},        {"", 0},           {"general", 0},
        {"General ", 0},     {"Admiral", 0},
    };
    for (const auto& [text, code] : cases) {
        PilotHarness h;
        const Bytes before = h.addPilot("P.PLT", kNoisy);
        h.show();
        const Bytes after = saveInto(h, "P.PLT", {.rank = text});
        // Byte 3 was 0x55 before, so a 0 here shows that an unknown text overwrites the old rank
        // and does not leave it in place.
        EXPECT_EQ(after[3], code) << "'" << text << "'";
        expectOnlyOwnedBytesChanged(before, after);
    }
}

TEST(PilotSave, ScoreTexts) {
    using Limits = std::numeric_limits<std::int32_t>;
    // The number at the start of the text counts and what follows it is ignored; no number gives
    // 0. Fractions go to the nearest integer and halves to the even one: "2.5" gives 2, "3.5"
    // gives 4, and "2.51" gives 3. "2147483647.5" would round up past the range and is held at the
    // maximum.
    const std::vector<std::pair<const char*, std::int32_t>> cases = {
        {" 7", 7},
        {" 0", 0},
        {"-250", -250},
        {"  42 points", 42},
        {"abc", 0},
        {"", 0},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"2.51", 3},
        {"1e3", 1000},
        {" 2147483647", Limits::max()},
        {"-2147483648", Limits::min()},
        // Beyond 32 bits: the nearest value that fits.
        {"2147483648", Limits::max()},
        {"99999999999", Limits::max()},
        {"2147483647.5", Limits::max()},
        {"-2147483649", Limits::min()},
        {"-99999999999", Limits::min()},
        {"1e999", Limits::max()},
        {"-1e999", Limits::min()},
    };
    for (const auto& [text, score] : cases) {
        PilotHarness h;
        const Bytes before = h.addPilot("P.PLT", kNoisy);
        h.show();
        const Bytes after = saveInto(h, "P.PLT", {.score = text});
        EXPECT_EQ(scoreIn(after), score) << "'" << text << "'";
        expectOnlyOwnedBytesChanged(before, after);
    }
}

// One harness serves all the cases, so this also runs the dialog through several rounds of show,
// save and hide.
TEST(PilotSave, KilledAndCapturedAreOneOnlyForYes) {
    PilotHarness h;
    PilotsDialog& d = h.d();
    struct Case {
        ui::OptionButton* killed;
        ui::OptionButton* captured;
        std::uint8_t killedByte, capturedByte;
    };
    // The last two rows leave the form with nothing but empty values, so saveInto answers the
    // question for them; the first three each have a Yes and are written at once.
    const std::vector<Case> cases = {
        {d.obKilledYes, d.obCapturedYes, 1, 1},
        {d.obKilledYes, d.obCapturedNo, 1, 0},
        {d.obKilledNo, d.obCapturedYes, 0, 1},
        {d.obKilledNo, d.obCapturedNo, 0, 0},
        {nullptr, nullptr, 0, 0},  // after an emptying neither button is selected
    };
    // Taken once, before the first save. It stays usable for the later cases because the
    // comparison is about the bytes outside 1 to 9, which no save may touch.
    const Bytes before = h.addPilot("P.PLT", kNoisy);
    for (const Case& c : cases) {
        // Needed in each round, as the Save before it has hidden the dialog.
        h.show();
        const Bytes after = saveInto(h, "P.PLT", {.killed = c.killed, .captured = c.captured});
        EXPECT_EQ(after[1], c.killedByte);
        EXPECT_EQ(after[2], c.capturedByte);
        expectOnlyOwnedBytesChanged(before, after);
    }
}

// The whole path with keys alone after the double click: Tab goes from the roster to the score,
// the rank, the rating and the Killed buttons in that order. Captured is never visited, so its
// loaded 1 has to come through the Save.
TEST(PilotSave, LoadEditAndSaveThroughTheKeyboard) {
    PilotHarness h;
    const Bytes before = h.addPilot("LUKE.PLT", {.seed = 8,
                                                 .size = 512,
                                                 .killed = 0,
                                                 .captured = 1,
                                                 .rank = 1,
                                                 .score = 500,
                                                 .rating = 20000});
    h.openEditor().doubleClickFile("LUKE.PLT");
    // Score: replace the text.
    h.backend.key(ui::Key::Tab).key(ui::Key::End);
    // The loaded score is shown with a leading space where a minus sign would be, so " 500" takes
    // four Backspaces.
    for (int i = 0; i < 4; ++i) h.backend.key(ui::Key::Backspace);
    h.backend.type("-75");
    // Rank: one up the list ("Flight Officer" -> "Lieutenant"); rating typed.
    h.backend.key(ui::Key::Tab).key(ui::Key::Up);
    // Up leads to the higher rank because the list starts with "General" and goes down from there.
    h.backend.key(ui::Key::Tab).key(ui::Key::End);
    // The 20000 points were loaded as "Officer", which is seven letters long.
    for (int i = 0; i < 7; ++i) h.backend.key(ui::Key::Backspace);
    h.backend.type("Ace");
    // Killed: Yes (Space on the focused button).
    h.backend.key(ui::Key::Tab).type(" ");
    // Enter on an option button saves as well, so the focus need not reach OK first.
    h.backend.key(ui::Key::Enter);
    h.run();
    const Bytes after = h.bytesOf("LUKE.PLT");
    EXPECT_EQ(after[1], 1);
    EXPECT_EQ(after[2], 1);
    EXPECT_EQ(after[3], 2);
    EXPECT_EQ(scoreIn(after), -75);
    EXPECT_EQ(ratingIn(after), 49535);
    expectOnlyOwnedBytesChanged(before, after);
    EXPECT_FALSE(h.shown());
}

TEST(PilotSave, ALoadAndSaveWithoutEditsCanChangeThePoints) {
    // An "Ace" of 60000 points is stored with the Ace value; a "Rookie" with 0.
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> cases = {
        {60000, 49535}, {48536, 49535}, {65535, 65535}, {20000, 16535}, {500, 0}, {0, 0}};
    // The dialog keeps the rating as a text and not as points, so a Save can write just the one
    // value that stands for the text. 60000 and 48536 both load as "Ace" and both come back as
    // 49535.
    for (const auto& [points, saved] : cases) {
        PilotHarness h;
        const Bytes before = h.addPilot(
            "P.PLT",
            {.seed = 4, .killed = 1, .captured = 1, .rank = 2, .score = -9, .rating = points});
        h.show();
        h.loadWithSpace("P.PLT");
        h.pressEnterIn(*h.d().cbPilotOK);
        const Bytes after = h.bytesOf("P.PLT");
        // The full file is compared, so the flags, the rank and the negative score must survive
        // the round trip unchanged, and the two rating bytes alone may differ.
        Bytes expected = before;
        expected[8] = static_cast<std::uint8_t>(saved & 0xFF);
        expected[9] = static_cast<std::uint8_t>(saved >> 8);
        EXPECT_EQ(after, expected) << points;
    }
}

// Two rounds of load and save on one file: 3000 points load as "Rookie", are saved as 0, and 0
// points then select no text at all.
TEST(PilotSave, ARookieSavedWithZeroPointsLoadsWithoutARating) {
    PilotHarness h;
    h.addPilot("P.PLT", {.rating = 3000});
    h.show();
    h.loadWithSpace("P.PLT");
    ASSERT_EQ(h.d().coRating->text(), "Rookie");
    h.pressEnterIn(*h.d().coRating);
    EXPECT_EQ(ratingIn(h.bytesOf("P.PLT")), 0);
    // The Save has hidden and emptied the dialog, so the box is blank before the second load, and
    // a load of 0 points leaves it so.
    h.show();
    h.loadWithSpace("P.PLT");
    EXPECT_EQ(h.d().coRating->text(), "") << "the emptied box keeps its text";
}

// The Save goes to the file selected in the roster at that moment, not to the one the values came
// from.
TEST(PilotSave, IntoAnotherFileThanTheOneLoaded) {
    PilotHarness h;
    const Bytes a = h.addPilot(
        "A.PLT",
        {.seed = 1, .killed = 1, .captured = 0, .rank = 5, .score = 31337, .rating = 65535});
    const Bytes b = h.addPilot("B.PLT", kNoisy);
    h.openEditor().doubleClickFile("A.PLT");
    // The queued double click has to be played before the edit below, or the load would come after
    // it and replace the score.
    h.run();
    h.d().tbTODScore->setText(" 31338");  // an edit after the Load
    // Selecting a file does not load it: the form still holds the values of A.PLT, which the bytes
    // of B.PLT show below.
    h.select("B.PLT");
    h.pressEnterIn(*h.d().cbPilotOK);
    EXPECT_EQ(h.bytesOf("A.PLT"), a) << "the loaded file is left alone";
    const Bytes after = h.bytesOf("B.PLT");
    EXPECT_EQ(after[1], 1);
    EXPECT_EQ(after[2], 0);
    EXPECT_EQ(after[3], 5);
    EXPECT_EQ(scoreIn(after), 31338);
    EXPECT_EQ(ratingIn(after), 65535);
    expectOnlyOwnedBytesChanged(b, after);
}

// A Save while the form holds no pilot (freshly created, or emptied by a Save
// or a Cancel, with nothing loaded or typed since) would zero bytes 1 to 9:
// it asks first, naming the file, No being the default. Only Yes writes.
TEST(PilotSave, AnEmptyFormAsksBeforeItOverwritesAFile) {
    // How the form came to be empty. Each way is tried with each of the three answers.
    enum class Before { Fresh, Save, Cancel };
    struct Answer {
        const char* keys;  // at the question
        bool written;
    };
    for (const Before before : {Before::Fresh, Before::Save, Before::Cancel}) {
        for (const Answer answer : {Answer{"\r", false}, Answer{"n", false}, Answer{"y", true}}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(before) << " " << answer.keys);
            PilotHarness h;
            // Its values are far from empty, so a form that was not properly emptied by the Save
            // or the Cancel would not ask.
            h.addPilot("A.PLT",
                       {.killed = 1, .captured = 1, .rank = 3, .score = 8, .rating = 40000});
            const Bytes b = h.addPilot("BIGGS.PLT", kNoisy);
            h.show();
            if (before != Before::Fresh) {
                h.loadWithSpace("A.PLT");
                h.pressEnterIn(before == Before::Save ? *h.d().cbPilotOK : *h.d().cbPilotCancel);
                h.show();
            }
            // Picked with the arrows, then Enter: the roster's Enter is a Save.
            h.d().form->setFocus(*h.d().File1);
            // Home gives the arrows a known start. BIGGS.PLT may be the first entry or the one
            // after it, and the ASSERT below confirms that the right file was reached.
            h.backend.key(Key::Home);
            if (h.indexOf("BIGGS.PLT") > 0) h.backend.key(Key::Down);
            h.backend.key(Key::Enter);
            h.backend.then([&h](const ui::CellGrid& g) {
                EXPECT_TRUE(h.desktop.messageBoxOpen());
                EXPECT_TRUE(g.contains("No pilot has been loaded or edited."));
                EXPECT_TRUE(g.contains("Overwrite BIGGS.PLT with empty values?"));
                EXPECT_TRUE(g.contains("Edit Pilot Data"));
            });
            // "\r" stands for a press of Enter, which takes the default button, No; the other
            // answers are typed as letters.
            if (std::string(answer.keys) == "\r") h.backend.key(Key::Enter);
            else h.backend.type(answer.keys);
            h.run();
            ASSERT_EQ(h.d().File1->selectedName(), "BIGGS.PLT");
            Bytes expected = b;
            // The end is exclusive, so this clears bytes 1 to 9 and leaves byte 0 as it was.
            if (answer.written) std::fill(expected.begin() + 1, expected.begin() + 10, 0);
            EXPECT_EQ(h.bytesOf("BIGGS.PLT"), expected);
            EXPECT_EQ(h.shown(), !answer.written) << "No leaves the dialog as it was";
        }
    }
}

// After a Load, or once the user typed into the form (even if the text is
// gone again), a Save writes at once, as it always did.
TEST(PilotSave, AfterALoadOrTypingASaveWritesWithoutAsking) {
    // `act` does one thing to the shown dialog; `rank` and `score` are what the Save must then
    // write into B.PLT.
    struct Case {
        const char* how;
        std::function<void(PilotHarness&)> act;
        std::uint8_t rank;
        std::int32_t score;
    };
    // Real keys are used because typing itself is what counts: "typed and erased" and "option
    // chosen" leave values that write zeros, just like an empty form, and still must not ask. Down
    // in the empty rank box picks the first entry of the list, "General", hence 5.
    const std::vector<Case> cases = {
        {"load", [](PilotHarness& h) { h.loadWithSpace("A.PLT"); }, 3, 8},
        {"typed score",
         [](PilotHarness& h) {
             h.d().form->setFocus(*h.d().tbTODScore);
             h.backend.type("12");
             h.run();
         },
         0, 12},
        {"typed and erased",
         [](PilotHarness& h) {
             h.d().form->setFocus(*h.d().tbTODScore);
             h.backend.type("5").key(Key::Backspace);
             h.run();
         },
         0, 0},
        {"rank picked",
         [](PilotHarness& h) {
             h.d().form->setFocus(*h.d().coRank);
             h.backend.key(Key::Down);
             h.run();
         },
         5, 0},
        {"option chosen",
         [](PilotHarness& h) {
             h.d().form->setFocus(*h.d().obKilledNo);
             h.backend.type(" ");
             h.run();
         },
         0, 0},
    };
    for (const Case& c : cases) {
        PilotHarness h;
        h.addPilot("A.PLT", {.killed = 1, .captured = 1, .rank = 3, .score = 8, .rating = 40000});
        const Bytes b = h.addPilot("B.PLT", kNoisy);
        h.show();
        c.act(h);
        h.select("B.PLT");
        h.pressEnterIn(*h.d().cbPilotOK);
        // A question would still be waiting for its answer here and would have kept the dialog
        // open.
        EXPECT_FALSE(h.shown()) << c.how;
        const Bytes after = h.bytesOf("B.PLT");
        EXPECT_EQ(after[3], c.rank) << c.how;
        EXPECT_EQ(scoreIn(after), c.score) << c.how;
        expectOnlyOwnedBytesChanged(b, after);
    }
}

// A double click in the roster loads, but Enter there saves. Had it loaded, the form would have
// taken over B.PLT's own values and the file would still hold its old score and rank.
TEST(PilotSave, EnterInTheRosterSavesAndDoesNotLoad) {
    PilotHarness h;
    const Bytes b = h.addPilot("B.PLT", kNoisy);
    h.openEditor();
    h.run();
    h.d().tbTODScore->setText(" 12");
    h.d().coRank->setText("Captain");
    h.select("B.PLT");
    h.pressEnterIn(*h.d().File1);
    EXPECT_FALSE(h.shown());
    const Bytes after = h.bytesOf("B.PLT");
    EXPECT_EQ(scoreIn(after), 12);
    EXPECT_EQ(after[3], 3);
    EXPECT_EQ(after[1], 0);
    expectOnlyOwnedBytesChanged(b, after);
}

}  // namespace
}  // namespace velkaro::pilots
