// Load, Save and Save As as values: the open file they leave and the
// messages of their failures, with no form in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/file_commands.hpp"
#include "overlay_gen.hpp"
#include "support/temp_dir.hpp"

namespace velkaro::edit {
namespace {

using testsupport::readFileBytes;
using testsupport::writeTestFile;

struct Files : ::testing::Test {
    testsupport::TempDir dir;
    platform::FileSystem& fs = platform::realFileSystem();
    std::string previous = fs.currentDirectory();
    std::vector<std::uint8_t> original;
    void SetUp() override {
        original = gen::makeOverlay(gen::defaultOverlaySpec(*ovl::findGameVersion("1.2"), 3));
        writeTestFile(dir.file("xw.ovl"), original);
    }
    // The working directory belongs to the whole process, so a command that moved it would
    // otherwise affect the tests that follow.
    void TearDown() override { fs.setCurrentDirectory(previous); }
};

TEST_F(Files, ALoadTakesTheFileByAnyCaseAndReplacesTheStateWhole) {
    OpenFile file;
    // A value other than 0, so that the check below can tell a reset from an index left alone.
    file.currentShipIndex = 4;
    const LoadResult r = loadOverlay(file, fs, dir.path(), "XW.OVL");
    ASSERT_FALSE(r.failure) << *r.failure;
    EXPECT_TRUE(r.putBackNote.empty());
    EXPECT_EQ(file.version, ovl::findGameVersion("1.2"));
    EXPECT_EQ(file.openFileName, "XW.OVL");
    // The name asked for and the name found in the directory are kept apart, as they may differ in
    // case.
    EXPECT_EQ(file.openFileListedName, "xw.ovl");
    EXPECT_EQ(file.currentShipIndex, 0);
    EXPECT_EQ(file.fileBytes, original);
    EXPECT_EQ(fs.currentDirectory(), previous) << "the working directory never moves";
}

TEST_F(Files, AFailedLoadLeavesTheOpenFileAsItWas) {
    // This file exists but is no overlay, which separates the message for bad content from the one
    // for a missing file.
    writeTestFile(dir.file("junk.ovl"), std::vector<std::uint8_t>(4000, 0x41));
    OpenFile file;
    ASSERT_FALSE(loadOverlay(file, fs, dir.path(), "xw.ovl").failure);
    const OpenFile before = file;
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"none.ovl", "OVL File Not Found"}, {"junk.ovl", "Invalid .OVL File"}};
    for (const auto& c : cases) {
        const LoadResult r = loadOverlay(file, fs, dir.path(), c.name);
        ASSERT_TRUE(r.failure) << c.name;
        EXPECT_EQ(*r.failure, c.message);
        EXPECT_EQ(file.openFileName, before.openFileName);
        EXPECT_EQ(file.ships, before.ships);
    }
}

TEST_F(Files, SaveAsRefusesNamesThatAreNotPlainOrAlreadyThere) {
    // Outer spaces are dropped and letters raised; a name of spaces alone becomes empty.
    EXPECT_EQ(saveAsName("  new.ovl "), "NEW.OVL");
    EXPECT_EQ(saveAsName("   "), "");
    EXPECT_FALSE(saveAsRefusal(fs, dir.path(), "NEW.OVL"));
    for (const char* name : {"A/B.OVL", "*.OVL", "C:X.OVL"})
        EXPECT_EQ(saveAsRefusal(fs, dir.path(), name).value_or(""),
                  "Cannot save as " + std::string(name) +
                      ":\ra file name cannot hold a drive, a directory or wildcards.");
    EXPECT_EQ(saveAsRefusal(fs, dir.path(), "xw.ovl").value_or(""),
              "Cannot save as xw.ovl:\ra file of that name is already in " + dir.path() + ".");
}

TEST_F(Files, SaveWritesTheTablesAndSaveAsMakesTheNewFileTheOpenOne) {
    OpenFile file;
    ASSERT_FALSE(loadOverlay(file, fs, dir.path(), "xw.ovl").failure);
    file.ships[1].hull = 1234;
    EXPECT_FALSE(saveInPlace(file, fs));
    // Read into a second OpenFile, so the value checked comes from the disk and not from the
    // edited state.
    OpenFile reread;
    ASSERT_FALSE(loadOverlay(reread, fs, dir.path(), "xw.ovl").failure);
    EXPECT_EQ(reread.ships[1].hull, 1234);
    EXPECT_EQ(file.fileBytes, readFileBytes(dir.file("xw.ovl")));

    file.ships[2].speed = 77;
    EXPECT_FALSE(saveAs(file, fs, dir.path(), "COPY.OVL"));
    EXPECT_EQ(file.openFileName, "COPY.OVL");
    EXPECT_EQ(file.path(), dir.file("COPY.OVL"));
    EXPECT_EQ(readFileBytes(dir.file("COPY.OVL")), file.fileBytes);
    // reread was loaded before the speed was changed, so its bytes have hull 1234 but not speed
    // 77. Equality shows that the second edit went to the copy alone.
    EXPECT_EQ(readFileBytes(dir.file("xw.ovl")), reread.fileBytes) << "the old file stays";
    // Refused even though COPY.OVL is now the open file itself.
    EXPECT_TRUE(saveAs(file, fs, dir.path(), "COPY.OVL")) << "never over a file";
}

}  // namespace
}  // namespace velkaro::edit
