#pragma once
// The picture of a craft's weapon racks: a front view (X across, Y up) over
// the whole 640x480 screen and a top view (X across, Z up) in a box at the
// bottom left, both shrunk by the zoom-out factor.

#include <array>
#include <string_view>

#include "ovl/ship_record.hpp"
#include "ui/surface.hpp"

namespace velkaro::weapons {

// "1x" 1, "2x" 2, "5x" 5, "10x" 10, "25x" 25, "50x" 50, "100x" 100,
// "200x" 200; any other text 1.
float zoomFactorOf(std::string_view zoomText);

// Turtle strings of the rack number glyphs 0 to 9 (6x6, starting 6 pixels
// right of the current point) and of the view label letters (10x10).
extern const std::array<std::string_view, 10> kDigitGlyphs;
std::string_view letterGlyph(char letter);  // F R O N T P; empty for others

// The whole picture as the display shows it, with a label per drawn rack
// number and view name for displays too coarse for the glyphs.
ui::Surface drawRackPicture(const ovl::ShipRacks& racks, float zoomFactor);

}  // namespace velkaro::weapons
