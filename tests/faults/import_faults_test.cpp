// Import with each file operation failing in turn at every call it makes.
#include <gtest/gtest.h>
#include <unistd.h>

#include "faults/fault_runs.hpp"
#include "mainwin/program.hpp"
#include "overlay_gen.hpp"
#include "transfer/transfer_handlers.hpp"

namespace velkaro::faults {
namespace {

namespace expected = property::expected;

// With `hardLinked` the destination has a second name and is written in
// place, behind a journal.
Command importCommand(bool hardLinked) {
    // Builds the same import for both ways of writing; the hard link changes the setup and the
    // expected files, not the run or the checks of the program's state.
    Command c;
    c.what = hardLinked ? "Import in place" : "Import";
    c.fileNames = {"SRC.OVL", "DEST.OVL"};
    c.setup = [](AppHarness& h) {
        // A 1.0 source into a 1.2 destination; two source slots are not imported.
        gen::OverlaySpec source = gen::defaultOverlaySpec(*ovl::findGameVersion("1.0"), 31);
        // One slot gets zero and the other a negative power, so both kinds of non-positive value
        // are tried.
        source.ships[2].enginePower = 0;
        source.ships[18].enginePower = -5;
        testsupport::writeTestFile(h.path("SRC.OVL"), gen::makeOverlay(source));
        h.makeOverlay("DEST.OVL", "1.2", 32);
        transfer::openImportDialog(h.a().transferView);
    };
    if (hardLinked) {
        // A copy is taken first because c.setup is about to be overwritten by the lambda that
        // calls it.
        const auto plain = c.setup;
        c.setup = [plain](AppHarness& h) {
            plain(h);
            ASSERT_EQ(::link(h.path("DEST.OVL").c_str(), h.path("LINK.OVL").c_str()), 0);
        };
    }
    c.run = [](AppHarness& h) {
        transfer::ImportDialog& d = h.a().import;
        // Typed in lower case although the files are in upper case; the messages are expected to
        // use the names on disk.
        d.tbSrcFileName->setText("src.ovl");
        d.tbDestFileName->setText("dest.ovl");
        return runWatched(h, "y", [&h] { transfer::importShipData(h.a().transferView); });
    };
    c.fullyWritten = [hardLinked](AppHarness&, const Files& before) {
        Files f = before;
        // The two table entries must go with the versions chosen in setup, 1.2 for the destination
        // and 1.0 for the source.
        f["DEST.OVL"] = property::afterImport(before.at("DEST.OVL"), expected::kReleases[3],
                                              before.at("SRC.OVL"), expected::kReleases[0]);
        // Both names lead to the same data, so a write in place shows through the link as well. If
        // DEST.OVL were replaced instead, LINK.OVL would keep its old bytes and the comparison
        // would fail.
        if (hardLinked) f["LINK.OVL"] = f["DEST.OVL"];
        return f;
    };
    c.expectDone = [](AppHarness& h, const BoxSeen& box) {
        EXPECT_TRUE(box.mentions("Import of SRC.OVL")) << box.screen;
        EXPECT_TRUE(box.mentions("to DEST.OVL complete")) << box.screen;
        EXPECT_FALSE(h.desktop.isShown(*h.a().import.form));
    };
    // The open dialog also matters for the retry, which fills in its fields again and calls the
    // import once more.
    c.expectNotDone = [](AppHarness& h) {
        EXPECT_TRUE(h.desktop.isShown(*h.a().import.form)) << "the dialog stays for another try";
        EXPECT_FALSE(h.a().state.fileLoaded()) << "the import never touches the program's state";
    };
    return c;
}

TEST(ImportFaults, TheDestinationGetsEverySlotOrKeepsItsOldBytes) {
    failEachCallInTurn(importCommand(false));
}

TEST(ImportFaults, ADestinationWrittenInPlaceGetsEverySlotOrKeepsItsOldBytes) {
    failEachCallInTurn(importCommand(true));
}

}  // namespace
}  // namespace velkaro::faults
