// The 640x480 picture surface: world window, lines, circles, flood fill, the
// current point and the turtle command strings.
#include "ui/surface.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkaro::ui {
namespace {

// Rows of '#' (colour `c`) and '.' (colour 0) as Surface::text gives them.
std::string art(const std::vector<std::string>& rows, char c) {
    // A row break is added only once something has been written, so there is none at the end, just
    // as in Surface::text. Other characters pass through unchanged, which lets a picture name
    // further colours directly: {"#.", "E#"} with '4' gives "40\nE4".
    std::string out;
    for (const std::string& r : rows) {
        if (!out.empty()) out += '\n';
        for (char ch : r) out += ch == '#' ? c : ch == '.' ? '0' : ch;
    }
    return out;
}

int countOf(const Surface& s, Colour c) {
    int n = 0;
    for (Colour p : s.pixels()) n += p == c;
    return n;
}

struct World : ::testing::Test {
    Surface s;
    // 640 units across fall on 639 pixel steps and 480 units up on 479, so that both edges of the
    // window land on real pixels.
    void SetUp() override { s.setWorldWindow(0, 0, 640, 480); }
};

TEST(Surface, StartsBlackWithDrawingColourWhite) {
    Surface s;
    EXPECT_EQ(countOf(s, vga::Black), 640 * 480);
    EXPECT_EQ(s.drawingColour(), vga::White);
    EXPECT_EQ(s.currentPoint(), (PixelPoint{0, 0}));
    // These three points lie just outside the valid ranges of 0 to 639 and 0 to 479. Writing there
    // changes nothing, and reading outside gives 0.
    s.setPixel(-1, 0, 5);
    s.setPixel(640, 479, 5);
    s.setPixel(3, 480, 5);
    EXPECT_EQ(countOf(s, vga::Black), 640 * 480);
    EXPECT_EQ(s.pixel(-1, -1), 0);
}

TEST_F(World, MapsYUpwardsOntoPixelCentresRoundingToTheNearest) {
    // The formulas are x * 639 / 640 and 479 - y * 479 / 480, rounded to the nearest with halves
    // going up. For (395, 210) they give 394.38 and 269.44, so pixel (394, 269). Points outside
    // the window still get a pixel position, and huge ones are held at 100000000 so that they fit
    // an int.
    const std::pair<std::pair<double, double>, PixelPoint> cases[] = {
        {{0, 0}, {0, 479}},       {{640, 480}, {639, 0}},
        {{0, 480}, {0, 0}},       {{640, 0}, {639, 479}},
        {{320, 240}, {320, 240}},  // 319.5 and 239.5
        {{395, 210}, {394, 269}}, {{327.5, 237}, {327, 242}},
        {{95, 90}, {95, 389}},    {{81.5, 63}, {81, 416}},
        {{0, 110}, {0, 369}},     {{160, 120}, {160, 359}},
        {{-1, -1}, {-1, 480}},    {{1e12, -1e12}, {100000000, 100000000}},
    };
    for (const auto& [world, pixel] : cases)
        EXPECT_EQ(s.toPixel(world.first, world.second), pixel)
            << world.first << "," << world.second;
}

TEST(Surface, WithoutAWorldWindowCoordinatesArePixels) {
    Surface s;
    EXPECT_EQ(s.toPixel(10.4, 20.6), (PixelPoint{10, 21}));
    // The window runs from x = 5 to x = 5 and so has no width to scale by. The earlier mapping
    // stays in force, with y still counting downwards.
    s.setWorldWindow(5, 5, 5, 10);  // empty: ignored
    EXPECT_EQ(s.toPixel(10, 20), (PixelPoint{10, 20}));
}

TEST(Surface, LinesIncludeBothEndsAndSetTheCurrentPoint) {
    Surface s;
    // The slope is one half, so columns 3 and 5 fall exactly between two rows, at 1.5 and 2.5.
    // Both go to the lower row on the screen, 2 and 3.
    s.line(2, 1, 6, 3, 9);
    EXPECT_EQ(s.text(1, 0, 7, 5),
              art({".......", ".#.....", "..##...", "....##.", "......."}, '9'));
    EXPECT_EQ(s.currentPoint(), (PixelPoint{6, 3}));
    // A line whose ends coincide still draws its one pixel.
    s.line(10, 10, 10, 10, 3);
    EXPECT_EQ(s.pixel(10, 10), 3);
    EXPECT_EQ(countOf(s, 3), 1);
    s.line(20, 5, 20, 0, 4);  // upwards
    EXPECT_EQ(s.text(20, 0, 1, 7), art({"#", "#", "#", "#", "#", "#", "."}, '4'));
    // The line colour is not the drawing colour.
    EXPECT_EQ(s.drawingColour(), vga::White);
}

TEST(Surface, LinesFarOffTheSurfaceAreClippedNotWalked) {
    Surface s;
    // The whole of row 7 must be coloured although the ends lie two billion pixels apart. Clipping
    // has to keep the line in its row and leave no gap at either edge.
    s.line(-1e9, 7, 1e9, 7, 2);
    EXPECT_EQ(countOf(s, 2), 640);
    for (int x = 0; x < 640; ++x) ASSERT_EQ(s.pixel(x, 7), 2) << x;
    // Only 480 pixels of the diagonal are on the surface, because the height runs out before the
    // width: (479, 479) is the last one.
    s.line(-50000, -50000, 50000, 50000, 6);  // the diagonal through (0, 0)
    EXPECT_EQ(countOf(s, 6), 480);            // (7, 7) of the first line included
    EXPECT_EQ(s.pixel(7, 7), 6);
    EXPECT_EQ(s.pixel(479, 479), 6);
    EXPECT_EQ(s.pixel(480, 480), 0);
    // The x of this line never falls below 1e9, so no part of it can touch the surface.
    s.line(1e9, 1e9, 2e9, -3e9, 5);
    EXPECT_EQ(countOf(s, 5), 0);
}

TEST(Surface, CirclesOfRadiusThreeAndOne) {
    Surface s;
    // The picture starts at (7, 7), so its middle cell is the centre (10, 10), which stays empty.
    // The current point becomes that centre and not a point on the rim.
    s.circle(10, 10, 3, 4);
    EXPECT_EQ(
        s.text(7, 7, 7, 7),
        art({"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}, '4'));
    EXPECT_EQ(s.currentPoint(), (PixelPoint{10, 10}));
    s.circle(30, 10, 1, 4);
    EXPECT_EQ(s.text(29, 9, 3, 3), art({".#.", "#.#", ".#."}, '4'));
    // A radius of 0 is valid and draws the centre alone.
    s.circle(50, 10, 0, 4);
    EXPECT_EQ(s.text(49, 9, 3, 3), art({"...", ".#.", "..."}, '4'));
}

TEST(Surface, CircleRadiusIsInWorldXUnits) {
    Surface s;
    s.setWorldWindow(0, 0, 64, 48);  // 639/64 pixels per unit across
    // 0.3 * 639 / 64 is 2.995, which rounds to a radius of 3 pixels. The same 3 pixels are used up
    // and down, so the circle stays round whatever the vertical scale is.
    s.circle(32, 24, 0.3, 4);
    const PixelPoint c = s.toPixel(32, 24);
    EXPECT_EQ(s.pixel(c.x + 3, c.y), 4);
    EXPECT_EQ(s.pixel(c.x, c.y - 3), 4);
    EXPECT_EQ(s.pixel(c.x + 4, c.y), 0);
}

TEST(Surface, FloodFillStopsAtTheBorderColourOnly) {
    Surface s;
    s.line(11, 9, 11, 11, 8);  // another colour inside the circle
    s.setPixel(14, 10, 8);     // and one outside
    s.circle(10, 10, 3, 4);
    // The fill paints over every colour except the border colour 4, so the line of 8 inside
    // disappears. The 21 pixels are the circle's inner rows of 3, 5, 5, 5 and 3. The pixel of 8
    // just outside the rim shows that nothing leaked.
    s.floodFill(10, 10, 14, 4);
    EXPECT_EQ(
        s.text(7, 7, 7, 7),
        art({"..444..", ".4EEE4.", "4EEEEE4", "4EEEEE4", "4EEEEE4", ".4EEE4.", "..444.."}, '#'));
    EXPECT_EQ(countOf(s, 14), 21);
    EXPECT_EQ(s.pixel(14, 10), 8);
    EXPECT_EQ(s.currentPoint(), (PixelPoint{10, 10}));
}

TEST(Surface, FloodFillIsBoundedByTheSurfaceEdges) {
    Surface s;
    s.line(0, 5, 639, 5, 4);
    // Rows 0 to 4 lie above the border line, which makes 640 * 5 pixels. The other three sides are
    // closed only by the edges of the surface.
    s.floodFill(300, 2, 1, 4);
    EXPECT_EQ(countOf(s, 1), 640 * 5);
    EXPECT_EQ(s.pixel(0, 6), 0);
}

TEST(Surface, FloodFillFromOffTheSurfaceOrOnTheBorderDoesNothing) {
    Surface s;
    s.circle(1, 1, 3, 4);
    // A copy of the whole surface to compare with after each fill.
    const Surface before = s;
    for (const std::pair<double, double>& at :
         {std::pair{-1.0, -1.0}, {700.0, 10.0}, {4.0, 1.0}, {1e300, 1e300}}) {
        s.floodFill(at.first, at.second, 14, 4);
        EXPECT_EQ(s.pixels(), before.pixels()) << at.first;
    }
    // A fill that paints nothing still moves the current point. The last start, 1e300 both ways,
    // is held at the coordinate limit.
    EXPECT_EQ(s.currentPoint(), (PixelPoint{100000000, 100000000}));
}

TEST(Surface, TurtleMovesInEveryDirectionAndBlankMovesDrawNothing) {
    struct Case {
        const char* commands;
        PixelPoint end;
        std::vector<std::string> drawn;  // 7x7 around the start (3, 3)
    };
    // The letters U, D, L, R go straight and E, F, G, H diagonally, clockwise from up-right. A
    // drawn move colours its starting pixel as well. A leading B moves without drawing, so "BR2
    // D1" starts its line at (5, 3). Small letters work, a missing count means 1, and an unknown
    // command such as X5 is skipped along with its number.
    const Case cases[] = {
        {"U3",
         {3, 0},
         {"...#...", "...#...", "...#...", "...#...", ".......", ".......", "......."}},
        {"D2",
         {3, 5},
         {".......", ".......", ".......", "...#...", "...#...", "...#...", "......."}},
        {"L3",
         {0, 3},
         {".......", ".......", ".......", "####...", ".......", ".......", "......."}},
        {"R1",
         {4, 3},
         {".......", ".......", ".......", "...##..", ".......", ".......", "......."}},
        {"E2",
         {5, 1},
         {".......", ".....#.", "....#..", "...#...", ".......", ".......", "......."}},
        {"F3",
         {6, 6},
         {".......", ".......", ".......", "...#...", "....#..", ".....#.", "......#"}},
        {"G1",
         {2, 4},
         {".......", ".......", ".......", "...#...", "..#....", ".......", "......."}},
        {"H3",
         {0, 0},
         {"#......", ".#.....", "..#....", "...#...", ".......", ".......", "......."}},
        {"BR2 D1",
         {5, 4},
         {".......", ".......", ".......", ".....#.", ".....#.", ".......", "......."}},
        {"BU3 BL3",
         {0, 0},
         {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
        {"r",
         {4, 3},
         {".......", ".......", ".......", "...##..", ".......", ".......", "......."}},
        {"  X5 R2  ",
         {5, 3},
         {".......", ".......", ".......", "...###.", ".......", ".......", "......."}},
    };
    for (const Case& c : cases) {
        Surface s;
        s.setDrawingColour(11);
        s.line(3, 3, 3, 3, 0);  // the current point, drawn in black
        s.draw(c.commands);
        // Surface::text writes colours as hexadecimal digits, so drawing colour 11 appears as 'B'.
        EXPECT_EQ(s.text(0, 0, 7, 7), art(c.drawn, 'B')) << c.commands;
        EXPECT_EQ(s.currentPoint(), c.end) << c.commands;
    }
}

TEST(Surface, TurtleStartsFromTheLastFillOrCircleCentre) {
    Surface s;
    s.setWorldWindow(0, 0, 640, 480);
    s.circle(100, 100, 3, 4);
    const PixelPoint c = s.currentPoint();
    // Turtle moves count in pixels with down as positive y, even though a world window is set. BR6
    // steps clear of the rim at radius 3, and D2 then ends at six right and two down from the
    // centre.
    s.draw("BR6 D2");
    EXPECT_EQ(s.pixel(c.x + 6, c.y + 2), vga::White);
    s.floodFill(200, 200, 2, 4);
    EXPECT_EQ(s.currentPoint(), s.toPixel(200, 200));
}

TEST(Surface, LongTurtleStringsStopFarOffTheSurface) {
    // 2200 moves of 999999 pixels would run past the range of int.
    Surface s;
    std::string away;
    for (int i = 0; i < 2200; ++i) away += "BR999999 BD999999 ";
    s.draw(away);
    EXPECT_EQ(s.currentPoint(), (PixelPoint{100000000, 100000000}));
    std::string back;
    // 100 moves of 999999 are 99999900 pixels, which leads from the limit of 100000000 back to 100
    // on both axes. The pixels from (479, 479) to (100, 100) are therefore drawn, and (99, 99) is
    // not reached.
    for (int i = 0; i < 100; ++i) back += "H999999 ";
    s.draw(back);  // the diagonal back crosses the surface
    EXPECT_EQ(s.currentPoint(), (PixelPoint{100, 100}));
    EXPECT_EQ(s.pixel(479, 479), vga::White);
    EXPECT_EQ(s.pixel(200, 200), vga::White);
    EXPECT_EQ(s.pixel(99, 99), vga::Black);
}

TEST(Surface, TextMarksPixelsOffTheSurface) {
    Surface s;
    s.setPixel(0, 0, 15);
    s.setPixel(639, 479, 10);
    // In this output a '.' stands for a place off the surface, whereas colour 0 is written '0'.
    // The first row lies wholly above the surface, and the second has one place to the left of it,
    // then the F.
    EXPECT_EQ(s.text(-1, -1, 3, 2), "...\n.F0");
    EXPECT_EQ(s.text(638, 478, 3, 3), "00.\n0A.\n...");
}

TEST(Surface, PpmHasTheVgaColours) {
    Surface s;
    s.setPixel(1, 0, vga::Yellow);
    const std::string ppm = toPpm(s);
    const std::string header = "P6\n640 480\n255\n";
    ASSERT_EQ(ppm.size(), header.size() + 640 * 480 * 3);
    EXPECT_EQ(ppm.substr(0, header.size()), header);
    // The length must be given because the bytes start with NULs, where a string built from the
    // pointer alone would end. The first pixel is black and the second is yellow, with three bytes
    // for each.
    EXPECT_EQ(ppm.substr(header.size(), 6), std::string("\0\0\0\xFF\xFF\x55", 6));
    EXPECT_EQ(vgaPalette()[4], (Rgb{0xAA, 0, 0}));
    EXPECT_EQ(vgaPalette()[8], (Rgb{0x55, 0x55, 0x55}));
}

}  // namespace
}  // namespace velkaro::ui
