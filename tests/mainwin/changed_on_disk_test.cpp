// Saving after the open file changed on disk behind the program's back:
// Save asks first, Save As writes from what was loaded.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "overlay_gen.hpp"
#include "platform/write_journal.hpp"
#include "support/app_harness.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;
using Bytes = std::vector<std::uint8_t>;
using ui::Key;

constexpr const char* kChanged = "XW.OVL has changed on disk since it was loaded.";

// XW.OVL loaded, with a change to save.
Bytes load(AppHarness& h) {
    Bytes original = h.makeOverlay("XW.OVL", "1.2", 61);
    h.open("xw.ovl");
    EXPECT_TRUE(h.a().state.fileLoaded());
    h.a().ship.tbHull->setText("4321");
    return original;
}

// File, Save..., Yes; then the answer to the question about the change,
// with a look at the screen first.
void save(AppHarness& h, const char* answer, bool expectQuestion) {
    h.queueSave(true);
    h.backend.then([expectQuestion](const ui::CellGrid& g) {
        EXPECT_EQ(g.contains(kChanged), expectQuestion) << g.text();
        EXPECT_EQ(g.contains("Save over it?"), expectQuestion);
    });
    if (expectQuestion) {
        if (*answer == '\r') {
            h.backend.key(Key::Enter);
        } else {
            h.backend.type(answer);
        }
    }
    h.run();
}

struct Changed : ::testing::Test {
    AppHarness h;
    Bytes original;
    void load() { original = mainwin::load(h); }
    void save(const char* answer, bool expectQuestion) { mainwin::save(h, answer, expectQuestion); }
};

// Another file of the same release takes the open file's place.
struct Change {
    const char* what;
    std::function<void(AppHarness&)> apply;
};
const std::vector<Change>& changes() {
    static const std::vector<Change> c = {
        {"replaced by another file",
         [](AppHarness& h) {
             h.makeOverlay("OTHER.OVL", "1.2", 62);
             std::filesystem::rename(h.path("OTHER.OVL"), h.path("XW.OVL"));
         }},
        {"replaced by a symbolic link to another file",
         [](AppHarness& h) {
             h.makeOverlay("OTHER.OVL", "1.2", 62);
             std::filesystem::remove(h.path("XW.OVL"));
             std::filesystem::create_symlink("OTHER.OVL", h.path("XW.OVL"));
         }},
        {"saved meanwhile by a second copy of the program",
         [](AppHarness& h) {
             Bytes b = testsupport::readFileBytes(h.path("XW.OVL"));
             b[100] ^= 0xFF;
             testsupport::writeTestFile(h.path("XW.OVL"), b);
             // The same second as the load: the size or the time must differ.
             ::truncate(h.path("XW.OVL").c_str(), static_cast<off_t>(b.size() + 1));
         }},
    };
    return c;
}

TEST(ChangedOnDisk, SaveAsksBeforeWritingOverAFileThatChangedAndNoWritesNothing) {
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.what);
        AppHarness h;
        load(h);
        c.apply(h);
        const Bytes changed = h.bytesOf("XW.OVL");
        save(h, "\r", true);  // No is the default
        EXPECT_EQ(h.bytesOf("XW.OVL"), changed);
        save(h, "n", true);
        EXPECT_EQ(h.bytesOf("XW.OVL"), changed);
        save(h, "y", true);
        const Bytes saved = h.bytesOf("XW.OVL");
        EXPECT_NE(saved, changed);
        EXPECT_EQ(saved.size(), changed.size());
        // What the program wrote itself is the state it knows now.
        save(h, "", false);
    }
}

TEST_F(Changed, AnUnchangedFileIsSavedWithoutTheQuestion) {
    load();
    save("", false);
    save("", false);
    // Touching the file without a change of size or time is no change.
    ASSERT_EQ(::chmod(h.path("XW.OVL").c_str(), 0640), 0);
    save("", false);
}

TEST_F(Changed, SaveAsWritesTheLoadedBytesWhateverBecameOfTheOriginal) {
    load();
    const Bytes expected = [this] {
        h.queueSaveAs("first.ovl");
        h.run();
        return h.bytesOf("FIRST.OVL");
    }();
    ASSERT_NE(expected, original);
    for (const Change& c : changes()) {
        SCOPED_TRACE(c.what);
        // Back to the original as the open file, then it changes or goes.
        testsupport::writeTestFile(h.path("XW.OVL"), original);
        h.open("xw.ovl");
        h.a().ship.tbHull->setText("4321");
        c.apply(h);
        std::filesystem::remove(h.path("SECOND.OVL"));
        h.queueSaveAs("second.ovl");
        h.run();
        EXPECT_EQ(h.bytesOf("SECOND.OVL"), expected);
        EXPECT_EQ(h.a().state.openFileName, "SECOND.OVL");
        std::filesystem::remove(h.path("XW.OVL"));
    }
    // Gone altogether.
    testsupport::writeTestFile(h.path("XW.OVL"), original);
    h.open("xw.ovl");
    h.a().ship.tbHull->setText("4321");
    std::filesystem::remove(h.path("XW.OVL"));
    h.queueSaveAs("third.ovl");
    h.run();
    EXPECT_EQ(h.bytesOf("THIRD.OVL"), expected);
}

TEST_F(Changed, SaveAsOfAReadOnlyOriginalMakesAReadOnlyCopy) {
    load();
    ASSERT_EQ(::chmod(h.path("XW.OVL").c_str(), 0444), 0);
    h.queueSaveAs("copy.ovl");
    h.run();
    EXPECT_EQ(h.a().state.openFileName, "COPY.OVL");
    EXPECT_EQ(testsupport::filePermissions(h.path("COPY.OVL")), 0444);
    Bytes saved = h.bytesOf("COPY.OVL");
    EXPECT_EQ(saved.size(), original.size());
    EXPECT_NE(saved, original);
}

// The state the user agreed to save over is the one the write holds the file
// to: a change after the question (the game writing it meanwhile) is left
// as it is, and the Save says so.
TEST(ChangedOnDisk, AChangeAfterTheQuestionIsNotWrittenOver) {
    AppHarness h;
    mainwin::load(h);
    const Bytes theirs =
        gen::makeOverlay(gen::defaultOverlaySpec(*ovl::findGameVersion("1.2"), 62));
    const Bytes later = gen::makeOverlay(gen::defaultOverlaySpec(*ovl::findGameVersion("1.2"), 63));
    testsupport::writeTestFile(h.path("XW.OVL"), theirs);
    h.queueSave(true);
    h.backend.then([&h, &later](const ui::CellGrid& g) {
        EXPECT_TRUE(g.contains(kChanged)) << g.text();
        // Another size too, so that no clock could make the two states one.
        Bytes grown = later;
        grown.push_back(0);
        testsupport::writeTestFile(h.path("XW.OVL"), grown);
    });
    h.backend.type("y");
    h.backend.then([](const ui::CellGrid& g) {
        EXPECT_TRUE(g.contains("Could not save XW.OVL:")) << g.text();
        EXPECT_TRUE(g.contains("changed on disk since it was read")) << g.text();
    });
    h.backend.key(Key::Enter);
    h.run();
    Bytes grown = later;
    grown.push_back(0);
    EXPECT_EQ(h.bytesOf("XW.OVL"), grown);
}

// A write in place was stopped part way: the load puts the old bytes back
// from the journal beside the file, says so, and shows the old values.
TEST(ChangedOnDisk, ALoadPutsBackAFileAStoppedWriteLeftTornAndSaysSo) {
    AppHarness h;
    const Bytes old = h.makeOverlay("XW.OVL", "1.2", 63);
    const ovl::GameVersion& v = *ovl::findGameVersion("1.2");
    Bytes now = old;
    for (std::size_t i = 0; i < 5; ++i) now[v.shipTableOffset + 46 + 224 * i] ^= 0x33;
    Bytes torn = old;
    torn[v.shipTableOffset + 46] = now[v.shipTableOffset + 46];
    testsupport::writeTestFile(h.path("XW.OVL"), torn);
    testsupport::writeTestFile(h.path(".XW.OVL.velkaro-journal"),
                               testsupport::journalOfFile(h.path("XW.OVL"), old, now));
    h.queueOpen("xw.ovl");
    h.backend.then([](const ui::CellGrid& g) {
        EXPECT_TRUE(g.contains("XW.OVL was being written when a program stopped.")) << g.text();
        EXPECT_TRUE(g.contains("Its old contents have been put back."));
    });
    h.backend.key(Key::Enter);
    h.run();
    EXPECT_EQ(h.bytesOf("XW.OVL"), old);
    EXPECT_FALSE(testsupport::fileExists(h.path(".XW.OVL.velkaro-journal")));
    ASSERT_TRUE(h.a().state.fileLoaded());
    EXPECT_EQ(h.a().state.ships, gen::defaultOverlaySpec(v, 63).ships);
}

}  // namespace
}  // namespace velkaro::mainwin
