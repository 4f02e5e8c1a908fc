#pragma once
// Showing a 640x480 picture on a terminal: as a sixel image where the
// terminal says it can show one, otherwise as coloured half-block cells.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/cell_grid.hpp"
#include "ui/surface.hpp"

namespace velkaro::ui::term {

struct CellPixels {
    int width = 0;
    int height = 0;
    friend bool operator==(CellPixels, CellPixels) = default;
};

struct PictureSupport {
    bool sixel = false;
    std::optional<CellPixels> cell;  // as the terminal reported it, if it did
    bool answered = false;           // the device attributes came
};

// The questions to the terminal: its cell size (XTWINOPS 16), then its
// device attributes (DA1), which every terminal answers, so that its
// answer ends the wait for both.
inline constexpr std::string_view kPictureQueries = "\033[16t\033[c";

// Takes one control sequence read from the terminal ("\033[?62;4c") into
// `support` if it answers kPictureQueries; false if it does not.
bool takePictureAnswer(std::string_view sequence, PictureSupport& support);

// Whether a DA1 answer ("\033[?64;1;2;4;6c") lists sixel graphics, the
// parameter 4 on its own.
bool da1ListsSixel(std::string_view reply);
// The cell size from an XTWINOPS answer ("\033[6;13;6t": height, width).
std::optional<CellPixels> cellSizeFromReply(std::string_view reply);

// The picture at another size, one colour per block of source pixels: of
// the colours other than black in the block, the one that is rarest in the
// whole picture, so that thin lines and small marks survive shrinking.
std::vector<Colour> resample(const Surface& s, int width, int height);

// Whether this build makes sixel images (it is built with libsixel); where
// not, pictures are always cells and the terminal is not asked about them.
bool sixelEncoding();

// The picture as a sixel image of the given size with the VGA palette;
// empty where the build makes none.
std::string encodeSixel(const Surface& s, int width, int height);

// Where a sixel image goes on a terminal of rows x cols cells of `cell`
// pixels: as large as fits with the aspect kept, centred, above the last row
// (an image that reaches it scrolls the screen).
struct SixelPlacement {
    int row = 0;
    int col = 0;
    int width = 0;   // pixels
    int height = 0;  // pixels
    friend bool operator==(SixelPlacement, SixelPlacement) = default;
};
std::optional<SixelPlacement> placeSixel(int rows, int cols, CellPixels cell);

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

// Draws the picture over the whole curses screen through `put` (row, col,
// cell), then adds the sixel image where the terminal can show one.
using PutCell = std::function<void(int row, int col, const Cell& cell)>;
void drawPicture(const Surface& s, const PictureSupport& support, CellStyle style,
                 const PutCell& put);

}  // namespace velkaro::ui::term
