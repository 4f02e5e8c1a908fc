// Saves and imports on a disk whose writes stop working for good part way:
// the bytes written before the failure cannot be put back either. A file
// replaced by a new one is untouched; one written in place (it has another
// hard link) may be torn, and the user must then be told that its state on
// disk is unknown, never that nothing changed, and which journal puts it
// back; nothing made for the write may be left behind unmentioned.
#include "faults/failing_disk.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "faults/fault_runs.hpp"
#include "mainwin/program.hpp"
#include "overlay_gen.hpp"
#include "property/disk_bytes.hpp"
#include "transfer/transfer_handlers.hpp"

namespace velkaro::faults {
namespace {

constexpr const char* kWhy = "Input/output error";

// The application over a FailingDisk in a fresh working directory.
struct DiskHarness {
    testsupport::TempDir dir;
    FailingDisk fs{platform::realFileSystem()};
    ui::HeadlessBackend backend;
    ui::Desktop desktop{backend};
    std::unique_ptr<mainwin::Program> app;
    std::string previous;

    DiskHarness() {
        previous = fs.currentDirectory();
        fs.setCurrentDirectory(dir.path());
        app = mainwin::startApp(desktop, fs);
    }
    ~DiskHarness() { fs.setCurrentDirectory(previous); }

    void write(const std::string& name, const char* code, std::uint32_t seed) {
        testsupport::writeTestFile(dir.file(name), gen::makeOverlay(gen::defaultOverlaySpec(
                                                       *ovl::findGameVersion(code), seed)));
    }
    void open(const std::string& typed) {
        backend.alt('f').type("o").type(typed).key(ui::Key::Enter);
        desktop.run();
    }
    BoxSeen watch(const std::string& answers, const std::function<void()>& command) {
        return runWatched(backend, desktop, answers, command);
    }
};

// XW.OVL loaded with every craft's hull changed, so that every record write
// changes bytes.
void loadAndTouchEveryCraft(DiskHarness& h) {
    h.write("XW.OVL", "1.2", 51);
    h.open("xw.ovl");
    ASSERT_TRUE(h.app->state.fileLoaded());
    for (ovl::ShipRecord& r : h.app->state.ships)
        r.hull = static_cast<std::int16_t>(r.hull ^ 0x5A5A);
    mainwin::settingCommand(h.app->shipView, mainwin::Setting::MissionTimer,
                            h.app->state.settings.missionTimerDisabled);
}

// Writes a save or an import makes when nothing fails.
template <typename Setup, typename Run>
int writesOf(Setup setup, Run run) {
    DiskHarness h;
    setup(h);
    const int before = h.fs.writes();
    run(h);
    return h.fs.writes() - before;
}

// Every craft touched, and XW.OVL with a second hard link.
void loadLinkedAndTouchEveryCraft(DiskHarness& h) {
    loadAndTouchEveryCraft(h);
    ASSERT_EQ(::link(h.dir.file("XW.OVL").c_str(), h.dir.file("LINK.OVL").c_str()), 0);
}

// The journal of the linked XW.OVL: kept where a load through either name finds it.
std::string journalOf(DiskHarness& h) { return testsupport::sharedJournalOf(h.dir.file("XW.OVL")); }

TEST(FailingDisk, ASaveCutShortSaysTheStateOnDiskIsUnknown) {
    const auto save = [](DiskHarness& h) {
        return h.watch("y", [&h] { mainwin::saveInPlace(h.app->fileView); });
    };
    const int writes = writesOf(loadLinkedAndTouchEveryCraft, save);
    ASSERT_GT(writes, 20);
    DiskHarness fullySaved;
    loadLinkedAndTouchEveryCraft(fullySaved);
    save(fullySaved);
    for (int k = 0; k <= writes; ++k) {
        SCOPED_TRACE("writes fail from write " + std::to_string(k + 1) + " of " +
                     std::to_string(writes));
        DiskHarness h;
        loadLinkedAndTouchEveryCraft(h);
        const Bytes before = property::readWhole(h.dir.file("XW.OVL"));
        h.fs.failWritesAfter(k, kWhy);
        const BoxSeen box = save(h);
        const Bytes after = property::readWhole(h.dir.file("XW.OVL"));
        ASSERT_EQ(after.size(), before.size());
        ASSERT_TRUE(box.shown);
        EXPECT_TRUE(box.mentions("XW.OVL") && box.mentions(kWhy)) << box.screen;
        const std::string journal = journalOf(h);
        const bool journalLeft = testsupport::fileExists(journal);
        if (after == before && !journalLeft) {
            EXPECT_TRUE(box.mentions("Nothing was changed")) << box.screen;
        } else {
            EXPECT_TRUE(box.mentions("on disk is unknown")) << box.screen;
            EXPECT_TRUE(box.mentions(platform::nameOf(journal))) << box.screen;
            EXPECT_FALSE(box.mentions("Nothing was changed")) << box.screen;
        }
        EXPECT_EQ(h.app->ship.timerStatus->foreColour(), ui::vga::Yellow);
        // Loading it again, once the disk works, leaves it old or new, not torn.
        const Bytes full = property::readWhole(fullySaved.dir.file("XW.OVL"));
        h.fs.failWritesAfter(-1, "");
        h.backend.alt('f').type("o").type("xw.ovl").key(ui::Key::Enter).type("y");  // discard
        h.desktop.run();
        const Bytes reloaded = property::readWhole(h.dir.file("XW.OVL"));
        EXPECT_TRUE(reloaded == before || reloaded == full);
        EXPECT_FALSE(testsupport::fileExists(journal));
        if (HasFailure()) return;
    }
}

TEST(FailingDisk, ASaveOnADiskThatStopsLeavesAReplacedFileUntouched) {
    const auto save = [](DiskHarness& h) {
        return h.watch("y", [&h] { mainwin::saveInPlace(h.app->fileView); });
    };
    DiskHarness h;
    loadAndTouchEveryCraft(h);
    const Bytes before = property::readWhole(h.dir.file("XW.OVL"));
    h.fs.failWritesAfter(0, kWhy);
    const BoxSeen box = save(h);
    EXPECT_EQ(property::readWhole(h.dir.file("XW.OVL")), before);
    EXPECT_TRUE(box.mentions(kWhy) && box.mentions("Nothing was changed")) << box.screen;
    EXPECT_EQ(filesIn(h.dir.path()).size(), 1u);
}

TEST(FailingDisk, AnImportCutShortSaysTheDestinationsStateIsUnknown) {
    const auto setup = [](DiskHarness& h) {
        h.write("SRC.OVL", "1.1", 52);
        h.write("DEST.OVL", "1.1a", 53);
        ASSERT_EQ(::link(h.dir.file("DEST.OVL").c_str(), h.dir.file("LINK.OVL").c_str()), 0);
        transfer::openImportDialog(h.app->transferView);
        h.app->import.tbSrcFileName->setText("SRC.OVL");
        h.app->import.tbDestFileName->setText("DEST.OVL");
    };
    const auto import = [](DiskHarness& h) {
        return h.watch("y", [&h] { transfer::importShipData(h.app->transferView); });
    };
    const int writes = writesOf(setup, import);
    ASSERT_GT(writes, 10);
    for (int k = 0; k <= writes; ++k) {
        SCOPED_TRACE("writes fail from write " + std::to_string(k + 1) + " of " +
                     std::to_string(writes));
        DiskHarness h;
        setup(h);
        const Bytes before = property::readWhole(h.dir.file("DEST.OVL"));
        h.fs.failWritesAfter(k, kWhy);
        const BoxSeen box = import(h);
        const Bytes after = property::readWhole(h.dir.file("DEST.OVL"));
        ASSERT_EQ(after.size(), before.size());
        EXPECT_TRUE(box.mentions("DEST.OVL") && box.mentions(kWhy)) << box.screen;
        if (after != before) {
            EXPECT_TRUE(box.mentions("on disk is unknown")) << box.screen;
            EXPECT_FALSE(box.mentions("Nothing was changed")) << box.screen;
        }
        if (HasFailure()) return;
    }
}

TEST(FailingDisk, AJournalThatCannotBeRemovedIsNamed) {
    DiskHarness h;
    loadLinkedAndTouchEveryCraft(h);
    h.fs.failWritesAfter(3, kWhy);
    h.fs.failRemoves("Device or resource busy");
    const BoxSeen box = h.watch("y", [&h] { mainwin::saveInPlace(h.app->fileView); });
    EXPECT_EQ(filesIn(h.dir.path()).size(), 2u);
    const std::string journal = journalOf(h);
    ASSERT_TRUE(testsupport::fileExists(journal)) << "the journal stays when it cannot be removed";
    EXPECT_TRUE(box.mentions("XW.OVL") && box.mentions(kWhy)) << box.screen;
    EXPECT_TRUE(box.mentions(platform::nameOf(journal)))
        << "the journal left behind is not named:\n"
        << box.screen;
    EXPECT_EQ(h.app->state.openFileName, "XW.OVL");
}

}  // namespace
}  // namespace velkaro::faults
