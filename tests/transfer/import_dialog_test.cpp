// The import dialog `Import`: its two groups of lists, the checks of OK in
// their order with their messages, boxes and focus, the confirmation, Cancel,
// and the working directory each way leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/app_harness.hpp"
#include "support/temp_dir.hpp"
#include "transfer/transfer_fixtures.hpp"

namespace velkaro::transfer {
namespace {

using fixtures::Bytes;
using fixtures::release;
using testsupport::AppHarness;
using testsupport::Op;
using ui::Key;

// A source folder with A.OVL ("1.0"), a destination folder with B.OVL
// ("1.2"), and in each a file that is no overlay file and one that is cut
// short of its ship table.
struct Folders {
    // Writes all files first and copies the destination's contents last, so destinationUnchanged()
    // compares against the finished folder. The harness is kept by reference and must outlive this
    // object. Constructing it touches only the disk; the dialog sees the folders once
    // queuePointLists has been played.
    explicit Folders(AppHarness& h) : h(h), src(h.path("src")), dst(h.path("dst")) {
        std::filesystem::create_directory(src);
        std::filesystem::create_directory(dst);
        a = write(src + "/A.OVL", fixtures::markedOverlay("1.0", 41, 1));
        auto bSpec = fixtures::markedOverlay("1.2", 42, 2);
        bSpec.settings = {true, false, true};
        b = write(dst + "/B.OVL", bSpec);
        for (const std::string& dir : {src, dst})
            testsupport::writeTestFile(dir + "/JUNK.BIN", Bytes(300000, 0x5A));
        auto shortA = fixtures::markedOverlay("1.0", 43, 1);
        // One byte short on purpose: the failure table expects "file is 182560 bytes, needs
        // 182561". This size and that message have to change together.
        shortA.size = 182560;
        write(src + "/SHORT.OVL", shortA);
        auto shortB = fixtures::markedOverlay("1.2", 44, 2);
        // The same one-byte cut for the other release, whose ship table needs 186229 bytes. The
        // two limits differ because A and B are of different releases, so a check using the wrong
        // release's layout would show up in the message.
        shortB.size = 186228;
        write(dst + "/SHORT.OVL", shortB);
        dstBefore = contents(dst);
    }

    // Returns the generated bytes so that a test can later compare the file with what was first
    // written, without reading it back. Static because the tests on the open file write into the
    // harness folder without building a Folders.
    static Bytes write(const std::string& path, const gen::OverlaySpec& spec) {
        Bytes bytes = gen::makeOverlay(spec);
        testsupport::writeTestFile(path, bytes);
        return bytes;
    }
    // Reads fixed names in a fixed order, so two results compare file by file with ==. A file
    // added to the destination fixture has to be named here as well to take part in the
    // comparison.
    static std::vector<Bytes> contents(const std::string& dir) {
        std::vector<Bytes> out;
        for (const char* name : {"B.OVL", "JUNK.BIN", "SHORT.OVL"})
            out.push_back(testsupport::readFileBytes(dir + "/" + name));
        return out;
    }
    bool destinationUnchanged() const { return contents(dst) == dstBefore; }

    AppHarness& h;
    std::string src, dst;
    Bytes a, b;
    std::vector<Bytes> dstBefore;
};

ImportDialog& dialog(AppHarness& h) { return h.a().import; }

// Only puts the menu keys in the backend's queue. Like the other queue helpers it has no effect
// until run() plays the queue, so the order of the calls in a test is the order in which the steps
// happen.
void queueOpenImport(AppHarness& h) { h.backend.alt('f').type("i"); }

// The lists of both groups on the two folders (their Change chains the file lists).
void queuePointLists(AppHarness& h, const std::string& src, const std::string& dst) {
    // The paths are captured by value because the step is played after this helper has returned;
    // the harness lives in the test and can be captured by reference. A failing ASSERT_TRUE leaves
    // this lambda, not the test that queued it.
    h.backend.then([&h, src, dst](const ui::CellGrid&) {
        ASSERT_TRUE(dialog(h).SrcDir->setPath(src));
        ASSERT_TRUE(dialog(h).DestDir->setPath(dst));
    });
}

void queueNames(AppHarness& h, const std::string& src, const std::string& dst) {
    // Sets the texts directly instead of typing them, so a test needs no focus change between the
    // boxes and can give a name as blanks, a wildcard or a path.
    h.backend.then([&h, src, dst](const ui::CellGrid&) {
        dialog(h).tbSrcFileName->setText(src);
        dialog(h).tbDestFileName->setText(dst);
    });
}

void queueClick(AppHarness& h, ui::Control& c) {
    // The bounds are read while queueing, before the dialog has been shown by the queued keys, so
    // the form must already hold its final position. One row down and two columns in lands inside
    // the control: on a button 3 rows high, that is the middle row.
    const ui::Rect r = dialog(h).form->screenBounds(c);
    h.backend.click(r.row + 1, r.col + 2);
}

void queueExpectBox(AppHarness& h, std::vector<std::string> lines, std::string title) {
    // Takes copies of the strings, as the step outlives the call. Each string is looked up on its
    // own, so a box is described by one string for each of its lines, and a failure names the line
    // that is absent.
    h.backend.then([lines, title](const ui::CellGrid& g) {
        for (const std::string& l : lines) EXPECT_TRUE(g.contains(l)) << l;
        EXPECT_TRUE(g.contains(title)) << title;
    });
}

void queueExpectConfirmation(AppHarness& h) {
    queueExpectBox(h,
                   {"Importing ship data will overwrite", "existing data in destination file",
                    "Are you sure you want to proceed?"},
                   "Import Confirmation");
}

void queueExpectNoBox(AppHarness& h) {
    // Looks at the desktop at the moment the step is played, so it has to be queued after the key
    // that closes the box.
    h.backend.then([&h](const ui::CellGrid&) { EXPECT_FALSE(h.desktop.messageBoxOpen()); });
}

TEST(ImportDialog, LayoutAndFocusOrder) {
    AppHarness h;
    queueOpenImport(h);
    h.run();
    ImportDialog& d = dialog(h);
    ASSERT_TRUE(h.desktop.isShown(*d.form));
    EXPECT_EQ(d.form->bounds, (ui::Rect{2, 12, 22, 58}));
    std::vector<std::string> order;
    for (ui::Control* c : d.form->tabOrder()) order.push_back(c->name());
    // The drive test at the end counts Tab presses along this order: DestDrive is five steps after
    // tbSrcFileName, and SrcDrive is four steps before DestDrive. Moving a control here means
    // changing those counts too.
    EXPECT_EQ(order, (std::vector<std::string>{"tbSrcFileName", "SrcDrive", "SrcDir", "lbSrcFiles",
                                               "tbDestFileName", "DestDrive", "DestDir",
                                               "lbDestFiles", "cbImportOK", "cbImportCancel"}));
    EXPECT_EQ(d.form->focused(), d.tbSrcFileName);
    EXPECT_EQ(d.form->defaultButton, d.cbImportOK);
    EXPECT_EQ(d.form->cancelButton, d.cbImportCancel);
    EXPECT_EQ(d.lbSrcFiles->pattern(), "*.*");
    EXPECT_EQ(d.lbDestFiles->pattern(), "*.*");
    const ui::CellGrid& g = h.render();
    EXPECT_TRUE(g.contains("Import Ship Data"));
    // Label positions are taken relative to the client area, with the source group at column 2 and
    // the destination group at column 24. The last argument of textAt is the length of the
    // expected text, so 13 goes with " Source File:" and has to follow a changed caption.
    const ui::Rect client = d.form->clientArea();
    EXPECT_EQ(g.textAt(client.row + 1, client.col + 2, 13), " Source File:");
    EXPECT_EQ(g.textAt(client.row + 1, client.col + 24, 11), " Dest File:");
    EXPECT_EQ(g.textAt(client.row + 5, client.col + 2, 11), " Src Drive:");
    EXPECT_EQ(g.textAt(client.row + 5, client.col + 24, 12), " Dest Drive:");
    EXPECT_EQ(d.form->screenBounds(*d.lbDestFiles),
              (ui::Rect{client.row + 12, client.col + 24, 8, 19}));
    EXPECT_EQ(d.form->screenBounds(*d.cbImportCancel),
              (ui::Rect{client.row + 5, client.col + 45, 3, 10}));
}

// Where the focus is after the message has been closed. Unchanged means the OK button, because the
// test presses OK with a click and the click moves the focus there.
enum class Focus { Unchanged, SourceBox, DestinationBox };
// One way for OK to fail, with the input and all that should be seen afterwards. The rows with
// asks false fail on the names alone, before the question; those with asks true get past it and
// fail on what is in the files or on a file operation.
struct Failure {
    const char* what;
    const char* source;
    const char* destination;
    // Played as a queued step just before the click on OK, so the operations done while opening
    // the dialog and pointing the lists come before the fault is set.
    std::function<void(AppHarness&)> fault;  // may be empty
    bool asks;                               // the confirmation comes first, answered Yes
    std::vector<std::string> lines;
    const char* title;
    // Box texts after the message. The box with the rejected name is emptied and the other keeps
    // its name in upper case: "missing.ovl" with "b.ovl" leaves "" and "B.OVL". When a name is
    // empty the check stops earlier and both texts stay as typed, so "b.ovl" remains in lower
    // case.
    const char* sourceAfter;
    const char* destinationAfter;
    Focus focus;
};

// clang-format off
const std::vector<Failure> kFailures = {
    {"source name empty", "", "b.ovl", {}, false,
     {"BOTH filenames must be specified"}, "Filename Error",
     "", "b.ovl", Focus::Unchanged},
    {"destination name empty", "a.ovl", "", {}, false,
     {"BOTH filenames must be specified"}, "Filename Error",
     "a.ovl", "", Focus::Unchanged},
    {"source missing", "missing.ovl", "b.ovl", {}, false,
     {"Source OVL File Not Found"}, "Import Error",
     "", "B.OVL", Focus::SourceBox},
    {"source of blanks", "   ", "B.OVL", {}, false,
     {"Source OVL File Not Found"}, "Import Error",
     "", "B.OVL", Focus::SourceBox},
    {"source with a directory part", "../src/A.OVL", "B.OVL", {}, false,
     {"Source OVL File Not Found"}, "Import Error",
     "", "B.OVL", Focus::SourceBox},
    {"source as a wildcard", "*.OVL", "B.OVL", {}, false,
     {"Source OVL File Not Found"}, "Import Error",
     "", "B.OVL", Focus::SourceBox},
    {"source only in the destination folder", "B.OVL", "B.OVL", {}, false,
     {"Source OVL File Not Found"}, "Import Error",
     "", "B.OVL", Focus::SourceBox},
    {"destination missing", "A.OVL", "missing.ovl", {}, false,
     {"Destination OVL File Not Found"}, "Import Error",
     "A.OVL", "", Focus::DestinationBox},
    {"destination only in the source folder", "A.OVL", "a.ovl", {}, false,
     {"Destination OVL File Not Found"}, "Import Error",
     "A.OVL", "", Focus::DestinationBox},
    {"source without a version tag", "junk.bin", "B.OVL", {}, true,
     {"JUNK.BIN is invalid .OVL File"}, "Version Info...",
     "", "B.OVL", Focus::Unchanged},
    {"destination without a version tag", "A.OVL", "junk.bin", {}, true,
     {"JUNK.BIN is invalid .OVL File"}, "Version Info...",
     "A.OVL", "", Focus::Unchanged},
    {"source shorter than its ship table", "short.ovl", "B.OVL", {}, true,
     {"Cannot import from SHORT.OVL:", "file is 182560 bytes, needs 182561",
      "Nothing was written."},
     "Import Error", "", "B.OVL", Focus::Unchanged},
    {"destination shorter than its ship table", "A.OVL", "short.ovl", {}, true,
     {"Cannot import into SHORT.OVL:", "file is 186228 bytes, needs 186229",
      "Nothing was changed in the file."},
     "Import Error", "A.OVL", "", Focus::Unchanged},
    {"source cannot be read", "A.OVL", "B.OVL",
     [](AppHarness& h) { h.fs.failAfter(Op::Read, 3, "Input/output error"); }, true,
     {"Cannot import from A.OVL:", "Input/output error", "Nothing was written."},
     "Import Error", "", "B.OVL", Focus::Unchanged},
    {"destination cannot be opened for writing", "A.OVL", "B.OVL",
     [](AppHarness& h) { h.fs.failAfter(Op::Open, 1, "Permission denied"); }, true,
     {"Cannot import into B.OVL:", "Permission denied", "Nothing was changed in the file."},
     "Import Error", "A.OVL", "", Focus::Unchanged},
    {"a write into the destination fails", "A.OVL", "B.OVL",
     [](AppHarness& h) { h.fs.failNext(Op::Append, "No space left on device"); }, true,
     {"Cannot import into B.OVL:", "No space left on device",
      "Nothing was changed in the file."},
     "Import Error", "A.OVL", "", Focus::Unchanged},
    {"the destination cannot be flushed", "A.OVL", "B.OVL",
     [](AppHarness& h) { h.fs.failNext(Op::Flush, "Input/output error"); }, true,
     {"Cannot import into B.OVL:", "Input/output error", "Nothing was changed in the file."},
     "Import Error", "A.OVL", "", Focus::Unchanged},
};
// clang-format on

TEST(ImportDialog, EveryFailedCheckHasItsMessageBoxAndFocus) {
    for (const Failure& c : kFailures) {
        SCOPED_TRACE(c.what);
        // A new application and new folders for each row, so that an injected fault, an emptied
        // box or a moved focus cannot carry over to the next row.
        AppHarness h;
        Folders f(h);
        ImportDialog& d = dialog(h);
        queueOpenImport(h);
        queuePointLists(h, f.src, f.dst);
        queueNames(h, c.source, c.destination);
        // An empty std::function throws when called, hence the test first. Capturing by reference
        // is fine here because run() plays the step before this iteration ends.
        if (c.fault) h.backend.then([&](const ui::CellGrid&) { c.fault(h); });
        queueClick(h, *d.cbImportOK);
        if (c.asks) {
            queueExpectConfirmation(h);
            h.backend.type("y");
        }
        // For a row that does not ask, this shows that OK went straight to its message; for one
        // that does, that the question is gone before the message appears. The dialog must still
        // be shown behind the message so that the user can correct the name.
        h.backend.then([&](const ui::CellGrid& g) {
            EXPECT_EQ(g.contains("Import Confirmation"), false);
            EXPECT_TRUE(h.desktop.isShown(*d.form));
        });
        queueExpectBox(h, c.lines, c.title);
        h.backend.key(Key::Enter);
        queueExpectNoBox(h);
        h.run();

        EXPECT_TRUE(h.desktop.isShown(*d.form));
        EXPECT_EQ(d.tbSrcFileName->text(), c.sourceAfter);
        EXPECT_EQ(d.tbDestFileName->text(), c.destinationAfter);
        const ui::Control* focus = d.cbImportOK;  // where the click left it
        if (c.focus == Focus::SourceBox) focus = d.tbSrcFileName;
        if (c.focus == Focus::DestinationBox) focus = d.tbDestFileName;
        EXPECT_EQ(d.form->focused(), focus);
        EXPECT_EQ(h.fs.currentDirectory(), h.dir.path()) << "the working directory never moves";
        // Holds for the rows with a failing write or flush as well: a failure part of the way
        // through must leave the destination byte for byte as it was.
        EXPECT_TRUE(f.destinationUnchanged());
        EXPECT_EQ(testsupport::readFileBytes(f.src + "/A.OVL"), f.a);
        EXPECT_FALSE(h.a().state.fileLoaded());
    }
}

TEST(ImportDialog, ImportsAfterYesHidesTheDialogAndKeepsTheNames) {
    AppHarness h;
    Folders f(h);
    ImportDialog& d = dialog(h);
    queueOpenImport(h);
    queuePointLists(h, f.src, f.dst);
    h.backend.type("a.ovl");  // the focus starts in the source name box
    queueClick(h, *d.tbDestFileName);
    // Enter in a text box presses the default button, which is OK, so no click is needed. The
    // other tests that send Enter right after filling the boxes rely on the same thing.
    h.backend.type("b.ovl").key(Key::Enter);
    queueExpectConfirmation(h);
    h.backend.type("y");
    // The dialog is already hidden while the completion message is open, unlike after a failure,
    // where it stays behind the message.
    h.backend.then([&](const ui::CellGrid&) { EXPECT_FALSE(h.desktop.isShown(*d.form)); });
    queueExpectBox(h, {"Import of A.OVL", "to B.OVL complete"}, "Import Ship Data");
    h.backend.key(Key::Enter);
    queueExpectNoBox(h);
    h.run();

    const Bytes expected = fixtures::expectedImport(f.a, release("1.0"), f.b, release("1.2"));
    // Makes sure that this import changes something. If the expected bytes equalled the old ones,
    // the comparison below would pass even if nothing had been written.
    ASSERT_NE(expected, f.b);
    EXPECT_EQ(testsupport::readFileBytes(f.dst + "/B.OVL"), expected);
    EXPECT_EQ(testsupport::readFileBytes(f.src + "/A.OVL"), f.a);
    EXPECT_FALSE(h.desktop.isShown(*d.form));
    EXPECT_EQ(h.fs.currentDirectory(), h.dir.path()) << "the working directory never moves";
    // The next showing has the names of this import.
    queueOpenImport(h);
    h.run();
    EXPECT_TRUE(h.desktop.isShown(*d.form));
    EXPECT_EQ(d.tbSrcFileName->text(), "A.OVL");
    EXPECT_EQ(d.tbDestFileName->text(), "B.OVL");
    EXPECT_EQ(d.SrcDir->path(), f.src);
    EXPECT_EQ(d.DestDir->path(), f.dst);
}

TEST(ImportDialog, TheSameFileAsSourceAndDestinationIsLeftAsItWas) {
    AppHarness h;
    Folders f(h);
    queueOpenImport(h);
    queuePointLists(h, f.dst, f.dst);
    queueNames(h, "B.OVL", "B.OVL");
    // The question is asked and completion is reported as for two different files. Each field is
    // copied onto itself, so the result must equal the old contents.
    h.backend.key(Key::Enter).type("y");
    queueExpectBox(h, {"Import of B.OVL", "to B.OVL complete"}, "Import Ship Data");
    h.backend.key(Key::Enter);
    h.run();
    EXPECT_TRUE(f.destinationUnchanged());
}

// A click only selects; a double click (or Space) puts the name, in upper
// case, into the box. Stored names in lower case are found all the same.
TEST(ImportDialog, FileListsGiveTheirNameOnADoubleClickOnly) {
    AppHarness h;
    Folders f(h);
    std::filesystem::rename(f.src + "/A.OVL", f.src + "/a.ovl");
    std::filesystem::rename(f.dst + "/B.OVL", f.dst + "/b.ovl");
    ImportDialog& d = dialog(h);
    queueOpenImport(h);
    queuePointLists(h, f.src, f.dst);
    h.backend.then([&](const ui::CellGrid&) {
        EXPECT_EQ(d.lbSrcFiles->path(), f.src);  // the directory lists carried them along
        EXPECT_EQ(d.lbDestFiles->path(), f.dst);
        // Stored names are listed in their own spelling and lower case sorts after upper case, so
        // "a.ovl" comes third although "A.OVL" would be first. The clicks below depend on it: row
        // + 1 is the first entry, row + 3 the third.
        EXPECT_EQ(d.lbSrcFiles->items(),
                  (std::vector<std::string>{"JUNK.BIN", "SHORT.OVL", "a.ovl"}));
    });
    const ui::Rect src = d.form->screenBounds(*d.lbSrcFiles);
    h.backend.click(src.row + 3, src.col + 2);  // the third entry
    h.backend.then([&](const ui::CellGrid&) {
        EXPECT_EQ(d.lbSrcFiles->selectedName(), "a.ovl");
        EXPECT_EQ(d.tbSrcFileName->text(), "");
    });
    h.backend.doubleClick(src.row + 3, src.col + 2);
    h.backend.then([&](const ui::CellGrid&) { EXPECT_EQ(d.tbSrcFileName->text(), "A.OVL"); });
    const ui::Rect dst = d.form->screenBounds(*d.lbDestFiles);
    // The click selects JUNK.BIN and gives the list the focus; End then moves to the last entry,
    // "b.ovl". Neither may fill the box, which is checked before Space is sent.
    h.backend.click(dst.row + 1, dst.col + 2).key(Key::End);
    h.backend.then([&](const ui::CellGrid&) { EXPECT_EQ(d.tbDestFileName->text(), ""); });
    h.backend.type(" ");
    h.backend.then([&](const ui::CellGrid&) { EXPECT_EQ(d.tbDestFileName->text(), "B.OVL"); });
    queueClick(h, *d.cbImportOK);
    h.backend.type("y");
    queueExpectBox(h, {"Import of A.OVL", "to B.OVL complete"}, "Import Ship Data");
    h.backend.key(Key::Enter);
    h.run();
    // Read under the lower-case name: the box says "B.OVL", but the import must write to the
    // stored file and not to a second one in upper case.
    EXPECT_EQ(testsupport::readFileBytes(f.dst + "/b.ovl"),
              fixtures::expectedImport(f.a, release("1.0"), f.b, release("1.2")));
}

// Cancel, Escape, and anything but Yes at the confirmation: both boxes
// emptied, both file lists on their first entry (none in an empty folder),
// the dialog hidden, nothing written.
TEST(ImportDialog, CancelAndNoResetTheBoxesAndTheLists) {
    struct Case {
        const char* what;
        std::function<void(AppHarness&)> close;
        // True when the way out goes through OK and its question. Both names must then exist in
        // their folders, or OK would stop at a "not found" message before asking.
        bool asked;
    };
    const std::vector<Case> cases = {
        {"Cancel", [](AppHarness& h) { queueClick(h, *dialog(h).cbImportCancel); }, false},
        {"Escape", [](AppHarness& h) { h.backend.key(Key::Escape); }, false},
        {"No", [](AppHarness& h) { h.backend.key(Key::Enter).type("n"); }, true},
        {"Enter at the question", [](AppHarness& h) { h.backend.key(Key::Enter).key(Key::Enter); },
         true},
        {"Escape at the question",
         [](AppHarness& h) { h.backend.key(Key::Enter).key(Key::Escape); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppHarness h;
        Folders f(h);
        const std::string empty = h.path("empty");
        std::filesystem::create_directory(empty);
        ImportDialog& d = dialog(h);
        queueOpenImport(h);
        // The destination list on an empty folder for a cancelled import; on
        // the real one when the question is to be asked.
        queuePointLists(h, f.src, c.asked ? f.dst : empty);
        queueNames(h, "A.OVL", "B.OVL");
        // Moves the selection off the first entry, to SHORT.OVL, so that the index 0 expected
        // afterwards proves a reset.
        h.backend.then([&](const ui::CellGrid&) { d.lbSrcFiles->setSelectedIndex(2); });
        c.close(h);
        h.run();
        EXPECT_FALSE(h.desktop.isShown(*d.form));
        EXPECT_EQ(d.tbSrcFileName->text(), "");
        EXPECT_EQ(d.tbDestFileName->text(), "");
        EXPECT_EQ(d.lbSrcFiles->selectedIndex(), 0);
        // An empty list has no entry to select, so its index is -1 instead of 0.
        EXPECT_EQ(d.lbDestFiles->selectedIndex(), c.asked ? 0 : -1);
        EXPECT_TRUE(f.destinationUnchanged());
        EXPECT_EQ(h.fs.currentDirectory(), h.dir.path()) << "the working directory never moves";
        // No file is opened before the answer is Yes. Version tag and size are therefore checked
        // after the question, which is why those rows of the failure table have asks set.
        EXPECT_EQ(h.fs.calls(Op::Open), 0);

        queueOpenImport(h);
        h.run();
        EXPECT_EQ(d.tbSrcFileName->text(), "");
        EXPECT_EQ(d.tbDestFileName->text(), "");
    }
}

// The import works on the files only: the main window's file, once imported
// into, still shows and saves what was loaded.
TEST(ImportDialog, ImportIntoTheOpenFileLeavesTheMainWindowAlone) {
    AppHarness h;
    const Bytes a = Folders::write(h.path("A.OVL"), fixtures::markedOverlay("1.2", 51, 1));
    const Bytes b = Folders::write(h.path("B.OVL"), fixtures::markedOverlay("1.2", 52, 2));
    h.open("B.OVL");
    // A copy, taken before the import, whereas `s` below refers to the live state. With a
    // reference here the comparisons would compare the state with itself.
    const edit::OpenFile before = h.a().state;
    queueOpenImport(h);
    queueNames(h, "A.OVL", "B.OVL");
    h.backend.key(Key::Enter).type("y").key(Key::Enter);
    h.run();
    const edit::OpenFile& s = h.a().state;
    EXPECT_EQ(testsupport::readFileBytes(h.path("B.OVL")),
              fixtures::expectedImport(a, release("1.2"), b, release("1.2")));
    EXPECT_EQ(s.ships, before.ships);
    EXPECT_EQ(s.racks, before.racks);
    EXPECT_EQ(s.version, before.version);
    EXPECT_EQ(s.openFileName, before.openFileName);
    EXPECT_EQ(s.openFileDirectory, before.openFileDirectory);
    EXPECT_EQ(h.a().ship.openFileLabel->caption(), "B.OVL");

    h.queueSave(true);
    h.run();
    // Save writes the loaded contents back over the imported ones, so the file equals its first
    // bytes again. That shows the import did not reach the data held by the main window.
    EXPECT_EQ(testsupport::readFileBytes(h.path("B.OVL")), b);
}

// The open file changed on disk since it was loaded: the import into it asks
// first (No the default, and No writes nothing); what the import writes is
// the program's own doing, so a later Save writes over it without asking.
TEST(ImportDialog, ImportIntoTheOpenFileThatChangedOnDiskAsksFirst) {
    AppHarness h;
    const Bytes a = Folders::write(h.path("A.OVL"), fixtures::markedOverlay("1.2", 51, 1));
    Folders::write(h.path("B.OVL"), fixtures::markedOverlay("1.2", 52, 2));
    h.open("B.OVL");
    Bytes changed = Folders::write(h.path("C.OVL"), fixtures::markedOverlay("1.2", 53, 3));
    // Renaming puts a different file in the place of B.OVL instead of rewriting the old one, while
    // the application still holds what it loaded before.
    std::filesystem::rename(h.path("C.OVL"), h.path("B.OVL"));
    // The two refusals come first because each must find the file still equal to `changed`; "y"
    // writes to it and so has to be last. A refusal also empties the boxes, so the names are
    // queued anew each time.
    for (const char* answer : {"\r", "n", "y"}) {
        SCOPED_TRACE(answer);
        queueOpenImport(h);
        queueNames(h, "A.OVL", "B.OVL");
        // Enter presses OK and "y" answers the usual question. The question about the changed file
        // comes after it as a second box with the same title, so it is told apart by its lines.
        h.backend.key(Key::Enter).type("y");
        queueExpectBox(h,
                       {"B.OVL has changed on disk since it was loaded.", "Import into it anyway?"},
                       "Import Confirmation");
        if (*answer == '\r') {
            h.backend.key(Key::Enter);
        } else {
            h.backend.type(answer);
        }
        h.backend.key(Key::Enter);  // the message that follows a Yes
        h.run();
        if (*answer != 'y') {
            EXPECT_EQ(testsupport::readFileBytes(h.path("B.OVL")), changed);
            EXPECT_FALSE(h.desktop.isShown(*dialog(h).form));
        }
    }
    // Worked out from `changed`, not from the contents that were loaded: the import goes into the
    // file as it is on disk now.
    const Bytes imported = fixtures::expectedImport(a, release("1.2"), changed, release("1.2"));
    EXPECT_EQ(testsupport::readFileBytes(h.path("B.OVL")), imported);
    h.queueSave(true);
    h.backend.then([](const ui::CellGrid& g) { EXPECT_FALSE(g.contains("changed on disk")); });
    h.run();
    // The loaded contents differ from the imported ones, so an unequal file shows that Save really
    // wrote, without a question on the way.
    EXPECT_NE(testsupport::readFileBytes(h.path("B.OVL")), imported);
}

// The real file system with one more drive: a scratch folder.
class TwoDrives final : public platform::FileSystem {
public:
    explicit TwoDrives(std::string second) : second_(std::move(second)) {}

    std::string currentDirectory() const override { return real_.currentDirectory(); }
    platform::Status setCurrentDirectory(const std::string& p) override {
        return real_.setCurrentDirectory(p);
    }
    // The order matters to the test: "/" comes first, so one Down in a drive list moves from it to
    // the second drive.
    std::vector<std::string> drives() const override { return {"/", second_}; }
    // A path that starts with the second drive's folder belongs to that drive, and any other to
    // "/". With a second drive "/tmp/x", "/tmp/x/ON_D.OVL" gives "/tmp/x" and "/home" gives "/".
    // The longer prefix has to be tried first, as both paths begin with "/".
    std::string driveOf(const std::string& path) const override {
        return path.compare(0, second_.size(), second_) == 0 ? second_ : "/";
    }
    std::optional<std::vector<platform::DirEntry>> list(const std::string& d,
                                                        platform::Status* why) const override {
        return real_.list(d, why);
    }
    std::optional<std::string> findFile(const std::string& d, const std::string& n) const override {
        return real_.findFile(d, n);
    }
    std::unique_ptr<platform::ByteFile> open(const std::string& p, platform::OpenMode m,
                                             platform::Status* why) override {
        return real_.open(p, m, why);
    }
    std::optional<platform::FileIdentity> identify(const std::string& p,
                                                   platform::Status* why) const override {
        return real_.identify(p, why);
    }
    std::unique_ptr<platform::NewFile> create(const std::string& d, const std::string& n,
                                              platform::Status* why) override {
        return real_.create(d, n, why);
    }
    platform::Status replace(const std::string& f, const std::string& t) override {
        return real_.replace(f, t);
    }
    platform::Status syncDirectory(const std::string& d) override { return real_.syncDirectory(d); }
    platform::Status remove(const std::string& p) override { return real_.remove(p); }

private:
    // A reference to the shared real file system, which this class does not own. Apart from the
    // drives, calls are passed on to it, so the tests work on real folders.
    platform::FileSystem& real_ = platform::realFileSystem();
    std::string second_;
};

TEST(ImportDialog, ChoosingADriveMovesTheDirectoryListAndItsFileList) {
    // Declared first and so destroyed last: the application goes before the desktop, backend and
    // file system it was built on, and the scratch folder after them all.
    testsupport::TempDir scratch;
    testsupport::writeTestFile(scratch.file("ON_D.OVL"), Bytes(10, 0));
    TwoDrives fs(scratch.path());
    // A precondition of the key presses below: both groups must start on "/", or Down would not
    // lead to the scratch drive.
    ASSERT_EQ(fs.driveOf(fs.currentDirectory()), "/");
    ui::HeadlessBackend backend;
    ui::Desktop desktop{backend};
    auto app = mainwin::startApp(desktop, fs);
    ImportDialog& d = app->import;
    backend.alt('f').type("i");
    // The second group first: its drive list is the sixth control of the focus order.
    for (int i = 0; i < 5; ++i) backend.key(Key::Tab);
    backend.key(Key::Down);
    backend.then([&](const ui::CellGrid&) {
        EXPECT_EQ(d.DestDrive->drive(), scratch.path());
        EXPECT_EQ(d.DestDir->path(), scratch.path());
        EXPECT_EQ(d.lbDestFiles->path(), scratch.path());
        EXPECT_EQ(d.lbDestFiles->items(), (std::vector<std::string>{"ON_D.OVL"}));
        EXPECT_EQ(d.SrcDir->path(), fs.currentDirectory());  // the other group stays
    });
    // Four steps back from DestDrive, the sixth control, reach SrcDrive, the second. Changing the
    // destination first lets the step above check that the source group has not moved along with
    // it.
    for (int i = 0; i < 4; ++i) backend.key(Key::BackTab);
    backend.key(Key::Down);
    desktop.run();
    EXPECT_EQ(d.SrcDrive->drive(), scratch.path());
    EXPECT_EQ(d.SrcDir->path(), scratch.path());
    EXPECT_EQ(d.lbSrcFiles->path(), scratch.path());
}

}  // namespace
}  // namespace velkaro::transfer
