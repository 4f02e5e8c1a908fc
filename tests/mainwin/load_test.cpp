// Loading an overlay file through the Open dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ovl/craft_names.hpp"
#include "overlay_gen.hpp"
#include "support/app_harness.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;
using testsupport::Op;
namespace vga = ui::vga;

// Generates overlay files in the harness's directory, loads them through the Open dialog with
// scripted keys, and compares the program state, the controls and the screen with what was stored.
// A file has to exist before the keys that open it are run. Keys and `then` callbacks are only
// queued, and `run()` plays them in order, so a message box is checked in a callback placed
// between the key that raises it and the key that closes it. Each test builds its own harness, and
// so starts with no file loaded.
struct ReleaseCase {
    const char* code;
    const char* label;
    int items;
};

// The last five items are the user-defined craft in each release. With 22 items that leaves 17
// standard craft, and with 23 it leaves 18, the extra one being the B-Wing.
const std::vector<ReleaseCase> kReleases = {
    {"1.0", "V1.0 (Original)", 22},
    {"1.1", "V1.1 (Imp Pursuit)", 22},
    {"1.1a", "V1.1a (Imp Pursuit w/fix)", 22},
    {"1.2", "V1.2 (B-Wing)", 23},
};

TEST(Load, EveryReleaseByTypingItsNameInLowerCase) {
    for (const auto& c : kReleases) {
        AppHarness h;
        h.makeOverlay("XWING.OVL", c.code);
        h.open("xwing.ovl");
        Program& a = h.a();
        SCOPED_TRACE(c.code);
        // Stops the test here on a failed load, because the next check dereferences `version`.
        ASSERT_TRUE(a.state.fileLoaded());
        EXPECT_EQ(a.state.version->versionCode, c.code);
        const ui::ListBox& list = *a.ship.lbShips;
        ASSERT_EQ(list.itemCount(), c.items);
        EXPECT_EQ(list.item(0), "X-Wing");
        EXPECT_EQ(list.item(16), "Advanced TIE");
        // Index 17 is where the releases part. With 22 items the user-defined craft start there
        // (22 - 5 = 17); with 23 the B-Wing takes it and they start at 18.
        EXPECT_EQ(list.item(17), c.items == 23 ? "B-Wing" : "User Def #1");
        EXPECT_EQ(list.item(c.items - 5), "User Def #1");
        EXPECT_EQ(list.item(c.items - 1), "User Def #5");
        // Craft 0 is the current one after a load, but its list entry is not selected.
        EXPECT_EQ(list.selectedIndex(), -1);
        // The transfer dialog lists the standard craft only: 22 - 5 = 17, or 23 - 5 = 18.
        EXPECT_EQ(a.create.lbStdShips->itemCount(), c.items - 5);
        EXPECT_EQ(a.ship.versionLabel->caption(), c.label);
        EXPECT_EQ(a.ship.openFileLabel->caption(), "XWING.OVL");
        EXPECT_EQ(a.state.openFileName, "XWING.OVL");
        EXPECT_EQ(a.state.openFileDirectory, h.dir.path());
        EXPECT_EQ(a.state.currentShipIndex, 0);
        EXPECT_EQ(a.state.ships.size(), std::size_t(c.items));
        // These five entries are the ones greyed until a file is loaded.
        for (ui::MenuItem* m : {a.ship.WeaponsMenu, a.ship.OptionsMenu, a.ship.FileSave,
                                a.ship.FileSaveAs, a.ship.FileShipTransfer})
            EXPECT_TRUE(m->enabled) << m->name;
        // Only a load that succeeds closes the dialog; the failure tests below expect it to stay
        // shown.
        EXPECT_FALSE(h.desktop.isShown(*a.open.form));
        EXPECT_EQ(a.open.tbFilename->text(), "");
        // Green marks a setting as read from the file. A setting command turns its label yellow,
        // and at program start the labels are black.
        for (ui::Label* l : {a.ship.laserStatus, a.ship.projectilesStatus, a.ship.timerStatus})
            EXPECT_EQ(l->foreColour(), vga::Green);
    }
}

// Sets the fields of craft 0 by hand, so that the padding and number ranges shown in the boxes are
// known exactly.
TEST(Load, ShowsCraftZeroAsStoredWithoutSelectingIt) {
    AppHarness h;
    const ovl::GameVersion& v = *ovl::findGameVersion("1.2");
    auto spec = gen::defaultOverlaySpec(v, 3);
    spec.ships[0].shortName = ovl::FixedText<3>("X ");
    spec.ships[0].longName = ovl::FixedText<24>("X-Wing", ' ');  // blank-filled
    spec.ships[0].cockpitFileName = ovl::FixedText<5>("XW");
    // A negative hull has to keep its sign in the box. The pitch of 200 covers the other end:
    // taken as a signed byte it would show as -56.
    spec.ships[0].hull = -7;
    spec.ships[0].pitch = 200;
    testsupport::writeTestFile(h.path("XW.OVL"), gen::makeOverlay(spec));
    h.open("XW.OVL");
    ShipWindow& w = h.a().ship;
    EXPECT_EQ(w.tbShortName->text(), "X  ");
    // The box holds the whole 24-character field, 6 letters and 18 blanks, with nothing trimmed.
    EXPECT_EQ(w.tbLongName->text(), "X-Wing" + std::string(18, ' '));
    EXPECT_EQ(w.tbCPFileName->text(), "XW   ");
    EXPECT_EQ(w.tbHull->text(), "-7");
    EXPECT_EQ(w.tbPitch->text(), "200");
    EXPECT_EQ(w.lbShips->selectedIndex(), -1);
}

TEST(Load, SettingsFromThePatchSitesSetTheLabels) {
    AppHarness h;
    const ovl::GameVersion& v = *ovl::findGameVersion("1.0");
    auto spec = gen::defaultOverlaySpec(v, 3);
    // In order: laser power unlimited, projectiles not unlimited, mission timer disabled. The
    // third flag is inverted against its label, so true gives " OFF".
    spec.settings = {true, false, true};
    testsupport::writeTestFile(h.path("A.OVL"), gen::makeOverlay(spec));
    h.open("a.ovl");
    ShipWindow& w = h.a().ship;
    EXPECT_EQ(w.laserStatus->caption(), " ON");
    EXPECT_EQ(w.projectilesStatus->caption(), " OFF");
    EXPECT_EQ(w.timerStatus->caption(), " OFF");  // timer stopped
    EXPECT_TRUE(h.a().state.settings.missionTimerDisabled);
    // Mission Timer, On: yellow " ON", flag false.
    h.backend.alt('o').type("t").type("n");
    // The menu keys take effect only here, so the label checks have to follow.
    h.run();
    EXPECT_EQ(w.timerStatus->caption(), " ON");
    EXPECT_EQ(w.timerStatus->foreColour(), vga::Yellow);
    EXPECT_FALSE(h.a().state.settings.missionTimerDisabled);
}

TEST(Load, TheNameBoxShowsTheNameInUpperCaseWhileTheLoadRuns) {
    AppHarness h;
    h.queueOpen("missing.ovl");
    // The name has to be checked while the message is up, because a failed load empties the box
    // once the message is answered.
    h.backend.then([](const ui::CellGrid& g) {
        EXPECT_TRUE(g.contains("OVL File Not Found"));
        EXPECT_TRUE(g.contains("Version Info..."));
        EXPECT_TRUE(g.contains("MISSING.OVL"));
    });
    h.backend.key(ui::Key::Enter);
    h.run();
}

// With nothing typed, the load falls back on the file selected in the list. The two files are of
// different releases, so the version also tells which one was loaded.
TEST(Load, SelectedFileWithAnEmptyNameBox) {
    AppHarness h;
    h.makeOverlay("A.OVL", "1.1");
    h.makeOverlay("B.OVL", "1.2");
    // Tab to the file list, Down twice (the click copies the name), back to
    // the box, empty it, Enter.
    h.backend.alt('f').type("o").key(ui::Key::Tab).key(ui::Key::Tab);
    // The first Down lands on A.OVL and the second on B.OVL.
    h.backend.key(ui::Key::Down).key(ui::Key::Down);
    // Shows that the box really was filled, so that emptying it below is a true change.
    h.backend.then([&](const ui::CellGrid&) { EXPECT_EQ(h.a().open.tbFilename->text(), "B.OVL"); });
    // Two steps back undo the two Tabs and return the focus to the name box.
    h.backend.key(ui::Key::BackTab).key(ui::Key::BackTab);
    // One Backspace for each of the five characters of "B.OVL".
    for (int i = 0; i < 5; ++i) h.backend.key(ui::Key::Backspace);
    h.backend.key(ui::Key::Enter);
    h.run();
    ASSERT_TRUE(h.a().state.fileLoaded());
    EXPECT_EQ(h.a().state.openFileName, "B.OVL");
    EXPECT_EQ(h.a().state.version->versionCode, "1.2");
}

TEST(Load, DoubleClickOnAFileLoadsIt) {
    AppHarness h;
    h.makeOverlay("A.OVL", "1.1a");
    h.backend.alt('f').type("o").key(ui::Key::Tab).key(ui::Key::Tab).key(ui::Key::Down);
    h.backend.type(" ");  // Space: the keyboard's double click
    h.run();
    ASSERT_TRUE(h.a().state.fileLoaded());
    EXPECT_EQ(h.a().state.openFileName, "A.OVL");
}

// The label shows the name in upper case, while `openFileListedName` keeps the spelling found on
// disk.
TEST(Load, FindsTheOneNameThatMatchesIgnoringCase) {
    AppHarness h;
    h.makeOverlay("xw_lower.ovl", "1.0");
    h.open("XW_Lower.OVL");
    ASSERT_TRUE(h.a().state.fileLoaded());
    EXPECT_EQ(h.a().ship.openFileLabel->caption(), "XW_LOWER.OVL");
    EXPECT_EQ(h.a().state.openFileListedName, "xw_lower.ovl");
}

// After a good file: whatever went wrong leaves it loaded as it was.
struct FailureCase {
    const char* name;
    std::string typed;
    // Pieces of text that all have to be on the screen while the failure message is up.
    std::vector<std::string> messageParts;
};

TEST(Load, FailuresKeepTheOpenFileAndTheDialog) {
    // The first five never reach a file: a name with a directory, drive or wildcard is refused
    // even though "./GOOD.OVL" would lead to a real one. The last three name existing files whose
    // contents are refused.
    const std::vector<FailureCase> cases = {
        {"missing", "none.ovl", {"OVL File Not Found"}},
        {"empty name", "", {"OVL File Not Found"}},
        {"directory part", "./GOOD.OVL", {"OVL File Not Found"}},
        {"drive letter", "C:GOOD.OVL", {"OVL File Not Found"}},
        {"wildcard", "*.OVL", {"OVL File Not Found"}},
        {"unrecognised", "junk.ovl", {"Invalid .OVL File"}},
        {"tag in lower case", "lower.ovl", {"Invalid .OVL File"}},
        {"short", "short.ovl", {"Cannot load SHORT.OVL", "needs 186229"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness h;
        h.makeOverlay("GOOD.OVL", "1.0");
        // At 200000 bytes this is longer than the 186229 asked for in the short-file message, so
        // it is the contents that get it refused.
        testsupport::writeTestFile(h.path("JUNK.OVL"), std::vector<std::uint8_t>(200000, 0x41));
        auto lower = h.makeOverlay("LOWER.OVL", "1.0");
        // A single changed byte, the tag's letter in lower case, is enough to make an otherwise
        // good file unrecognised.
        lower[170166] = 'v';
        testsupport::writeTestFile(h.path("LOWER.OVL"), lower);
        auto shortFile = h.makeOverlay("SHORT.OVL", "1.2");
        // One byte too few, the smallest shortfall. The release is still recognised, so the
        // message can state the size needed.
        shortFile.resize(186229 - 1);
        testsupport::writeTestFile(h.path("SHORT.OVL"), shortFile);
        h.open("good.ovl");
        Program& a = h.a();
        a.ship.tbHull->setText("1234");  // an unsaved edit survives
        // A copy, not a reference, so that it still holds the old craft when compared after the
        // failed load.
        const auto ships = a.state.ships;

        h.queueOpen(c.typed);
        h.backend.type("y");  // discard the edit: the load then fails
        h.backend.then([&](const ui::CellGrid& g) {
            EXPECT_TRUE(g.contains("Version Info..."));
            for (const auto& part : c.messageParts) EXPECT_TRUE(g.contains(part)) << part;
        });
        h.backend.key(ui::Key::Enter);
        h.run();
        EXPECT_FALSE(h.desktop.quitRequested());
        // The dialog stays up with an empty box, ready for another name.
        EXPECT_TRUE(h.desktop.isShown(*a.open.form));
        EXPECT_EQ(a.open.tbFilename->text(), "");
        EXPECT_EQ(a.state.openFileName, "GOOD.OVL");
        EXPECT_EQ(a.state.version->versionCode, "1.0");
        EXPECT_EQ(a.state.ships, ships);
        EXPECT_EQ(a.ship.lbShips->itemCount(), 22);
        // Answering "y" gives up the edit only if the new file loads. Here it fails, so the
        // unsaved mark and the typed hull both remain.
        EXPECT_EQ(a.ship.openFileLabel->caption(), "GOOD.OVL *");
        EXPECT_EQ(a.ship.tbHull->text(), "1234");
    }
}

TEST(Load, AFileThatCannotBeOpenedOrReadIsReportedByName) {
    for (Op op : {Op::Open, Op::Read}) {
        AppHarness h;
        h.makeOverlay("GOOD.OVL", "1.2");
        // Set after the good file is in place, so the failure hits the load. One round fails on
        // opening and the other on reading, and both must give the same kind of message.
        h.fs.failNext(op, "Permission denied");
        h.queueOpen("good.ovl");
        h.backend.then([](const ui::CellGrid& g) {
            EXPECT_TRUE(g.contains("Cannot load GOOD.OVL"));
            EXPECT_TRUE(g.contains("Permission denied"));
        });
        h.backend.key(ui::Key::Enter);
        h.run();
        EXPECT_FALSE(h.a().state.fileLoaded());
        EXPECT_TRUE(h.desktop.isShown(*h.a().open.form));
        EXPECT_EQ(h.a().ship.lbShips->itemCount(), 0);
    }
}

TEST(Load, TransferListFollowsTheRelease) {
    AppHarness h;
    h.makeOverlay("A.OVL", "1.2");
    h.makeOverlay("B.OVL", "1.0");
    h.open("a.ovl");
    // Loading the same release twice must not add the B-Wing a second time: the count stays at 18.
    h.open("a.ovl");
    ui::ListBox& standard = *h.a().create.lbStdShips;
    ASSERT_EQ(standard.itemCount(), 18);
    EXPECT_EQ(standard.item(17), "B-Wing");
    EXPECT_EQ(standard.item(16), "Advanced TIE");
    h.open("b.ovl");
    // Going back to a release without the B-Wing removes it again, 18 to 17.
    EXPECT_EQ(standard.itemCount(), 17);
    EXPECT_EQ(standard.item(16), "Advanced TIE");
}

TEST(Load, ASecondFileDiscardsTheEditsOfTheFirst) {
    AppHarness h;
    h.makeOverlay("A.OVL", "1.2", 1);
    h.makeOverlay("B.OVL", "1.2", 2);
    h.open("a.ovl");
    h.a().ship.tbHull->setText("999");
    // Changed directly in the state, past the boxes. The second load has to replace this as well
    // as the text left in the hull box.
    h.a().state.ships[3].hull = 4321;
    h.queueOpen("b.ovl");
    h.backend.type("y");  // Discard them?
    h.run();
    EXPECT_EQ(h.a().state.openFileName, "B.OVL");
    EXPECT_NE(h.a().state.ships[3].hull, 4321);
    EXPECT_NE(h.a().ship.tbHull->text(), "999");
}

// Each showing of Open and Save As puts the focus in the name box, wherever
// the last showing left it: a typed name never goes to a list's type-ahead.
TEST(Load, OpenAndSaveAsAlwaysOpenWithTheFocusInTheNameBox) {
    AppHarness h;
    Program& a = h.a();
    h.makeOverlay("AXW.OVL", "1.0", 3);
    // The files differ in release, so the version check at the end shows which one was loaded.
    h.makeOverlay("XW12.OVL", "1.2", 4);
    h.open("axw.ovl");
    a.ship.tbHull->setText("4321");  // an edit that a wrong load would lose
    struct Case {
        const char* menuLetter;
        dialogs::FileDialog* d;
        std::vector<ui::Key> awayKeys;  // where the focus is left before Escape
    };
    // Different numbers of Tabs leave the focus on different controls before Escape. Both dialogs
    // are covered.
    for (const Case& c : {Case{"o", &a.open, {ui::Key::Tab, ui::Key::Tab}},
                          Case{"o", &a.open, {ui::Key::Tab, ui::Key::Tab, ui::Key::Tab}},
                          Case{"a", &a.saveAs, {ui::Key::Tab, ui::Key::Tab}},
                          Case{"a", &a.saveAs, {ui::Key::Tab}}}) {
        SCOPED_TRACE(std::string(c.menuLetter) + " " + std::to_string(c.awayKeys.size()));
        h.backend.alt('f').type(c.menuLetter);
        for (ui::Key k : c.awayKeys) h.backend.key(k);
        h.run();
        // Makes sure the focus did leave the name box; otherwise the check after the second
        // showing would prove nothing.
        ASSERT_NE(c.d->form->focused(), c.d->tbFilename);
        h.backend.key(ui::Key::Escape);
        h.backend.alt('f').type(c.menuLetter);
        h.run();
        EXPECT_EQ(c.d->form->focused(), c.d->tbFilename);
        // Closes the dialog so that the next case starts from the main window.
        h.backend.key(ui::Key::Escape);
        h.run();
    }

    // Shown again while still open (F6 to the main window, then the menu): the
    // typed text and the directory stay as they were.
    h.backend.alt('f').type("o").type("abc").key(ui::Key::Tab).key(ui::Key::Tab);
    h.backend.key(ui::Key::F6).alt('f').type("o");
    h.run();
    EXPECT_EQ(a.open.form->focused(), a.open.tbFilename);
    // Only closing the dialog empties the box. Choosing the menu entry while it is shown just
    // moves the focus.
    EXPECT_EQ(a.open.tbFilename->text(), "abc");
    EXPECT_EQ(a.open.Dir1->path(), h.dir.path());
    h.backend.key(ui::Key::Escape);

    // The sequence that loaded another file: Tab Tab, Escape, then a name.
    h.backend.alt('f').type("o").key(ui::Key::Tab).key(ui::Key::Tab).key(ui::Key::Escape);
    h.queueOpen("xw12.ovl");
    h.backend.type("y");  // the typed hull is discarded
    h.run();
    EXPECT_EQ(a.state.openFileName, "XW12.OVL");
    EXPECT_EQ(a.state.version->versionCode, "1.2");
}

TEST(Load, CancelEmptiesTheBoxAndKeepsTheWorkingDirectory) {
    AppHarness h;
    // Read before the dialog is used, to compare with the directory after Escape.
    const std::string before = h.fs.currentDirectory();
    h.backend.alt('f').type("o").type("abc").key(ui::Key::Escape);
    h.run();
    EXPECT_FALSE(h.desktop.isShown(*h.a().open.form));
    EXPECT_EQ(h.a().open.tbFilename->text(), "");
    EXPECT_EQ(h.fs.currentDirectory(), before);
}

}  // namespace
}  // namespace velkaro::mainwin
