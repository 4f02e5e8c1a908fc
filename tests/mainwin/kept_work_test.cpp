// Unsaved changes kept when the program is ended from outside, and offered
// back by the next load of the file: taken back as a change of their own,
// discarded, or kept for later.
#include "edit/kept_work.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "edit/rack_store.hpp"
#include "support/app_harness.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;
using testsupport::fileExists;
using ui::Key;

constexpr const char* kOffer = "XW.OVL has unsaved changes kept from a run";

struct Fixture {
    AppHarness h;
    std::vector<std::uint8_t> original;
    std::uint16_t hull = 0;
    Fixture() {
        original = h.makeOverlay("XW.OVL", "1.2", 5);
        h.open("xw.ovl");
        hull = h.a().state.ships[0].hull;
    }
    Program& a() { return h.a(); }
    std::string kept() { return edit::keptWorkPath(h.path("XW.OVL")); }
    std::string mark() {
        h.render();
        return a().ship.openFileLabel->caption();
    }
    // The hull typed and left in its box; a rack typed in the open dialog.
    void edit() {
        a().ship.tbHull->setText("4321");
        weapons::openRackDialog(a().weaponsView);
        a().weapon1.racks[3].x->setText("-77");
    }
    // The file loaded again, its own changes let go first: what the kept
    // copy's question asked, or "" when none came.
    std::string reload(const std::string& answer) {
        const bool unsaved = unsavedChanges(a().shipView);
        h.queueOpen("xw.ovl");
        if (unsaved) h.backend.type("y");
        std::string asked;
        h.backend.then([&](const ui::CellGrid& g) { asked = g.contains(kOffer) ? "asked" : ""; });
        if (answer == "\x1b") h.backend.key(Key::Escape);
        else if (answer == "\r") h.backend.key(Key::Enter);
        else if (!answer.empty()) h.backend.type(answer);
        h.run();
        return asked;
    }
};

TEST(KeptWork, TheNextLoadOffersThemBackAndEachAnswerDoesWhatItSays) {
    struct Case {
        const char* what;
        std::string answer;
        bool takenBack;
        bool copyStays;
    };
    for (const Case& c :
         std::vector<Case>{{"Yes takes them back", "y", true, false},
                           {"No discards them", "n", false, false},
                           {"Escape keeps them for later", "\x1b", false, true},
                           {"Enter takes the default: for later", "\r", false, true}}) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.edit();
        const std::string told = keepUnsavedWork(f.a());
        EXPECT_NE(told.find("are kept in " + f.kept()), std::string::npos) << told;
        EXPECT_EQ(f.h.bytesOf("XW.OVL"), f.original) << "the file itself is never written";
        ASSERT_TRUE(fileExists(f.kept()));

        EXPECT_EQ(f.reload(c.answer), "asked");
        EXPECT_FALSE(f.h.desktop.messageBoxOpen());
        EXPECT_EQ(fileExists(f.kept()), c.copyStays);
        EXPECT_EQ(f.a().state.ships[0].hull, c.takenBack ? 4321 : f.hull);
        EXPECT_EQ(edit::rackTexts(*edit::racksOf(f.a().state, 0))[3].x == "-77", c.takenBack);
        EXPECT_EQ(f.mark(), c.takenBack ? "XW.OVL *" : "XW.OVL");
        EXPECT_EQ(f.h.bytesOf("XW.OVL"), f.original);
        if (c.takenBack) {
            // One change, which an undo takes back; a save writes it.
            EXPECT_EQ(f.a().ship.tbHull->text(), "4321");
            f.h.backend.key(Key::Backspace, ui::shift::Alt);
            f.h.run();
            EXPECT_EQ(f.a().state.ships[0].hull, f.hull);
            EXPECT_FALSE(f.a().state.history.canUndo());
        }
        // Kept for later: asked again at the next load.
        if (c.copyStays) {
            EXPECT_EQ(f.reload("n"), "asked");
        }
        EXPECT_EQ(f.reload(""), "");
    }
}

// A copy is never written over, neither an older one nor another run's:
// each has a name of its own, and the load asks about each in turn.
TEST(KeptWork, EveryCopyKeepsItsNameAndIsAskedAbout) {
    Fixture f;
    f.a().ship.tbHull->setText("1111");
    keepUnsavedWork(f.a());
    f.a().ship.tbHull->setText("2222");
    const std::string told = keepUnsavedWork(f.a());
    const auto folder = std::filesystem::path(f.kept()).parent_path();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
    EXPECT_EQ(told.find("are kept in " + f.kept()), std::string::npos) << told;
    EXPECT_NE(told.find("are kept in " + f.kept().substr(0, f.kept().size() - 4) + "-"),
              std::string::npos)
        << told;
    std::vector<std::string> asked;
    f.h.queueOpen("xw.ovl");
    f.h.backend.type("y");  // the changes of this run go
    f.h.backend.then(
        [&](const ui::CellGrid& g) { asked.push_back(g.contains(kOffer) ? "1" : ""); });
    f.h.backend.type("n");  // the first copy kept, 1111, discarded
    f.h.backend.then(
        [&](const ui::CellGrid& g) { asked.push_back(g.contains(kOffer) ? "2" : ""); });
    f.h.backend.type("y");  // the second, 2222, taken back
    f.h.run();
    EXPECT_EQ(asked, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(f.a().state.ships[0].hull, 2222);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 0);
}

TEST(KeptWork, NothingIsKeptWithoutUnsavedChanges) {
    Fixture f;
    EXPECT_EQ(keepUnsavedWork(f.a()), "");
    f.h.queueSave(true);
    f.a().ship.tbHull->setText("4321");
    f.h.run();
    EXPECT_EQ(keepUnsavedWork(f.a()), "") << "saved already";
    EXPECT_FALSE(fileExists(f.kept()));
}

TEST(KeptWork, WhatCannotBeKeptOrTakenBackIsSaidAndNothingElseChanges) {
    {
        SCOPED_TRACE("no folder for them");
        Fixture f;
        f.edit();
        const std::string notAFolder = f.h.path("state-file");
        testsupport::writeTestFile(notAFolder, {1});
        ::setenv("XDG_STATE_HOME", notAFolder.c_str(), 1);
        const std::string told = keepUnsavedWork(f.a());
        EXPECT_EQ(told.rfind("The unsaved changes to XW.OVL are lost: Cannot create directory", 0),
                  0u)
            << told;
        EXPECT_EQ(f.h.bytesOf("XW.OVL"), f.original);
    }
    {
        SCOPED_TRACE("a copy of another release");
        Fixture f;
        const std::string kept = f.kept();
        std::filesystem::create_directories(std::filesystem::path(kept).parent_path());
        testsupport::writeTestFile(kept, f.h.makeOverlay("OLD.OVL", "1.0", 3));
        bool refused = false;
        f.h.queueOpen("xw.ovl");
        f.h.backend.type("y");
        f.h.backend.then([&](const ui::CellGrid& g) {
            refused = g.contains("they are of another release than XW.OVL");
        });
        f.h.backend.key(Key::Enter);
        f.h.run();
        EXPECT_TRUE(refused);
        EXPECT_TRUE(fileExists(kept));
        EXPECT_EQ(f.a().state.ships[0].hull, f.hull);
        EXPECT_EQ(f.mark(), "XW.OVL");
    }
}

}  // namespace
}  // namespace velkaro::mainwin
