// Load, Save and Save As with each file operation failing in turn at every
// call they make.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "faults/fault_runs.hpp"
#include "mainwin/program.hpp"
#include "overlay_gen.hpp"

namespace velkaro::faults {
namespace {

// The release that goes with the files written from "1.2" specs; savedInto relies on XW.OVL being
// one of them.
const property::expected::Release& release12() { return property::expected::kReleases[3]; }

// The code must be a known version, since the lookup is dereferenced unchecked. The Load test
// calls this again with the same code and seed and expects an equal spec, so the result must
// depend on nothing else.
gen::OverlaySpec specOf(const char* code, std::uint32_t seed) {
    return gen::defaultOverlaySpec(*ovl::findGameVersion(code), seed);
}

void writeOverlay(AppHarness& h, const std::string& name, const gen::OverlaySpec& spec) {
    testsupport::writeTestFile(h.path(name), gen::makeOverlay(spec));
}

// XW.OVL loaded, every fourth craft changed (a save rewrites only changed
// records) and the laser setting switched: its label is yellow until a save
// puts it into the file.
void loadAndEdit(AppHarness& h) {
    // OTHER.OVL is never opened. It is part of the snapshots, so a save that touches the wrong
    // file is noticed.
    writeOverlay(h, "XW.OVL", specOf("1.2", 21));
    writeOverlay(h, "OTHER.OVL", specOf("1.0", 22));
    h.open("xw.ovl");
    ASSERT_TRUE(h.a().state.fileLoaded());
    // Changes the racks of craft 1, 5, 9 and so on, and leaves those between alone, so the save
    // meets changed and unchanged rack data.
    for (std::size_t i = 1; i < h.a().state.racks.size(); i += 4) h.a().state.racks[i][5].z = -77;
    mainwin::ShipWindow& w = h.a().ship;
    // The order matters: the hull is entered while the first craft is shown, the long name and
    // acceleration after chooseCraft has moved to index 3, so the edits belong to different craft.
    w.tbHull->setText("4321");
    w.lbShips->setSelectedIndex(3);
    mainwin::chooseCraft(h.a().shipView);
    w.tbLongName->setText("Faulty");
    w.tbAccel->setText("300");
    // Negating the current value makes this a real change whatever the generated file holds;
    // without one the label would not turn yellow and expectNotDone would have nothing to look
    // for.
    mainwin::settingCommand(h.a().shipView, mainwin::Setting::LaserPower,
                            !h.a().state.settings.unlimitedLaserPower);
}

// The expected bytes are the old XW.OVL with the ships, racks and settings now in memory put in,
// so this has to be called after the command. The source is XW.OVL even when the result has
// another name, and the other files are carried over unchanged.
Files savedInto(AppHarness& h, const Files& before, const std::string& name) {
    Files f = before;
    const edit::OpenFile& s = h.a().state;
    f[name] = property::afterSave(before.at("XW.OVL"), release12(), s.ships, s.racks, s.settings);
    return f;
}

// Only the laser setting was switched, but the other two labels are checked as well, so that a
// save cannot leave one of them marked as unsaved.
void expectLabelsFromTheFile(AppHarness& h) {
    const mainwin::ShipWindow& w = h.a().ship;
    for (const ui::Label* l : {w.laserStatus, w.projectilesStatus, w.timerStatus})
        EXPECT_EQ(l->foreColour(), ui::vga::Green) << l->name();
}

Command saveCommand(bool hardLinked) {
    Command c;
    c.what = hardLinked ? "Save in place" : "Save";
    c.fileNames = {"XW.OVL"};
    c.setup = loadAndEdit;
    if (hardLinked) {
        // A second name for the file: it is written in place, behind a journal.
        c.setup = [](AppHarness& h) {
            loadAndEdit(h);
            // The link is made after the load, so the save has to notice a second name that was
            // not there when the file was opened.
            ASSERT_EQ(::link(h.path("XW.OVL").c_str(), h.path("LINK.OVL").c_str()), 0);
        };
    }
    c.run = [](AppHarness& h) { return runWatched(h, "y", [&h] { mainwin::saveInPlace(h.a().fileView); }); };
    c.fullyWritten = [](AppHarness& h, const Files& before) {
        return savedInto(h, before, "XW.OVL");
    };
    // A save that works is silent, so a box of any kind is an error here, unlike for an import.
    c.expectDone = [](AppHarness& h, const BoxSeen& box) {
        EXPECT_FALSE(box.shown) << box.screen;
        expectLabelsFromTheFile(h);
        EXPECT_EQ(h.a().state.openFileName, "XW.OVL");
    };
    c.expectNotDone = [](AppHarness& h) {
        EXPECT_EQ(h.a().ship.laserStatus->foreColour(), ui::vga::Yellow) << "shown as saved";
        EXPECT_EQ(h.a().state.openFileName, "XW.OVL");
    };
    if (hardLinked) {
        // Copied before c.fullyWritten is overwritten, so that the new function calls the plain
        // one and not itself.
        const auto full = c.fullyWritten;
        c.fullyWritten = [full](AppHarness& h, const Files& before) {
            Files f = full(h, before);
            f["LINK.OVL"] = f["XW.OVL"];
            return f;
        };
    }
    return c;
}

TEST(OverlayFaults, SaveIsDoneWholeOrReportedWithTheFileUntouched) {
    failEachCallInTurn(saveCommand(false));
}

TEST(OverlayFaults, SaveInPlaceBehindAJournalIsDoneWholeOrReported) {
    failEachCallInTurn(saveCommand(true));
}

Command saveAsCommand() {
    Command c;
    c.what = "Save As";
    c.fileNames = {"NEW.OVL"};
    // The dialog is opened here, before faults are armed and calls are counted, so only the
    // copying itself is put to the test.
    c.setup = [](AppHarness& h) {
        loadAndEdit(h);
        h.backend.alt('f').type("a");
        h.run();
        ASSERT_TRUE(h.desktop.isShown(*h.a().saveAs.form));
    };
    c.run = [](AppHarness& h) {
        // The name is set in the run, not in setup, because the retry calls the run again. No
        // answer is queued: a NEW.OVL that the failure left and the message named is removed
        // before the retry, so there is nothing to overwrite.
        h.a().saveAs.tbFilename->setText("new.ovl");
        return runWatched(h, "", [&h] { mainwin::saveAs(h.a().fileView); });
    };
    c.fullyWritten = [](AppHarness& h, const Files& before) {
        // XW.OVL stays in the expected files with its old bytes: the edits go into the copy and
        // not into the file they were made on.
        return savedInto(h, before, "NEW.OVL");
    };
    c.expectDone = [](AppHarness& h, const BoxSeen& box) {
        EXPECT_FALSE(box.shown) << box.screen;
        EXPECT_EQ(h.a().state.openFileName, "NEW.OVL");
        EXPECT_EQ(h.a().ship.openFileLabel->caption(), "NEW.OVL");
        EXPECT_FALSE(h.desktop.isShown(*h.a().saveAs.form));
        expectLabelsFromTheFile(h);
    };
    c.expectNotDone = [](AppHarness& h) {
        EXPECT_EQ(h.a().state.openFileName, "XW.OVL");
        EXPECT_EQ(h.a().ship.openFileLabel->caption(), "XW.OVL *") << "still unsaved";
        EXPECT_TRUE(h.desktop.isShown(*h.a().saveAs.form)) << "the dialog stays for another try";
        EXPECT_EQ(h.a().ship.laserStatus->foreColour(), ui::vga::Yellow) << "shown as saved";
    };
    return c;
}

TEST(OverlayFaults, SaveAsMakesTheWholeCopyOrNoneAndKeepsTheOpenFile) {
    failEachCallInTurn(saveAsCommand());
}

TEST(OverlayFaults, SaveAsNamesTheCopyItCannotRemove) {
    // Removing fails at each call here, on top of the one failing call of the round. If a write of
    // the copy fails and the clean-up then fails too, the file stays in the directory, and the
    // message has to name it.
    const FaultCase removeFails{Op::Remove, "remove", "Device or resource busy"};
    failEachCallInTurn(saveAsCommand(), &removeFails);
}

TEST(OverlayFaults, LoadTakesTheWholeFileOrKeepsThePreviousOne) {
    Command c;
    c.what = "Load";
    c.fileNames = {"XW.OVL"};
    c.setup = [](AppHarness& h) {
        // The two files differ in version and seed, so the version label and the ships tell which
        // of them is loaded, and a mixture of both would show.
        writeOverlay(h, "OLD.OVL", specOf("1.0", 23));
        writeOverlay(h, "XW.OVL", specOf("1.2", 24));
        h.open("old.ovl");
        ASSERT_EQ(h.a().state.openFileName, "OLD.OVL");
        h.backend.alt('f').type("o");
        h.run();
        ASSERT_TRUE(h.desktop.isShown(*h.a().open.form));
    };
    c.run = [](AppHarness& h) {
        h.a().open.tbFilename->setText("xw.ovl");
        return runWatched(h, "", [&h] { mainwin::loadOverlayFile(h.a().fileView); });
    };
    // Loading writes nothing, so the files after success are those from before, and a leftover
    // file or a changed byte counts as an error on either outcome.
    c.fullyWritten = [](AppHarness&, const Files& before) { return before; };
    c.expectDone = [](AppHarness& h, const BoxSeen& box) {
        EXPECT_FALSE(box.shown) << box.screen;
        const edit::OpenFile& s = h.a().state;
        EXPECT_EQ(s.openFileName, "XW.OVL");
        EXPECT_EQ(h.a().ship.versionLabel->caption(), "V1.2 (B-Wing)");
        // Made again from the version and seed used in setup, so the loaded records are compared
        // with what was generated and not with another reading of the file.
        const gen::OverlaySpec spec = specOf("1.2", 24);
        EXPECT_EQ(s.ships, spec.ships);
        EXPECT_EQ(s.racks, spec.racks);
        EXPECT_FALSE(h.desktop.isShown(*h.a().open.form));
    };
    c.expectNotDone = [](AppHarness& h) {
        const edit::OpenFile& s = h.a().state;
        EXPECT_EQ(s.openFileName, "OLD.OVL");
        EXPECT_EQ(h.a().ship.openFileLabel->caption(), "OLD.OVL");
        EXPECT_EQ(h.a().ship.versionLabel->caption(), "V1.0 (Original)");
        // The name alone could be right while the records had already been taken from the new
        // file, so the ships, the labels and the length of the list are checked too.
        const gen::OverlaySpec spec = specOf("1.0", 23);
        EXPECT_EQ(s.ships, spec.ships);
        EXPECT_EQ(h.a().ship.lbShips->itemCount(), 22);
        EXPECT_TRUE(h.desktop.isShown(*h.a().open.form));
    };
    failEachCallInTurn(c);
}

}  // namespace
}  // namespace velkaro::faults
