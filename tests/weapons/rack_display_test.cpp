// The rack picture pixel by pixel: glyphs, view names, frame lines, rack
// circles with their labels, the worked examples at 1x and 10x, and racks
// that are not drawn.
#include "weapons/rack_display.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace velkaro::weapons {
namespace {

using ui::PixelPoint;
using ui::Surface;

// Rows of '#' (colour `c`) and '.' (colour 0) as Surface::text gives them.
std::string art(const std::vector<std::string>& rows, char c) {
    std::string out;
    for (const std::string& r : rows) {
        if (!out.empty()) out += '\n';
        for (char ch : r) out += ch == '#' ? c : ch == '.' ? '0' : ch;
    }
    return out;
}

int nonBlack(const Surface& s) {
    int n = 0;
    for (ui::Colour p : s.pixels()) n += p != 0;
    return n;
}

int hashes(const std::vector<std::string>& rows) {
    int n = 0;
    for (const std::string& r : rows)
        for (char c : r) n += c == '#';
    return n;
}

// The digits 7x7, drawn from 6 pixels right of the current point down.
const std::array<std::vector<std::string>, 10> kDigitArt = {{
    {"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"},
    {"#......", "#......", "#......", "#......", "#......", "#......", "#......"},
    {"#######", "......#", "......#", "#######", "#......", "#......", "#######"},
    {"#######", "......#", "......#", "...####", "......#", "......#", "#######"},
    {"#.....#", "#.....#", "#.....#", "#######", "......#", "......#", "......#"},
    {"#######", "#......", "#......", "#######", "......#", "......#", "#######"},
    {"#######", "#......", "#......", "#######", "#.....#", "#.....#", "#######"},
    {"#######", "......#", "......#", "......#", "......#", "......#", "......#"},
    {"#######", "#.....#", "#.....#", "#######", "#.....#", "#.....#", "#######"},
    {"#######", "#.....#", "#.....#", "#######", "......#", "......#", "......#"},
}};

// The view-name letters 11x11 from the current point.
struct LetterArt {
    char letter;
    std::vector<std::string> rows;
};
const std::array<LetterArt, 6> kLetterArt = {{
    {'F',
     {"###########", "#..........", "#..........", "#..........", "#..........", "######.....",
      "#..........", "#..........", "#..........", "#..........", "#.........."}},
    {'R',
     {"###########", "#.........#", "#.........#", "#.........#", "#.........#", "###########",
      "#.....#....", "#......#...", "#.......#..", "#........#.", "#.........#"}},
    {'O',
     {"...#####...", "..#.....#..", ".#.......#.", "#.........#", "#.........#", "#.........#",
      "#.........#", "#.........#", ".#.......#.", "..#.....#..", "...#####..."}},
    {'N',
     {"#.........#", "##........#", "#.#.......#", "#..#......#", "#...#.....#", "#....#....#",
      "#.....#...#", "#......#..#", "#.......#.#", "#........##", "#.........#"}},
    {'T',
     {"###########", ".....#.....", ".....#.....", ".....#.....", ".....#.....", ".....#.....",
      ".....#.....", ".....#.....", ".....#.....", ".....#.....", ".....#....."}},
    {'P',
     {"###########", "#.........#", "#.........#", "#.........#", "#.........#", "###########",
      "#..........", "#..........", "#..........", "#..........", "#.........."}},
}};

// A surface with the current point at pixel (40, 40) and drawing colour 11.
Surface at40() {
    Surface s;
    s.line(40, 40, 40, 40, 0);
    s.setDrawingColour(11);
    return s;
}

TEST(RackGlyphs, EachDigitIsItsSixBySixShape) {
    for (int digit = 0; digit < 10; ++digit) {
        Surface s = at40();
        s.draw(kDigitGlyphs[digit]);
        const auto& rows = kDigitArt[digit];
        EXPECT_EQ(s.text(46, 40, 7, 7), art(rows, 'B')) << digit;
        EXPECT_EQ(nonBlack(s), hashes(rows)) << digit;
        // The next glyph starts at the end of this one: 6 pixels on for a 1.
        EXPECT_EQ(s.currentPoint(), (PixelPoint{digit == 1 ? 46 : 52, 40})) << digit;
    }
}

TEST(RackGlyphs, EachViewLetterIsItsTenByTenShapeAdvancingFifteen) {
    for (const LetterArt& l : kLetterArt) {
        Surface s = at40();
        s.draw(letterGlyph(l.letter));
        EXPECT_EQ(s.text(40, 40, 11, 11), art(l.rows, 'B')) << l.letter;
        EXPECT_EQ(nonBlack(s), hashes(l.rows)) << l.letter;
        EXPECT_EQ(s.currentPoint(), (PixelPoint{55, 40})) << l.letter;
    }
    EXPECT_EQ(letterGlyph('X'), "");
}

const ovl::ShipRacks kNoRacks{};

// A view's name in white: the letters side by side, 15 pixels apart.
std::string nameArt(std::string_view name) {
    std::vector<std::string> rows(11, std::string(name.size() * 15, '.'));
    for (std::size_t i = 0; i < name.size(); ++i) {
        for (const LetterArt& l : kLetterArt) {
            if (l.letter != name[i]) continue;
            for (int r = 0; r < 11; ++r) rows[r].replace(i * 15, 11, l.rows[r]);
        }
    }
    return art(rows, 'F');
}

TEST(RackPicture, ViewNamesInWhiteAtTheTopLeftAndInsideTheTopViewBox) {
    const Surface s = drawRackPicture(kNoRacks, 1);
    EXPECT_EQ(s.text(0, 0, 75, 11), nameArt("FRONT"));
    // (0, 110) is pixel row 369.
    EXPECT_EQ(s.text(0, 369, 45, 11), nameArt("TOP"));
    EXPECT_EQ(s.text(0, 368, 45, 1), std::string(45, '0'));
    EXPECT_EQ(s.labels, (std::vector<ui::PictureLabel>{{{0, 0}, 71, 11, "FRONT", 15},
                                                       {{0, 369}, 41, 11, "TOP", 15}}));
}

TEST(RackPicture, SixFrameLinesInTheirColours) {
    const Surface s = drawRackPicture(kNoRacks, 1);
    struct Line {
        PixelPoint from, to;  // inclusive; horizontal or vertical
        ui::Colour colour;
    };
    const Line lines[] = {
        {{0, 359}, {160, 359}, 2},  // top of the top-view box: world y 120
        {{160, 359}, {160, 479}, 2},
        {{0, 240}, {639, 240}, 8},  // front axes: world 240 and 320 (both .5)
        {{320, 0}, {320, 479}, 8},
        {{0, 419}, {157, 419}, 8},  // top-view axes, 3 short of the box
        {{80, 362}, {80, 479}, 8},
    };
    int drawn = 0;
    for (const Line& l : lines) {
        const int dx = l.to.x > l.from.x, dy = l.to.y > l.from.y;
        for (PixelPoint p = l.from;; p = {p.x + dx, p.y + dy}) {
            EXPECT_EQ(s.pixel(p.x, p.y), l.colour) << p.x << "," << p.y;
            ++drawn;
            if (p == l.to) break;
        }
        // Nothing beyond the ends.
        if (l.from.x > 0 && l.from.y > 0) {
            EXPECT_EQ(s.pixel(l.from.x - dx, l.from.y - dy), 0);
        }
        if (l.to.x < 639 && l.to.y < 479) {
            EXPECT_EQ(s.pixel(l.to.x + dx, l.to.y + dy), 0);
        }
    }
    // The lines and the two names are all there is; three pixels are shared
    // by two lines: the box's corner and the crossings of both pairs of axes.
    int nameDots = 0;
    for (std::string_view n : {"FRONT", "TOP"})
        for (char c : nameArt(n)) nameDots += c == 'F';
    EXPECT_EQ(nonBlack(s), drawn - 3 + nameDots);
}

struct Worked {
    float zoom;
    PixelPoint front;  // pixel of the circle's centre
    PixelPoint top;
    const char* topRing;  // 3x3 around `top`
};

// Rack 3 at X = 100, Y = -40, Z = 200: front (395, 210) and top (95, 90) at
// 1x, (327.5, 237) and (81.5, 63) at 10x, in world coordinates.
// At 10x the top view's ring lies on its vertical axis (8).
const Worked kWorked[] = {{1, {394, 269}, {95, 389}, "040\n404\n040"},
                          {10, {327, 242}, {81, 416}, "840\n404\n840"}};

TEST(RackPicture, WorkedExampleFrontViewFilledCircleAndLabel) {
    for (const Worked& w : kWorked) {
        ovl::ShipRacks racks{};
        racks[3] = {100, -40, 200, 5};
        const Surface s = drawRackPicture(racks, w.zoom);
        const PixelPoint c = w.front;
        // Red ring, yellow inside; the corners keep what was there before.
        std::string ring = s.text(c.x - 3, c.y - 3, 7, 7);
        for (int i : {0, 1, 5, 6, 7, 13, 35, 41, 42, 43, 47, 48}) ring[i + i / 7] = '.';
        EXPECT_EQ(ring, "..444..\n.4EEE4.\n4EEEEE4\n4EEEEE4\n4EEEEE4\n.4EEE4.\n..444..") << w.zoom;
        EXPECT_EQ(s.text(c.x + 6, c.y, 7, 7), art(kDigitArt[3], 'B')) << w.zoom;
        EXPECT_EQ(s.labels.back(), (ui::PictureLabel{{c.x + 6, c.y}, 7, 7, "3", 11})) << w.zoom;
    }
}

TEST(RackPicture, WorkedExampleTopViewRingOfRadiusOne) {
    for (const Worked& w : kWorked) {
        ovl::ShipRacks racks{};
        racks[3] = {100, -40, 200, 5};
        const Surface s = drawRackPicture(racks, w.zoom);
        const PixelPoint t = w.top;
        EXPECT_EQ(s.text(t.x - 1, t.y - 1, 3, 3), w.topRing) << w.zoom;
    }
}

TEST(RackPicture, RackTenAndElevenHaveTwoGlyphsSideBySide) {
    ovl::ShipRacks racks{};
    racks[10] = {100, -40, 200, 0};
    racks[11] = {-100, 40, 0, 0};
    const Surface s = drawRackPicture(racks, 1);
    const PixelPoint ten{394, 269};  // as rack 3 above
    std::vector<std::string> both(7);
    for (int r = 0; r < 7; ++r) both[r] = kDigitArt[1][r].substr(0, 6) + kDigitArt[0][r];
    EXPECT_EQ(s.text(ten.x + 6, ten.y, 13, 7), art(both, 'B'));
    EXPECT_EQ(s.pixel(ten.x + 19, ten.y), 0);
    // -100, 40: world (245, 270), pixel (244.6, 209.6).
    const PixelPoint eleven{245, 210};
    EXPECT_EQ(s.pixel(eleven.x, eleven.y), 14);
    for (int r = 0; r < 7; ++r) both[r] = kDigitArt[1][r].substr(0, 6) + kDigitArt[1][r];
    EXPECT_EQ(s.text(eleven.x + 6, eleven.y, 13, 7), art(both, 'B'));
    EXPECT_EQ(s.labels[2], (ui::PictureLabel{{ten.x + 6, ten.y}, 13, 7, "10", 11}));
    EXPECT_EQ(s.labels[3], (ui::PictureLabel{{eleven.x + 6, eleven.y}, 7, 7, "11", 11}));
}

TEST(RackPicture, RacksThatAreEmptyOrOutsideDrawNothing) {
    const Surface empty = drawRackPicture(kNoRacks, 1);
    struct Case {
        ovl::RackEntry rack;
        float zoom;
    };
    const Case cases[] = {
        {{0, 0, 0, 12}, 1},        // empty despite its projectiles
        {{600, 0, 0, 0}, 1},       // front at x 770; top at 90, not less than 80
        {{0, 400, 0, 0}, 1},       // front at y 540; top at the box's centre: drawn
        {{-32768, 0, 400, 0}, 1},  // far left; top z at 60 + 60 = 120: not drawn
    };
    {
        ovl::ShipRacks racks{};
        racks[0] = cases[0].rack;
        EXPECT_EQ(drawRackPicture(racks, 1).pixels(), empty.pixels());
        EXPECT_EQ(drawRackPicture(racks, 1).labels.size(), 2u);
    }
    {
        ovl::ShipRacks racks{};
        racks[0] = cases[1].rack;
        EXPECT_EQ(drawRackPicture(racks, 1).pixels(), empty.pixels());
    }
    {
        ovl::ShipRacks racks{};
        racks[0] = cases[2].rack;
        const Surface s = drawRackPicture(racks, 1);
        // Only the top view's ring at (80, 60), pixel (80, 419), on the axes.
        int changed = 0;
        for (int y = 0; y < Surface::kHeight; ++y)
            for (int x = 0; x < Surface::kWidth; ++x) changed += s.pixel(x, y) != empty.pixel(x, y);
        EXPECT_EQ(changed, 4);
        EXPECT_EQ(s.text(79, 418, 3, 3), "040\n484\n040");
    }
    {
        ovl::ShipRacks racks{};
        racks[0] = cases[3].rack;
        EXPECT_EQ(drawRackPicture(racks, 1).pixels(), empty.pixels());
    }
}

TEST(RackPicture, ZoomShrinksTowardsTheViewCentres) {
    ovl::ShipRacks racks{};
    racks[0] = {400, 200, 300, 0};
    // 200x: front 320 + 1.5, 240 + 0.75; top 80 + 0.3, 60 + 0.225.
    const Surface s = drawRackPicture(racks, 200);
    EXPECT_EQ(s.pixel(321, 239), 14);  // (321.5, 240.75) is pixel (321, 238.75 -> 239)
    EXPECT_EQ(s.pixel(324, 239), 4);
    EXPECT_EQ(s.text(79, 418, 3, 3), "040\n484\n040");  // (80.3, 60.2): pixel (80, 419)
}

}  // namespace
}  // namespace velkaro::weapons
