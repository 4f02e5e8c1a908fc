// Saving in place and under a new name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "overlay_gen.hpp"
#include "ovl/expected_layout.hpp"
#include "support/app_harness.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;
using testsupport::Op;
using ui::Key;
namespace expected = ovl::expected;

// Saves edited overlay files through the program's own windows and compares the bytes on disk with
// the bytes expected. The fixture loads a generated file and keeps its contents in original; the
// tests edit boxes or choose menu items, queue a save with its answers, and let run() play the
// queue. Answers and screen checks must therefore be queued before run(). Expected positions and
// timer bytes come from expected::kReleases, looked up by release code, and failures of file
// operations are set up through h.fs.
const expected::Release& release(const std::string& code) {
    for (const auto& r : expected::kReleases)
        if (code == r.code) return r;
    throw std::logic_error(code);
}

std::uint64_t recordAt(const expected::Release& r, int index) {
    return r.table + expected::kRecordSize * static_cast<std::uint64_t>(index);
}

// Stores the low byte first: 1234 is 0x04D2 and becomes D2 04. The two bytes must already exist in
// b, which is never grown here.
void putI16(std::vector<std::uint8_t>& b, std::uint64_t at, int v) {
    b[at] = static_cast<std::uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// Adds neither padding nor an end mark, so the caller passes the fill as part of the text, as in
// "AB " for a name of three characters.
void putText(std::vector<std::uint8_t>& b, std::uint64_t at, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) b[at + i] = static_cast<std::uint8_t>(text[i]);
}

// Directories are left out. A leftover temporary copy or journal raises the number, which is how
// the tests below notice one.
int fileCount(AppHarness& h) {
    const auto entries = h.fs.list(h.dir.path());
    int files = 0;
    for (const auto& e : *entries) files += e.isDirectory ? 0 : 1;
    return files;
}

struct Saving : ::testing::Test {
    AppHarness h;
    std::vector<std::uint8_t> original;
    // May be called again within a test: the file is written afresh and opened over the one
    // already loaded, so a pass does not depend on what the pass before it did.
    void load(const std::string& code = "1.2") {
        original = h.makeOverlay("XW.OVL", code, 11);
        // Asked before the open is queued, because the discard question appears only when
        // something is unsaved. Without that question the "y" would be a stray key.
        const bool asks = unsavedChanges(h.a().shipView);
        h.queueOpen("xw.ovl");
        if (asks) h.backend.type("y");  // what the last case left unsaved goes
        h.run();
        ASSERT_TRUE(h.a().state.fileLoaded());
    }
    ShipWindow& w() { return h.a().ship; }
};

// The boxes are stored into the record before the question is answered, so No keeps the file but
// not the typed text: -3 becomes 32000 in both box and record. The save fills "Hero" with 20 NULs
// up to 24 characters, where a mere change of craft fills with blanks.
TEST_F(Saving, NoWritesNothingButAdjustsTheBoxesAndTheRecord) {
    load();
    w().tbLongName->setText("Hero");
    w().tbHull->setText("-3");
    h.queueSave(false);
    h.backend.then([](const ui::CellGrid&) {});
    h.run();
    EXPECT_EQ(h.bytesOf("XW.OVL"), original);
    EXPECT_EQ(w().tbLongName->text(), "Hero" + std::string(20, '\0'));
    EXPECT_EQ(w().tbHull->text(), "32000");
    EXPECT_EQ(h.a().state.ships[0].hull, 32000);
    EXPECT_EQ(h.a().state.ships[0].longName.str(), "Hero" + std::string(20, '\0'));
}

TEST_F(Saving, TheQuestionAndYesWriteExactlyTheEditedBytes) {
    load("1.2");
    const auto& r = release("1.2");
    // Edit craft 3 (through the list) and craft 0's settings.
    w().lbShips->setSelectedIndex(3);
    // Called by hand after the index is set: it stores the boxes of the craft being left and shows
    // craft 3, so the edits below go into record 3.
    chooseCraft(h.a().shipView);
    w().tbHull->setText("1234");
    w().tbLongName->setText(std::string(22, 'N') + " x");  // 24 chars: kept, no blanks at the end
    w().tbShortName->setText("AB");
    w().tbSpeed->setText("12.5");
    w().tbAccel->setText("300");
    h.backend.alt('o').type("t").type("f");  // timer off
    h.backend.alt('o').type("l").type("n");  // laser on
    h.queueSave(false);  // first No...
    // The second save goes through the menu keys so that the question can be read off the screen
    // before it is answered.
    h.backend.alt('f').type("s");
    h.backend.then([](const ui::CellGrid& g) {
        EXPECT_TRUE(g.contains("Save Changes..."));
        EXPECT_TRUE(g.contains("About to save changes!"));
        EXPECT_TRUE(g.contains("     Are you sure?    "));
    });
    h.backend.key(Key::Left).key(Key::Enter);  // ...then Yes
    h.run();

    // Starting from the loaded bytes makes the comparison cover the whole file: a byte changed
    // anywhere but in the places patched here fails the test.
    std::vector<std::uint8_t> want = original;
    const std::uint64_t base = recordAt(r, 3);
    putText(want, base + 0, "AB ");
    putText(want, base + 10, std::string(22, 'N') + " x");
    putI16(want, base + 46, 1234);
    // 12.5 lies halfway between two whole numbers and goes to the even one, 12. The 300 typed for
    // the acceleration is above its limit and is stored as 255 in a single byte.
    putI16(want, base + 50, 12);
    want[base + 52] = 255;
    // The settings have no flag byte of their own here: laser on shows as five bytes of 0x90 at
    // r.laser, timer off as four at r.timer.
    for (int i = 0; i < 5; ++i) want[r.laser + i] = 0x90;
    for (int i = 0; i < 4; ++i) want[r.timer + i] = 0x90;
    EXPECT_EQ(h.bytesOf("XW.OVL"), want);
    EXPECT_EQ(w().laserStatus->caption(), " ON");
    EXPECT_EQ(w().laserStatus->foreColour(), ui::vga::Green);
    EXPECT_EQ(w().timerStatus->caption(), " OFF");
    EXPECT_EQ(w().timerStatus->foreColour(), ui::vga::Green);
    EXPECT_EQ(w().openFileLabel->caption(), "XW.OVL");
}

struct LongNameCase {
    std::string typed;
    std::string stored;
};

// The name is cut to 24 characters first, then loses its blanks at the end, then is filled with
// NULs. The third case fixes that order: the cut leaves 23 letters and a blank, and the blank
// turns into a NUL. Trimming before the cut would have left the blank in the file.
TEST_F(Saving, LongNamesAreStoredWithNuls) {
    load("1.0");
    const std::vector<LongNameCase> cases = {
        {"X-Wing", "X-Wing" + std::string(18, '\0')},
        {"X-Wing   ", "X-Wing" + std::string(18, '\0')},
        // 26 characters whose 24th is a blank and 23rd is not.
        {std::string(23, 'A') + " BC", std::string(23, 'A') + std::string(1, '\0')},
        {"", std::string(24, '\0')},
    };
    const auto& r = release("1.0");
    // The passes save over one another, so the empty name at the end also shows that nothing of
    // the 23 letters before it stays behind.
    for (const auto& c : cases) {
        w().tbLongName->setText(c.typed);
        h.queueSave(true);
        h.run();
        const auto bytes = h.bytesOf("XW.OVL");
        // The long name takes bytes 10 to 33 of the record. Building the string from two iterators
        // keeps its NULs, which a C string would end at.
        EXPECT_EQ(std::string(bytes.begin() + long(recordAt(r, 0) + 10),
                              bytes.begin() + long(recordAt(r, 0) + 34)),
                  c.stored)
            << c.typed;
    }
}

TEST_F(Saving, TimerRunningWritesTheReleasesOriginalBytes) {
    for (const char* code : {"1.0", "1.1", "1.1a", "1.2"}) {
        AppHarness hh;
        const ovl::GameVersion& v = *ovl::findGameVersion(code);
        auto spec = gen::defaultOverlaySpec(v, 2);
        // The file starts with the timer disabled, so the release's own timer bytes can get there
        // only by the save. With a running timer they would match without any write.
        spec.settings.missionTimerDisabled = true;
        testsupport::writeTestFile(hh.path("T.OVL"), gen::makeOverlay(spec));
        hh.open("t.ovl");
        hh.backend.alt('o').type("t").type("n");
        hh.queueSave(true);
        hh.run();
        const auto& r = release(code);
        const auto bytes = hh.bytesOf("T.OVL");
        EXPECT_TRUE(std::equal(r.timerBytes.begin(), r.timerBytes.end(), bytes.begin() + long(r.timer)))
            << code;
    }
}

// The second save is held against the first and not against the loaded file, because the rule is
// that a save leaves nothing for the next one to change.
TEST_F(Saving, SavingTwiceWithoutEditsGivesTheSameFile) {
    load("1.1");
    h.queueSave(true);
    h.run();
    const auto once = h.bytesOf("XW.OVL");
    h.queueSave(true);
    h.run();
    EXPECT_EQ(h.bytesOf("XW.OVL"), once);
    EXPECT_EQ(once.size(), original.size());
}

TEST_F(Saving, AFailedWriteIsReportedAndPutsTheFileBack) {
    struct Case {
        const char* what;
        bool hardLinked;  // written in place behind a journal
        Op failing;
        // Calls of the failing operation that still succeed: 4 lets four writes through and fails
        // the fifth.
        int successes;
    };
    const Case cases[] = {
        {"the new file's write", false, Op::Append, 0},
        {"the rename over the file", false, Op::Replace, 0},
        // The fifth write in place fails: some craft are already written by then.
        {"a write in place", true, Op::Write, 4},
        {"the flush in place", true, Op::Flush, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("1.2");
        if (c.hardLinked) {
            // A second name for the same file rules out the rename: replacing XW.OVL would leave
            // SAME.OVL with the old contents. This brings the save to its in-place path.
            ASSERT_EQ(::link(h.path("XW.OVL").c_str(), h.path("SAME.OVL").c_str()), 0);
        }
        // Changes craft 0, 3, 6 and so on up to 21, eight records in all, so that the in-place
        // save has more than four writes to make. Craft 0 then takes 4321 from its box when the
        // save stores the fields.
        for (int i = 0; i < 23; i += 3) h.a().state.ships[static_cast<std::size_t>(i)].hull = 99;
        w().tbHull->setText("4321");
        h.backend.alt('o').type("p").type("n");
        h.fs.failAfter(c.failing, c.successes, "No space left on device");
        h.queueSave(true);
        h.backend.then([](const ui::CellGrid& g) {
            EXPECT_TRUE(g.contains("Could not save XW.OVL"));
            EXPECT_TRUE(g.contains("No space left on device"));
            EXPECT_TRUE(g.contains("Nothing was changed in the file."));
        });
        h.backend.key(Key::Enter);
        h.run();
        h.fs.clear();
        // For the hard-linked cases this proves the way back: writes that had already reached the
        // file are undone from the journal.
        EXPECT_EQ(h.bytesOf("XW.OVL"), original);
        EXPECT_EQ(w().projectilesStatus->foreColour(), ui::vga::Yellow);  // not in the file
        EXPECT_EQ(fileCount(h), c.hardLinked ? 2 : 1) << "no copy or journal left";
        // Removing a name that does not exist is no error, so this also runs after the cases
        // without a link. Left in place, SAME.OVL would make the next link() fail.
        std::filesystem::remove(h.path("SAME.OVL"));
    }
}

// There is no reload between the passes. The failed save leaves the laser setting unsaved, shown
// by the yellow label, so the second pass still has something to write.
TEST_F(Saving, AFileThatCanNoLongerBeOpenedIsReported) {
    load("1.2");
    for (Op op : {Op::Open, Op::Flush}) {
        h.fs.failNext(op, "Read-only file system");
        h.backend.alt('o').type("l").type("n");
        h.queueSave(true);
        h.backend.then([](const ui::CellGrid& g) {
            EXPECT_TRUE(g.contains("Could not save XW.OVL"));
            EXPECT_TRUE(g.contains("Read-only file system"));
        });
        h.backend.key(Key::Enter);
        h.run();
        EXPECT_EQ(w().laserStatus->foreColour(), ui::vga::Yellow);
        EXPECT_EQ(h.bytesOf("XW.OVL"), original);
    }
}

TEST_F(Saving, SaveAsWritesTheSameBytesAsSaveAndLeavesTheOriginal) {
    load("1.2");
    w().tbPitch->setText("17");
    h.queueSaveAs("copy.ovl");
    h.run();
    EXPECT_EQ(h.bytesOf("XW.OVL"), original);
    const auto copy = h.bytesOf("COPY.OVL");
    EXPECT_EQ(h.a().state.openFileName, "COPY.OVL");
    EXPECT_EQ(w().openFileLabel->caption(), "COPY.OVL");
    EXPECT_EQ(w().versionLabel->caption(), "V1.2 (B-Wing)");
    EXPECT_FALSE(h.desktop.isShown(*h.a().saveAs.form));
    EXPECT_EQ(h.a().saveAs.tbFilename->text(), "");
    // Save would have written the same into the original.
    h.queueSave(true);
    h.run();
    // A successful Save As makes the copy the open file, and later saves go there.
    EXPECT_EQ(h.bytesOf("COPY.OVL"), copy);  // Save now writes the copy
    EXPECT_EQ(h.bytesOf("XW.OVL"), original);
    auto expectedBytes = original;
    expectedBytes[recordAt(release("1.2"), 0) + 63] = 17;
    EXPECT_EQ(copy, expectedBytes);
    // No temporary file is left, and the copy keeps the permission bits.
    EXPECT_EQ(fileCount(h), 2);
}

TEST_F(Saving, SaveAsNeverAsksAndKeepsPermissions) {
    load("1.0");
    // Set after the load, so the copy must take the mode the file has when it is saved, not one
    // remembered from opening it.
    ASSERT_EQ(::chmod(h.path("XW.OVL").c_str(), 0640), 0);
    h.queueSaveAs("b.ovl");
    h.backend.then([](const ui::CellGrid& g) { EXPECT_FALSE(g.contains("Save Changes...")); });
    h.run();
    EXPECT_EQ(testsupport::filePermissions(h.path("B.OVL")), 0640);
}

// The dialog stays open and the open file keeps its name; Escape closes the dialog so that the
// next pass starts from the main window.
TEST_F(Saving, SaveAsWithAnEmptyOrBlankNameDoesNothing) {
    load("1.0");
    for (const char* typed : {"", " ", "   "}) {
        h.queueSaveAs(typed);
        h.run();
        EXPECT_TRUE(h.desktop.isShown(*h.a().saveAs.form));
        EXPECT_EQ(h.a().state.openFileName, "XW.OVL");
        h.backend.key(Key::Escape);
        h.run();
    }
}

// Blanks around a typed name are not part of it.
TEST_F(Saving, SaveAsDropsBlanksAroundTheName) {
    load("1.0");
    for (const char* typed : {" x.ovl", "y.ovl  ", "  z z.ovl "}) {
        h.queueSaveAs(typed);
        h.run();
        EXPECT_FALSE(h.desktop.isShown(*h.a().saveAs.form)) << typed;
    }
    EXPECT_EQ(h.a().state.openFileName, "Z Z.OVL");
    EXPECT_EQ(w().openFileLabel->caption(), "Z Z.OVL");
    for (const char* name : {"X.OVL", "Y.OVL", "Z Z.OVL"})
        EXPECT_EQ(h.bytesOf(name), original) << name;
    // The original and three copies. The blank inside "z z.ovl" belongs to the name and is kept.
    EXPECT_EQ(fileCount(h), 4);
}

struct SaveAsFailure {
    const char* what;
    std::string typed;
    // Op::List marks the cases where no failure is set up: there the typed name alone is refused.
    Op failing;
    std::string messagePart;
};

TEST_F(Saving, SaveAsFailuresLeaveEverythingAsItWas) {
    const std::vector<SaveAsFailure> cases = {
        {"existing name", "other.ovl", Op::List, "already in"},
        {"directory part", "../x.ovl", Op::List, "drive, a directory"},
        {"new file fails", "new.ovl", Op::Create, "No space left on device"},
        {"write fails", "new.ovl", Op::Append, "No space left on device"},
        {"flush fails", "new.ovl", Op::Flush, "No space left on device"},
        {"naming fails", "new.ovl", Op::Link, "No space left on device"},
        {"directory flush fails", "new.ovl", Op::SyncDirectory, "No space left on device"},
    };
    load("1.2");
    w().tbHull->setText("4321");  // something to write: unchanged records are not rewritten
    testsupport::writeTestFile(h.path("OTHER.OVL"), {1, 2, 3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.failing != Op::List) h.fs.failNext(c.failing, "No space left on device");
        h.queueSaveAs(c.typed);
        h.backend.then([&](const ui::CellGrid& g) { EXPECT_TRUE(g.contains(c.messagePart)); });
        h.backend.key(Key::Enter);
        h.run();
        h.fs.clear();
        EXPECT_EQ(h.a().state.openFileName, "XW.OVL");
        // The star marks unsaved changes. Hull 4321 never reaches a file, so it stays unsaved
        // through all the passes and one load serves them all.
        EXPECT_EQ(w().openFileLabel->caption(), "XW.OVL *");
        EXPECT_TRUE(h.desktop.isShown(*h.a().saveAs.form));
        EXPECT_EQ(h.bytesOf("OTHER.OVL"), (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_EQ(h.bytesOf("XW.OVL"), original);
        // XW.OVL and OTHER.OVL. When the directory flush fails the copy already has its final
        // name, so the program has to take NEW.OVL away again.
        EXPECT_EQ(fileCount(h), 2) << "no temporary copy left";
        h.backend.key(Key::Escape);
        h.run();
    }
}

}  // namespace
}  // namespace velkaro::mainwin
