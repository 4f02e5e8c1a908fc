// What the dialog does when a Load or a Save cannot be done: no file
// selected, a file too short, a file that cannot be opened, read or written,
// and a working directory moved away from the roster's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pilot_harness.hpp"

namespace velkaro::pilots {
namespace {

using harness::Bytes;
using harness::PilotHarness;
using testsupport::Op;

// The dialog's values, to check that a failed command leaves them alone.
struct Shown {
    std::string score, rank, rating;
    bool killedYes, killedNo, capturedYes, capturedNo;
    bool operator==(const Shown&) const = default;
};

Shown shownIn(PilotsDialog& d) {
    return {d.tbTODScore->text(),      d.coRank->text(),         d.coRating->text(),
            d.obKilledYes->selected(), d.obKilledNo->selected(), d.obCapturedYes->selected(),
            d.obCapturedNo->selected()};
}

void fillIn(PilotsDialog& d) {
    d.tbTODScore->setText(" 4711");
    d.coRank->setText("General");
    d.coRating->setText("Top Ace");
    d.obKilledYes->setSelected(true);
    d.obCapturedYes->setSelected(true);
}

// Queues `key` in the focused control, a look at the message box, and OK.
void expectMessage(PilotHarness& h, std::vector<std::string> lines) {
    h.backend.then([&h, lines](const ui::CellGrid& g) {
        EXPECT_TRUE(h.desktop.messageBoxOpen());
        EXPECT_TRUE(g.contains("Edit Pilot Data"));
        for (const std::string& line : lines) EXPECT_TRUE(g.contains(line)) << line;
    });
    h.backend.key(ui::Key::Enter);
    h.backend.then([&h](const ui::CellGrid&) { EXPECT_FALSE(h.desktop.messageBoxOpen()); });
}

TEST(PilotFaults, SaveWithNoFileSelectedWritesNothingAndSaysSo) {
    struct Case {
        const char* how;
        bool withFiles;
    };
    for (const Case& c : {Case{"OK", true}, Case{"Enter in the score", true},
                          Case{"Enter in an empty roster", false}}) {
        PilotHarness h;
        Bytes before;
        if (c.withFiles) before = h.addPilot("P.PLT", {.seed = 6});
        h.show();
        fillIn(h.d());
        const Shown values = shownIn(h.d());
        const int opens = h.fs.calls(Op::Open);
        ui::Control* target = h.d().cbPilotOK;
        if (std::string(c.how) == "Enter in the score") target = h.d().tbTODScore;
        if (!c.withFiles) target = h.d().File1;
        h.d().form->setFocus(*target);
        h.backend.key(ui::Key::Enter);
        expectMessage(h, {"No pilot file is selected."});
        h.run();
        EXPECT_EQ(h.fs.calls(Op::Open), opens) << c.how;
        const auto listed = h.fs.list(h.dir.path());
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->size(), c.withFiles ? 1u : 0u) << "no file created: " << c.how;
        if (c.withFiles) {
            EXPECT_EQ(h.bytesOf("P.PLT"), before);
        }
        EXPECT_TRUE(h.shown()) << c.how;
        EXPECT_EQ(shownIn(h.d()), values) << c.how;
    }
}

TEST(PilotFaults, LoadWithNoFileSelectedSaysSo) {
    PilotHarness h;
    h.show();
    fillIn(h.d());
    const Shown values = shownIn(h.d());
    h.d().form->setFocus(*h.d().File1);
    h.backend.type(" ");
    expectMessage(h, {"No pilot file is selected."});
    h.run();
    EXPECT_EQ(shownIn(h.d()), values);
    EXPECT_TRUE(h.shown());
}

TEST(PilotFaults, AShortFileIsNamedAndNeverExtended) {
    for (std::size_t size : {0u, 1u, 9u}) {
        PilotHarness h;
        const Bytes before(size, 0x21);
        h.addFile("SHORT.PLT", before);
        const std::string reason = "the file is " + std::to_string(size) +
                                   " bytes long; a pilot file has at least 10 bytes";
        h.show();
        fillIn(h.d());
        const Shown values = shownIn(h.d());

        h.select("SHORT.PLT");
        h.d().form->setFocus(*h.d().File1);
        h.backend.type(" ");  // Load
        expectMessage(h, {"Cannot load the pilot file SHORT.PLT:", reason});
        h.backend.key(ui::Key::Enter);  // Save
        expectMessage(h, {"Cannot save the pilot file SHORT.PLT:", reason});
        h.run();
        EXPECT_EQ(h.bytesOf("SHORT.PLT"), before) << size;
        EXPECT_EQ(shownIn(h.d()), values) << size;
        EXPECT_TRUE(h.shown()) << "the dialog stays for another choice";
    }
}

TEST(PilotFaults, AFileThatCannotBeOpenedReadOrWrittenIsNamedWithTheReason) {
    struct Case {
        Op op;
        bool save;  // else Load
        const char* reason;
    };
    const std::vector<Case> cases = {
        {Op::Open, false, "Permission denied"},
        {Op::Read, false, "Input/output error"},
        // A save writes a whole new file, as an overlay file's Save does.
        {Op::Open, true, "Read-only file system"},
        {Op::Append, true, "No space left on device"},
        {Op::Flush, true, "Disk quota exceeded"},
    };
    for (const Case& c : cases) {
        PilotHarness h;
        const Bytes before = h.addPilot("BAD.PLT", {.seed = 13, .rank = 1, .score = 2});
        h.show();
        fillIn(h.d());
        const Shown values = shownIn(h.d());
        h.select("BAD.PLT");
        h.fs.failNext(c.op, c.reason);
        h.d().form->setFocus(*h.d().File1);
        if (c.save) {
            h.backend.key(ui::Key::Enter);
            expectMessage(h, {"Cannot save the pilot file BAD.PLT:", c.reason});
        } else {
            h.backend.type(" ");
            expectMessage(h, {"Cannot load the pilot file BAD.PLT:", c.reason});
        }
        h.run();
        EXPECT_EQ(h.fs.failures(c.op), 1) << c.reason;
        EXPECT_EQ(shownIn(h.d()), values) << c.reason;
        EXPECT_TRUE(h.shown()) << c.reason;
        if (c.op != Op::Flush) {
            EXPECT_EQ(h.bytesOf("BAD.PLT"), before) << c.reason;
        }
        EXPECT_EQ(h.bytesOf("BAD.PLT").size(), before.size()) << c.reason;
    }
}

TEST(PilotFaults, ARealOpenFailureGivesTheSystemsReason) {
    // The file went away after the roster was read.
    PilotHarness h;
    h.addPilot("GONE.PLT", {});
    h.show();
    h.select("GONE.PLT");
    ASSERT_TRUE(h.fs.remove(h.dir.file("GONE.PLT")));
    h.d().form->setFocus(*h.d().File1);
    h.backend.type(" ");
    expectMessage(h, {"Cannot load the pilot file GONE.PLT:", "No such file or directory"});
    h.backend.key(ui::Key::Enter);  // Save; nothing was loaded, so it asks first
    h.backend.then([](const ui::CellGrid& g) {
        EXPECT_TRUE(g.contains("Overwrite GONE.PLT with empty values?"));
    });
    h.backend.type("y");
    expectMessage(h, {"Cannot save the pilot file GONE.PLT:", "No such file or directory"});
    h.run();
    EXPECT_FALSE(testsupport::fileExists(h.dir.file("GONE.PLT"))) << "Save creates no file";
}

TEST(PilotFaults, LoadAndSaveUseTheRostersDirectoryWhateverTheWorkingDirectory) {
    PilotHarness h;
    const Bytes roster =
        h.addPilot("P.PLT", {.seed = 1, .killed = 1, .rank = 4, .score = 100, .rating = 50000});
    testsupport::TempDir elsewhere;
    const Bytes decoy = gen::makePilot({.seed = 2, .rank = 1, .score = -5, .rating = 1});
    testsupport::writeTestFile(elsewhere.file("P.PLT"), decoy);
    ASSERT_TRUE(h.fs.setCurrentDirectory(elsewhere.path()));

    h.openEditor();
    h.run();
    EXPECT_EQ(h.d().File1->path(), h.dir.path()) << "showing never moves the list";
    h.loadWithSpace("P.PLT");
    EXPECT_EQ(h.d().coRank->text(), "Commander");
    EXPECT_EQ(h.d().tbTODScore->text(), " 100");
    h.d().tbTODScore->setText(" 101");
    h.pressEnterIn(*h.d().cbPilotOK);
    EXPECT_EQ(testsupport::readFileBytes(elsewhere.file("P.PLT")), decoy);
    const Bytes after = h.bytesOf("P.PLT");
    EXPECT_EQ(harness::scoreIn(after), 101);
    harness::expectOnlyOwnedBytesChanged(roster, after);
}

// The game writes a pilot file after every mission: OK into the file loaded,
// once it has changed on disk, asks first; No leaves the game's bytes, Yes
// writes the dialog's values over them. Another file selected never asks.
TEST(PilotFaults, OkIntoAPilotFileChangedSinceItsLoadAsksFirst) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        PilotHarness h;
        h.addPilot("P.PLT", {.seed = 1, .rank = 4, .score = 100});
        h.openEditor();
        h.run();
        h.loadWithSpace("P.PLT");
        const Bytes byTheGame = gen::makePilot({.seed = 3, .size = 400, .rank = 2, .score = 868});
        testsupport::writeTestFile(h.dir.file("P.PLT"), byTheGame);
        h.d().tbTODScore->setText(" 777");
        h.d().form->setFocus(*h.d().cbPilotOK);
        h.backend.key(ui::Key::Enter);
        h.backend.then([](const ui::CellGrid& g) {
            EXPECT_TRUE(g.contains("P.PLT has changed on disk since it was loaded.")) << g.text();
            EXPECT_TRUE(g.contains("Save over it?"));
        });
        h.backend.type(yes ? "y" : "n");
        h.run();
        const Bytes after = h.bytesOf("P.PLT");
        if (yes) {
            EXPECT_EQ(harness::scoreIn(after), 777);
            harness::expectOnlyOwnedBytesChanged(byTheGame, after);
            EXPECT_FALSE(h.shown());
        } else {
            EXPECT_EQ(after, byTheGame);
            EXPECT_TRUE(h.shown()) << "the values stay for another try";
            EXPECT_EQ(h.d().tbTODScore->text(), " 777");
        }
    }
    // The values loaded from one file saved into another: nothing to ask.
    PilotHarness h;
    h.addPilot("A.PLT", {.seed = 1, .score = 5});
    const Bytes b = h.addPilot("B.PLT", {.seed = 2, .score = 6});
    h.openEditor();
    h.run();
    h.loadWithSpace("A.PLT");
    testsupport::writeTestFile(h.dir.file("A.PLT"), gen::makePilot({.seed = 4, .score = 9}));
    h.select("B.PLT");
    h.pressEnterIn(*h.d().cbPilotOK);
    EXPECT_FALSE(h.desktop.messageBoxOpen());
    EXPECT_EQ(harness::scoreIn(h.bytesOf("B.PLT")), 5);
    harness::expectOnlyOwnedBytesChanged(b, h.bytesOf("B.PLT"));
}

// A journal of a write that stopped (an apply into the pilot file, killed):
// the dialog's load puts the old bytes back and says so, and its save never
// leaves a journal that a later load would play over the saved values.
TEST(PilotFaults, LoadAndSaveDealWithAJournalFirst) {
    PilotHarness h;
    const Bytes old = h.addPilot("P.PLT", {.seed = 1, .rank = 4, .score = 100});
    Bytes now = old;
    now[4] = 0x64 + 0x0A;  // a score of 110
    Bytes torn = old;
    torn[4] = now[4];
    now[100] ^= 0xFF;  // a second range, not written
    testsupport::writeTestFile(h.dir.file("P.PLT"), torn);
    const std::string journal = h.dir.file(".P.PLT.velkaro-journal");
    testsupport::writeTestFile(journal, testsupport::journalOfFile(h.dir.file("P.PLT"), old, now));
    h.openEditor();
    h.run();
    h.select("P.PLT");
    h.d().form->setFocus(*h.d().File1);
    h.backend.type(" ");
    h.backend.then([](const ui::CellGrid& g) {
        EXPECT_TRUE(g.contains("Its old contents have been put back.")) << g.text();
    });
    h.backend.key(ui::Key::Enter);
    h.run();
    EXPECT_EQ(h.bytesOf("P.PLT"), old);
    EXPECT_FALSE(testsupport::fileExists(journal));
    EXPECT_EQ(h.d().tbTODScore->text(), " 100");

    // The same journal again, met by a save: put right first, then the save
    // (of a file changed since its load, so after a Yes).
    testsupport::writeTestFile(h.dir.file("P.PLT"), torn);
    testsupport::writeTestFile(journal, testsupport::journalOfFile(h.dir.file("P.PLT"), old, now));
    h.d().tbTODScore->setText(" 777");
    h.d().form->setFocus(*h.d().cbPilotOK);
    h.backend.key(ui::Key::Enter);
    h.backend.type("y");
    h.run();
    EXPECT_FALSE(testsupport::fileExists(journal));
    const Bytes saved = h.bytesOf("P.PLT");
    EXPECT_EQ(harness::scoreIn(saved), 777);
    harness::expectOnlyOwnedBytesChanged(old, saved);
}

}  // namespace
}  // namespace velkaro::pilots
