#pragma once
// Showing a 640x480 picture on a terminal: as a sixel image where the
// terminal says it can show one, otherwise as coloured half-block cells.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/cell_grid.hpp"
#include "ui/picture_cells.hpp"
#include "ui/surface.hpp"

namespace velkaro::ui::term {

// The picture in cells is the forms layer's; terminals show it as it is.
using ui::CellStyle;
using ui::cellPicture;
using ui::pictureCell;
using ui::resample;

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

// Draws the picture over the whole curses screen through `put` (row, col,
// cell), then adds the sixel image where the terminal can show one.
using PutCell = std::function<void(int row, int col, const Cell& cell)>;
void drawPicture(const Surface& s, const PictureSupport& support, CellStyle style,
                 const PutCell& put);

}  // namespace velkaro::ui::term
