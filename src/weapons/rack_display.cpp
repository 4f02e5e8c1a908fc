/*
 * Draws a craft's racks into a surface in memory: a large front view (x and y) over the whole
 * screen and a small top view (x and z) in a corner box. drawRackPicture sets the world window,
 * draws view names and axes, then marks and numbers the racks on top of them. Names and numbers
 * are turtle strings that start at the surface's current point and move it, so the order of
 * drawing calls decides where text lands. Each text is also recorded in the surface's labels with
 * its pixel box.
 */
#include "weapons/rack_display.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace velkaro::weapons {

namespace {

namespace vga = ui::vga;

constexpr float kWidth = 640.0f;
constexpr float kHeight = 480.0f;

// Matched as exact text: "10x" gives 10, while "10X" is not found.
constexpr std::array<std::pair<std::string_view, float>, 8> kZooms = {{
    {"1x", 1.0f},
    {"2x", 2.0f},
    {"5x", 5.0f},
    {"10x", 10.0f},
    {"25x", 25.0f},
    {"50x", 50.0f},
    {"100x", 100.0f},
    {"200x", 200.0f},
}};

// Just the letters of "FRONT" and "TOP". Each glyph ends 15 pixels right of its start and at the
// same height, ready for the next: F moves 10 - 10 + 5 - 5 + 15 across and 5 + 5 - 10 down.
constexpr std::array<std::pair<char, std::string_view>, 6> kLetters = {{
    {'F', "R10 BL10 D5 R5 BL5 D5 BR15 BU10"},
    {'R', "R10 D5 L5 F5 BH5 L5 BU5 D10 BR15 BU10"},
    {'O', "BD3 E3 R4 F3 D4 G3 L4 H3 U4 BU3 BR15"},
    {'N', "BD10 U10 F10 U10 BR5"},
    {'T', "R10 BL5 D10 BR10 BU10"},
    {'P', "R10 D5 L10 BU5 D10 BR15 BU10"},
}};

struct FrameLine {
    float x1, y1, x2, y2;
    ui::Colour colour;
};

// Top-view box, then the axes of both views.
constexpr std::array<FrameLine, 6> kFrameLines = {{
    {0, kHeight / 4, kWidth / 4, kHeight / 4, vga::Green},
    {kWidth / 4, kHeight / 4, kWidth / 4, 0, vga::Green},
    {0, kHeight / 2, kWidth, kHeight / 2, vga::DarkGrey},
    {kWidth / 2, 0, kWidth / 2, kHeight, vga::DarkGrey},
    {0, kHeight / 8, kWidth / 4 - 3, kHeight / 8, vga::DarkGrey},
    {kWidth / 8, 0, kWidth / 8, kHeight / 4 - 3, vga::DarkGrey},
}};

// Ten steps of a stroke cover eleven pixels, as the starting pixel counts too; likewise six steps
// make kDigitSize 7.
constexpr int kLetterSize = 11;  // pixels, lines included
constexpr int kLetterAdvance = 15;
constexpr int kDigitOffset = 6;
constexpr int kDigitSize = 7;

// A view name in glyphs from a one-pixel line at (0, y).
void drawViewName(ui::Surface& s, float y, std::string_view name) {
    s.line(0, y, 0, y, vga::White);
    // The gap after the last letter is left out: "FRONT" is 15 * 5 - 4 = 71 pixels wide.
    const int width =
        kLetterAdvance * static_cast<int>(name.size()) - (kLetterAdvance - kLetterSize);
    // Recorded before the glyphs are drawn, because drawing them moves the current point.
    s.labels.push_back(
        {s.currentPoint(), width, kLetterSize, std::string(name), s.drawingColour()});
    for (char letter : name) s.draw(letterGlyph(letter));
}

// The glyphs of the number from the current point; a "1" is one line at the
// start of its cell, the other digits fill it.
void drawRackNumber(ui::Surface& s, int rack) {
    const ui::PixelPoint c = s.currentPoint();
    const ui::PixelPoint at{c.x + kDigitOffset, c.y};
    int right = at.x;
    const std::string digits = std::to_string(rack);
    for (char digit : digits) {
        // Read before the glyph moves the point. With c.x = 100, "10" puts the 1 at 106 and, as a
        // 1 advances only 6, the 0 at 112 to 118, giving a label width of 13.
        const int start = s.currentPoint().x + kDigitOffset;
        right = std::max(right, digit == '1' ? start : start + kDigitSize - 1);
        s.draw(kDigitGlyphs[static_cast<std::size_t>(digit - '0')]);
    }
    s.labels.push_back({at, right - at.x + 1, kDigitSize, digits, s.drawingColour()});
}

}  // namespace

// Indexed by digit. Each string first skips 6 pixels and returns to its starting height; it ends
// 12 pixels further right, except "1", which ends 6 further.
const std::array<std::string_view, 10> kDigitGlyphs = {
    "BR6 R6 D6 L6 U6 BR6",
    "BR6 D6 BU6",
    "BR6 R6 D3 L6 D3 R6 BU6",
    "BR6 R6 D3 L3 BR3 D3 L6 BR6 BU6",
    "BR6 D3 R6 BU3 D6 BU6",
    "BR6 BR6 L6 D3 R6 D3 L6 BR6 BU6",
    "BR6 BR6 L6 D6 R6 U3 L6 BR6 BU3",
    "BR6 R6 D6 BU6",
    "BR6 R6 D6 L6 U3 R6 BL6 U3 BR6",
    "BR6 R6 D6 BU3 L6 U3 BR6",
};

std::string_view letterGlyph(char letter) {
    for (const auto& [l, glyph] : kLetters)
        if (l == letter) return glyph;
    // An empty view for a letter without a glyph.
    return {};
}

float zoomFactorOf(std::string_view zoomText) {
    for (const auto& [text, factor] : kZooms)
        if (text == zoomText) return factor;
    // Unknown text counts as no zoom, which also keeps the divisor in drawRackPicture from being
    // zero.
    return 1.0f;
}

ui::Surface drawRackPicture(const ovl::ShipRacks& racks, float zoomFactor) {
    ui::Surface s;  // cleared, drawing colour 15, as after the mode switch
    // A larger factor shrinks the picture, and zero is not allowed. At 10x the scale is 0.075, so
    // x = 1000 lies 75 right of the centre, at 395.
    const float frontScale = 0.75f / zoomFactor;
    const float topScale = 0.15f / zoomFactor;
    s.setWorldWindow(0, 0, kWidth, kHeight);

    drawViewName(s, kHeight, "FRONT");
    drawViewName(s, kHeight / 4 - 10, "TOP");
    for (const FrameLine& l : kFrameLines) s.line(l.x1, l.y1, l.x2, l.y2, l.colour);

    for (int i = 0; i < ovl::kRackCount; ++i) {
        const ovl::RackEntry& r = racks[static_cast<std::size_t>(i)];
        // All three coordinates at zero mean an unused rack, whatever its projectile count. The
        // others keep their own numbers, since i is what gets drawn.
        if (r.x == 0 && r.y == 0 && r.z == 0) continue;
        const float x = r.x;
        const float y = r.y;
        const float z = r.z;

        const float cx = kWidth / 2 + x * frontScale;
        const float cy = kHeight / 2 + y * frontScale;
        s.circle(cx, cy, 3, vga::Red);
        // Needs the red circle first: red is the border that stops the fill, so axis lines inside
        // the circle are painted over.
        s.floodFill(cx, cy, vga::Yellow, vga::Red);
        // Set before the number, whose strings carry no colour of their own.
        s.setDrawingColour(vga::LightCyan);
        drawRackNumber(s, i);

        // Only the box's right and top edges need the test: the screen edges
        // clip the other two.
        if (x * topScale < kWidth / 8 && z * topScale < kHeight / 8)
            s.circle(kWidth / 8 + x * topScale, kHeight / 8 + z * topScale, 1, vga::Red);
    }
    return s;
}

}  // namespace velkaro::weapons
