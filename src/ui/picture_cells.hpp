#pragma once
// A 640x480 picture in character cells, for a display that cannot show its
// pixels: the terminal without sixel images, the Windows console.

#include <vector>

#include "ui/cell_grid.hpp"
#include "ui/surface.hpp"

namespace velkaro::ui {

// The picture at another size, one colour per block of source pixels: of
// the colours other than black in the block, the one that is rarest in the
// whole picture, so that thin lines and small marks survive shrinking.
std::vector<Colour> resample(const Surface& s, int width, int height);

// What a terminal can show of the cells of a picture: half blocks (not
// outside a UTF-8 locale) and bright backgrounds (not with 8 colours, which
// show bright colours only as bold text).
struct CellStyle {
    bool halfBlocks = true;
    bool brightBackgrounds = true;
};

// The picture in rows x cols cells, aspect kept and centred on black: two
// pixels a cell as upper half blocks (top pixel as text colour, bottom pixel
// as background), or one pixel a cell without half blocks. Without bright
// backgrounds a bright colour is always text: a lower half block or a full
// block where that keeps it so. On cells too coarse for the glyphs, each
// label's glyphs give way to its text, which starts in the first cell right
// of where the glyphs start.
CellGrid cellPicture(const Surface& s, int rows, int cols, CellStyle style = {});

// The cell of one column of a cell row: the top and bottom pixel (equal
// without half blocks).
Cell pictureCell(Colour top, Colour bottom, CellStyle style);

}  // namespace velkaro::ui
