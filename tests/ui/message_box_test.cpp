// The message box's text: lines broken at blanks to fit the screen, the box
// grown to hold them, long paths shortened in their middle.
#include "ui/message_box.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/painter.hpp"

namespace velkaro::ui {
namespace {

using Lines = std::vector<std::string>;

// A carriage return ends a line. Up to "device," the long sentence is exactly 76 characters, the
// most a line holds, so the box reaches the full screen width.
TEST(MessageBox, LongLinesBreakAtBlanksAndTheBoxGrowsToHoldThem) {
    const std::string cause =
        "Cannot write a new file in /home/pilot/games/xwing: No space left on device, and the "
        "rest of this sentence runs well past the edge of any box";
    const MessageBoxView view("Could not save XW.OVL:\r" + cause + "\rNothing was changed.",
                              msgbox::OkOnly, "Save Changes...");
    const Lines& lines = view.lines();
    // Stops the test here if there are too few lines, since front() and back() need at least one.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "Could not save XW.OVL:");
    EXPECT_EQ(lines.back(), "Nothing was changed.");
    std::string joined;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 76u) << lines[i];
        EXPECT_NE(lines[i].front(), ' ');
        // Joining with single blanks gives the sentence back only if each break used up exactly
        // one blank.
        joined += (joined.empty() ? "" : " ") + lines[i];
    }
    EXPECT_EQ(joined, cause) << "no word lost or cut";
    const Rect b = view.bounds();
    EXPECT_EQ(b.width, CellGrid::kCols);
    EXPECT_EQ(b.height, static_cast<int>(lines.size()) + 6);

    CellGrid grid;
    view.draw(grid, ColourScheme{});
    EXPECT_TRUE(grid.contains("No space left on device,"));
    EXPECT_TRUE(grid.contains("edge of any box"));
}

TEST(MessageBox, ALongPathKeepsItsStartAndItsEnd) {
    // The directory is 84 characters and the name with its colon 12. Those 96 have no blank to
    // break at, so the middle must give way to dots.
    const std::string dir = "/home/pilot/" + std::string(60, 'd') + "/games/xwing";
    const MessageBoxView view("Cannot open " + dir + "/B-WING.OVL: Permission denied",
                              msgbox::OkOnly, "Version Info...");
    const Lines& lines = view.lines();
    std::string path;
    for (const std::string& l : lines)
        if (l.find("B-WING.OVL") != std::string::npos) path = l;
    ASSERT_FALSE(path.empty());
    // Searching backwards from position 0 can match only at the start of the line.
    EXPECT_EQ(path.rfind("/home/pilot/", 0), 0u) << path;
    EXPECT_NE(path.find("..."), std::string::npos) << path;
    EXPECT_NE(path.find("/B-WING.OVL:"), std::string::npos) << path;
    EXPECT_LE(path.size(), 76u);
    EXPECT_EQ(lines.back(), "Permission denied");
}

// Blanks at either end of a line that fits are kept, not trimmed.
TEST(MessageBox, ShortLinesStayAsTheyAre) {
    const MessageBoxView view("About to save changes!\r     Are you sure?    ",
                              msgbox::YesNo | msgbox::DefaultButton2, "Save Changes...");
    EXPECT_EQ(view.lines(), (Lines{"About to save changes!", "     Are you sure?    "}));
}

}  // namespace
}  // namespace velkaro::ui
