// Showing the 640x480 picture on a terminal: the answers that tell whether
// it can show sixel images, where an image goes, and the half-block cells
// (the image itself: sixel/sixel_encode_test.cpp).
#include "ui/term/picture_display.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace velkaro::ui::term {
namespace {

TEST(PictureSupport, SixelOnlyWhenDa1ListsParameterFour) {
    const std::pair<const char*, bool> cases[] = {
        {"\033[?64;1;2;4;6c", true},
        {"\033[?63;4c", true},
        {"\033[?4c", true},
        {"\033[?64;1;2c", false},
        {"\033[?1;2c", false},
        {"\033[?64;14;44c", false},
        {"\033[64;4c", false},
        {"\033[?64;4", false},
        {"", false},
        {"\033[6;13;6t\033[?62;4;9c", true},
    };
    for (const auto& [reply, sixel] : cases) EXPECT_EQ(da1ListsSixel(reply), sixel) << reply + 1;
}

TEST(PictureSupport, CellSizeFromTheWindowOpsAnswer) {
    EXPECT_EQ(cellSizeFromReply("\033[6;13;6t"), (CellPixels{6, 13}));
    EXPECT_EQ(cellSizeFromReply("\033[?64;4c\033[6;20;10t"), (CellPixels{10, 20}));
    EXPECT_EQ(cellSizeFromReply("\033[6;0;6t"), std::nullopt);
    EXPECT_EQ(cellSizeFromReply("\033[4;480;640t"), std::nullopt);  // the window, not a cell
    EXPECT_EQ(cellSizeFromReply("\033[?64;4c"), std::nullopt);
}

TEST(PictureSupport, AnswersAreTakenOneSequenceAtATime) {
    struct Case {
        const char* sequence;
        bool taken;
        PictureSupport after;
    };
    const CellPixels cell{8, 16};
    const Case cases[] = {
        {"\033[?62;4c", true, {true, std::nullopt, true}},
        {"\033[?1;2c", true, {false, std::nullopt, true}},  // tmux: no sixel
        {"\033[6;16;8t", true, {false, cell, false}},
        // Keys and other answers leave it as it was.
        {"\033[4;480;640t", false, {}},
        {"\033[62;4c", false, {}},
        {"\033[1;5A", false, {}},
        {"\033[24~", false, {}},
        {"\033[>41;380;0c", false, {}},
    };
    for (const Case& c : cases) {
        PictureSupport s;
        EXPECT_EQ(takePictureAnswer(c.sequence, s), c.taken) << c.sequence + 1;
        EXPECT_EQ(s.sixel, c.after.sixel) << c.sequence + 1;
        EXPECT_EQ(s.cell, c.after.cell) << c.sequence + 1;
        EXPECT_EQ(s.answered, c.after.answered) << c.sequence + 1;
    }
    // The cell size first, as asked, then the attributes: both kept.
    PictureSupport s;
    EXPECT_TRUE(takePictureAnswer("\033[6;16;8t", s));
    EXPECT_TRUE(takePictureAnswer("\033[?64;1;2;4;6c", s));
    EXPECT_TRUE(s.sixel);
    EXPECT_EQ(s.cell, cell);
    EXPECT_TRUE(s.answered);
}

TEST(SixelPlacement, AsLargeAsFitsAboveTheLastRowCentred) {
    // xterm's 6x13 font at 80x25: 480 x 312 pixels above the last row.
    EXPECT_EQ(placeSixel(25, 80, {6, 13}), (SixelPlacement{0, 5, 416, 312}));
    // Wide and tall: limited by the width, centred in the rows.
    EXPECT_EQ(placeSixel(61, 80, {8, 16}), (SixelPlacement{15, 0, 640, 480}));
    EXPECT_EQ(placeSixel(101, 200, {10, 20}), (SixelPlacement{12, 0, 2000, 1500}));
    EXPECT_EQ(placeSixel(25, 80, {0, 13}), std::nullopt);
    EXPECT_EQ(placeSixel(1, 80, {6, 13}), std::nullopt);
}

TEST(Resample, TakesTheRarestColourOfEachBlock) {
    Surface s;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) s.setPixel(x, y, x < 320 ? vga::Blue : vga::Black);
    s.line(100, 0, 100, 479, vga::DarkGrey);             // through the blue
    s.setPixel(600, 5, vga::White);                      // a single dot on black
    const std::vector<Colour> px = resample(s, 64, 48);  // 10x10 blocks
    ASSERT_EQ(px.size(), 64u * 48u);
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * 64 + x]; };
    EXPECT_EQ(at(10, 30), vga::DarkGrey);
    EXPECT_EQ(at(9, 30), vga::Blue);
    EXPECT_EQ(at(60, 0), vga::White);
    EXPECT_EQ(at(61, 0), vga::Black);
    EXPECT_EQ(at(40, 40), vga::Black);
    // Growing repeats pixels.
    const std::vector<Colour> big = resample(s, 1280, 960);
    EXPECT_EQ(big[5 * 2 * 1280 + 1200], vga::White);
    EXPECT_EQ(big[(5 * 2 + 1) * 1280 + 1201], vga::White);
    EXPECT_EQ(big[5 * 2 * 1280 + 1202], vga::Black);
}

TEST(CellPicture, HalfBlocksKeepThinLinesAndSmallCirclesAndLabelsBecomeText) {
    Surface s;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) s.setPixel(x, y, vga::Green);
    s.line(0, 100, 639, 100, vga::Yellow);
    s.circle(500, 400, 1, vga::Red);
    // A 7x7 glyph in light cyan with its label.
    for (int i = 0; i < 7; ++i) s.setPixel(520 + i, 400, vga::LightCyan);
    s.labels.push_back({{520, 400}, 7, 7, "7", vga::LightCyan});

    // 10 x 16 cells: 16 x 12 half-block pixels of 40x40, rows 2 to 7.
    const CellGrid g = cellPicture(s, 10, 16);
    ASSERT_EQ(g.rows(), 10);
    ASSERT_EQ(g.cols(), 16);
    const Cell black{U' ', vga::LightGrey, vga::Black};
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(g.at(0, c), black);
        EXPECT_EQ(g.at(9, c), black);
        // Row 100 in the top half of cell row 3, above green (left) or black.
        EXPECT_EQ(g.at(3, c), (Cell{U'\u2580', vga::Yellow, c < 8 ? vga::Green : vga::Black})) << c;
        EXPECT_EQ(g.at(2, c), c < 8 ? (Cell{U' ', vga::Green, vga::Green}) : (Cell{U' ', 0, 0}));
    }
    // The ring around (500, 400) spans rows 399 to 401: two cells.
    EXPECT_EQ(g.at(6, 12), (Cell{U'\u2580', vga::Black, vga::Red}));
    EXPECT_EQ(g.at(7, 12), (Cell{U'\u2580', vga::Red, vga::Black}));
    // The label in the first cell right of x 520 (13 = 520 / 40), not its bar.
    EXPECT_EQ(g.at(7, 13), (Cell{U'7', vga::LightCyan, vga::Black}));
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 16; ++c) {
            if (r != 7 || c != 13) {
                EXPECT_NE(g.at(r, c).fg, vga::LightCyan) << r << "," << c;
            }
        }
    }
}

TEST(CellPicture, FineEnoughCellsShowTheGlyphsThemselves) {
    Surface s;
    for (int i = 0; i < 7; ++i) s.setPixel(520 + i, 400, vga::LightCyan);
    s.labels.push_back({{520, 400}, 7, 7, "7", vga::LightCyan});
    const CellGrid g = cellPicture(s, 240, 640);  // one pixel per half block
    EXPECT_EQ(g.at(200, 523), (Cell{U'\u2580', vga::LightCyan, vga::Black}));
    EXPECT_FALSE(g.contains("7"));
}

TEST(CellPicture, CentredWithTheAspectKept) {
    Surface s;
    s.clear(vga::Blue);
    // 80 x 25 cells: 66 x 50 half-block pixels from column 7.
    const CellGrid g = cellPicture(s, 25, 80);
    EXPECT_EQ(g.at(0, 6).bg, vga::Black);
    EXPECT_EQ(g.at(0, 7).bg, vga::Blue);
    EXPECT_EQ(g.at(24, 72).bg, vga::Blue);
    EXPECT_EQ(g.at(24, 73).bg, vga::Black);
}

TEST(PictureCell, BrightColoursStayTextWhereBackgroundsCannotBeBright) {
    const CellStyle eight{true, false};
    const CellStyle sixteen{true, true};
    struct Case {
        const char* name;
        Colour top;
        Colour bottom;
        CellStyle style;
        Cell expected;
    };
    const Case cases[] = {
        {"16: upper half",
         vga::Yellow,
         vga::DarkGrey,
         sixteen,
         {U'\u2580', vga::Yellow, vga::DarkGrey}},
        {"16: one colour",
         vga::DarkGrey,
         vga::DarkGrey,
         sixteen,
         {U' ', vga::DarkGrey, vga::DarkGrey}},
        {"8: dark pair as on 16", vga::Red, vga::Green, eight, {U'\u2580', vga::Red, vga::Green}},
        {"8: dark one colour", vga::Green, vga::Green, eight, {U' ', vga::Green, vga::Green}},
        {"8: bright one colour",
         vga::DarkGrey,
         vga::DarkGrey,
         eight,
         {U'\u2588', vga::DarkGrey, vga::Black}},
        {"8: bright top", vga::Yellow, vga::Red, eight, {U'\u2580', vga::Yellow, vga::Red}},
        {"8: bright bottom", vga::Black, vga::Yellow, eight, {U'\u2584', vga::Yellow, vga::Black}},
        {"8: both bright", vga::White, vga::Yellow, eight, {U'\u2580', vga::White, vga::Brown}},
        {"8: both bright, dark grey kept",
         vga::Yellow,
         vga::DarkGrey,
         eight,
         {U'\u2584', vga::DarkGrey, vga::Brown}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pictureCell(c.top, c.bottom, c.style), c.expected) << c.name;
}

TEST(CellPicture, WithoutHalfBlocksOnePixelACellAndNoHalfBlocks) {
    Surface s;
    s.clear(vga::Blue);
    s.line(0, 240, 639, 240, vga::Yellow);
    // 80 x 25 cells of one pixel each: 66 x 25 pixels from column 7.
    const CellGrid g = cellPicture(s, 25, 80, {false, true});
    EXPECT_EQ(g.at(0, 6).bg, vga::Black);
    EXPECT_EQ(g.at(0, 7), (Cell{U' ', vga::Blue, vga::Blue}));
    EXPECT_EQ(g.at(24, 72).bg, vga::Blue);
    EXPECT_EQ(g.at(24, 73).bg, vga::Black);
    EXPECT_EQ(g.at(12, 40), (Cell{U' ', vga::Yellow, vga::Yellow}));
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            EXPECT_NE(g.at(r, c).ch, U'\u2580') << r << "," << c;
            EXPECT_NE(g.at(r, c).ch, U'\u2584') << r << "," << c;
        }
    // With 8 colours the yellow line is text.
    EXPECT_EQ(cellPicture(s, 25, 80, {false, false}).at(12, 40),
              (Cell{U'\u2588', vga::Yellow, vga::Black}));
}

}  // namespace
}  // namespace velkaro::ui::term
