/*
 * Decides how a picture reaches the terminal and puts it there. takePictureAnswer gathers the
 * terminal's replies in a PictureSupport, which drawPicture consults on each draw to go one of two
 * ways. With sixel support, an encoder and a usable cell size, placeSixel finds the spot and the
 * encoded image is written straight to standard output, over a screen curses has just blanked.
 * Otherwise cellPicture fits an area with cellArea, scales the picture with resample and turns the
 * pixels of each cell into a character with pictureCell.
 */
#include "ui/term/picture_display.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "ui/term/curses_include.hpp"

namespace velkaro::ui::term {

namespace {

constexpr char32_t kUpperHalfBlock = U'\u2580';
constexpr char32_t kLowerHalfBlock = U'\u2584';
constexpr char32_t kFullBlock = U'\u2588';

// Loops because write may take only part of a long image or be interrupted by a signal. Any other
// failure drops the rest, and the caller is not told.
void writeAll(int fd, std::string_view s) {
    while (!s.empty()) {
        const ssize_t n = write(fd, s.data(), s.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The parameters of the first CSI sequence in `reply` that starts with
// `intro` (after ESC [) and ends with `final`.
std::optional<std::vector<std::string_view>> csiParameters(std::string_view reply,
                                                           std::string_view intro, char final) {
    // "\033[?62;4c" with intro "?" and final 'c' gives "62" and "4". A sequence without parameters
    // gives one empty string, so a returned list has at least one entry. The views point into
    // `reply`, which must outlive them.
    const std::string start = "\033[" + std::string(intro);
    for (std::size_t at = reply.find(start); at != std::string_view::npos;
         at = reply.find(start, at + 1)) {
        std::size_t i = at + start.size();
        while (i < reply.size() && ((reply[i] >= '0' && reply[i] <= '9') || reply[i] == ';')) ++i;
        // Cut short or ended by another byte, this is not the sequence wanted; the search resumes
        // one byte on.
        if (i >= reply.size() || reply[i] != final) continue;
        std::vector<std::string_view> params;
        std::string_view body = reply.substr(at + start.size(), i - at - start.size());
        while (true) {
            const std::size_t semi = body.find(';');
            params.push_back(body.substr(0, semi));
            if (semi == std::string_view::npos) break;
            body.remove_prefix(semi + 1);
        }
        return params;
    }
    return std::nullopt;
}

// Empty, non-digit or too large input gives 0, which cellSizeFromReply rejects. Testing n before
// it is multiplied keeps it at 1000009 or less, so it cannot overflow.
int numberOf(std::string_view digits) {
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || n > 100000) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

struct PictureArea {
    int col = 0;      // cells
    int row = 0;      // cells
    int width = 0;    // pixels = cells
    int height = 0;   // pixels
    int perCell = 2;  // pixels a cell high
};

// The largest 4:3 area in rows x cols cells, centred, of half-block pixels
// (square on a cell twice as high as wide) or of pixels a cell high.
PictureArea cellArea(int rows, int cols, int perCell) {
    PictureArea a;
    a.perCell = perCell;
    a.width = cols;
    // 24 rows and 80 columns give 48 half cells; a 4:3 area that high is 64 wide, so the height
    // limits it and col becomes 8. The height is then 48 pixels with half blocks and 24 without.
    int squares = 2 * rows;  // the height in half cells
    if (a.width * Surface::kHeight > squares * Surface::kWidth)
        a.width = squares * Surface::kWidth / Surface::kHeight;
    else squares = a.width * Surface::kHeight / Surface::kWidth;
    a.height = squares * perCell / 2;
    a.col = (cols - a.width) / 2;
    // An odd number of half-block pixels still takes a whole last row, hence the rounding up.
    a.row = (rows - (a.height + perCell - 1) / perCell) / 2;
    return a;
}

bool isBright(Colour c) { return c >= 8; }

// The window's pixel size as it is now goes before the size the terminal once reported, which a
// later change of font would leave stale. Many terminals leave these fields 0; then the report is
// used, if there was one.
std::optional<CellPixels> cellPixelsNow(const PictureSupport& support, int rows, int cols) {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0 &&
        rows > 0 && cols > 0)
        return CellPixels{ws.ws_xpixel / cols, ws.ws_ypixel / rows};
    return support.cell;
}

}  // namespace

bool da1ListsSixel(std::string_view reply) {
    const auto params = csiParameters(reply, "?", 'c');
    // Whole parameters are compared, so the 4 in "64" does not count.
    return params && std::find(params->begin(), params->end(), "4") != params->end();
}

std::optional<CellPixels> cellSizeFromReply(std::string_view reply) {
    const auto params = csiParameters(reply, "", 't');
    if (!params || params->size() != 3 || (*params)[0] != "6") return std::nullopt;
    const CellPixels cell{numberOf((*params)[2]), numberOf((*params)[1])};
    if (cell.width <= 0 || cell.height <= 0) return std::nullopt;
    return cell;
}

bool takePictureAnswer(std::string_view sequence, PictureSupport& support) {
    // Only this answer sets `answered`. After a cell size alone the flag stays as it was, so a
    // caller waiting on it keeps waiting for the device attributes.
    if (sequence.substr(0, 3) == "\033[?" && csiParameters(sequence, "?", 'c')) {
        support.sixel = da1ListsSixel(sequence);
        support.answered = true;
        return true;
    }
    if (const auto cell = cellSizeFromReply(sequence)) {
        support.cell = cell;
        return true;
    }
    return false;
}

std::vector<Colour> resample(const Surface& s, int width, int height) {
    // Blocks of one pixel each: the picture as it is.
    if (width == Surface::kWidth && height == Surface::kHeight) return s.pixels();
    std::vector<Colour> out(static_cast<std::size_t>(std::max(width, 0)) *
                                static_cast<std::size_t>(std::max(height, 0)),
                            vga::Black);
    if (width <= 0 || height <= 0) return out;
    std::array<long, 16> count{};
    for (Colour c : s.pixels()) ++count[c & 15];
    // Lower is rarer; black only when nothing else is there.
    std::array<long, 16> rank{};
    for (int c = 1; c < 16; ++c) rank[c] = count[c];
    // One more than the number of pixels, so no count can reach it and black loses to every other
    // colour present.
    rank[0] = static_cast<long>(s.pixels().size()) + 1;

    // Source pixels [first, second) of block i of n along a side of `size`;
    // never empty, always inside the picture.
    auto span = [](int i, int n, int size) {
        // From 640 to 64, block 1 covers pixels 10 to 19. When enlarging, both ends can fall on
        // the same pixel; the max below then keeps one pixel in the block.
        const int from = static_cast<int>(static_cast<long>(i) * size / n);
        const int to = static_cast<int>(static_cast<long>(i + 1) * size / n);
        return std::pair{from, std::max(to, from + 1)};
    };
    std::vector<std::pair<int, int>> columns(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        columns[static_cast<std::size_t>(x)] = span(x, width, Surface::kWidth);
    const Colour* pixels = s.pixels().data();
    Colour* to = out.data();
    for (int y = 0; y < height; ++y) {
        const auto [y0, y1] = span(y, height, Surface::kHeight);
        for (const auto& [x0, x1] : columns) {
            // Black has the highest rank, so the first other colour replaces it; between equally
            // rare colours the first one met stays.
            Colour best = vga::Black;
            for (int sy = y0; sy < y1; ++sy) {
                const Colour* row = pixels + static_cast<std::size_t>(sy) * Surface::kWidth;
                for (int sx = x0; sx < x1; ++sx)
                    if (rank[row[sx]] < rank[best]) best = row[sx];
            }
            *to++ = best;
        }
    }
    return out;
}

std::optional<SixelPlacement> placeSixel(int rows, int cols, CellPixels cell) {
    if (rows < 2 || cols < 1 || cell.width <= 0 || cell.height <= 0) return std::nullopt;
    const long roomWidth = static_cast<long>(cols) * cell.width;
    const long roomHeight = static_cast<long>(rows - 1) * cell.height;
    SixelPlacement p;
    // Compares the two aspect ratios without dividing. 24 rows and 80 columns of 6x13 pixels leave
    // 480x299 above the last row; that is wider than 4:3, so the height limits and the image is
    // 398x299.
    if (roomWidth * Surface::kHeight > roomHeight * Surface::kWidth) {
        p.height = static_cast<int>(roomHeight);
        p.width = static_cast<int>(roomHeight * Surface::kWidth / Surface::kHeight);
    } else {
        p.width = static_cast<int>(roomWidth);
        p.height = static_cast<int>(roomWidth * Surface::kHeight / Surface::kWidth);
    }
    if (p.width <= 0 || p.height <= 0) return std::nullopt;
    // An image starts at a cell's corner, so the margin is rounded down to whole cells: 41 pixels
    // at 6 a cell give column 6.
    p.col = static_cast<int>((roomWidth - p.width) / 2 / cell.width);
    p.row = static_cast<int>((roomHeight - p.height) / 2 / cell.height);
    return p;
}

Cell pictureCell(Colour top, Colour bottom, CellStyle style) {
    top &= 15;
    bottom &= 15;
    if (style.brightBackgrounds || (!isBright(top) && !isBright(bottom)))
        return top == bottom ? Cell{U' ', top, top} : Cell{kUpperHalfBlock, top, bottom};
    if (top == bottom) return Cell{kFullBlock, top, vga::Black};
    // The bright pixel must be the text colour; with the bright one below, the lower half block
    // does that.
    if (!isBright(top)) return Cell{kLowerHalfBlock, bottom, top};
    if (!isBright(bottom)) return Cell{kUpperHalfBlock, top, bottom};
    // Both bright: one goes to the dark half as background. Not dark grey,
    // whose dark half is the black of the picture's ground.
    if (bottom == vga::DarkGrey) return Cell{kLowerHalfBlock, bottom, static_cast<Colour>(top & 7)};
    // Top 12 over bottom 10 becomes text 12 on background 2.
    return Cell{kUpperHalfBlock, top, static_cast<Colour>(bottom & 7)};
}

CellGrid cellPicture(const Surface& s, int rows, int cols, CellStyle style) {
    const Cell black{U' ', vga::LightGrey, vga::Black};
    CellGrid grid(std::max(rows, 0), std::max(cols, 0));
    grid.clear(black);
    const PictureArea a = cellArea(grid.rows(), grid.cols(), style.halfBlocks ? 2 : 1);
    if (a.width <= 0 || a.height <= 0) return grid;

    // Where the glyphs would be bars, their text stands in for them.
    const bool coarse = a.width < Surface::kWidth;
    // A copy, because the caller's picture must keep its glyphs for later draws at other sizes.
    Surface picture = s;
    if (coarse) {
        // Blanked before resampling, or their rare colour would survive as specks around the text.
        // Only pixels in the label's own colour go; the rest of its box stays.
        for (const PictureLabel& l : s.labels)
            for (int y = l.at.y; y < l.at.y + l.height; ++y)
                for (int x = l.at.x; x < l.at.x + l.width; ++x)
                    if (picture.pixel(x, y) == l.colour) picture.setPixel(x, y, vga::Black);
    }
    const std::vector<Colour> px = resample(picture, a.width, a.height);
    // With an odd height the last cell row has no lower pixel; black fills it.
    auto at = [&](int x, int y) {
        return y < a.height ? px[static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                                 static_cast<std::size_t>(x)]
                            : vga::Black;
    };
    const int p = a.perCell;
    for (int r = 0; r < (a.height + p - 1) / p; ++r) {
        for (int c = 0; c < a.width; ++c) {
            const Colour top = at(c, p * r);
            const Colour bottom = p == 2 ? at(c, p * r + 1) : top;
            grid.set(a.row + r, a.col + c, pictureCell(top, bottom, style));
        }
    }
    if (!coarse) return grid;

    for (const PictureLabel& l : s.labels) {
        if (l.at.x < 0 || l.at.y < 0 || l.at.x >= Surface::kWidth || l.at.y >= Surface::kHeight)
            continue;
        // With an area 48 pixels high and two pixels a cell, a label at y 100 lands on pixel 10,
        // so on the area's row 5.
        const int row = a.row + l.at.y * a.height / Surface::kHeight / p;
        // The first cell whose left edge is at or right of the glyphs' start.
        int col = a.col + (l.at.x * a.width + Surface::kWidth - 1) / Surface::kWidth;
        for (char ch : l.text) {
            if (col >= a.col + a.width) break;
            grid.set(
                row, col++,
                Cell{static_cast<char32_t>(static_cast<unsigned char>(ch)), l.colour, vga::Black});
        }
    }
    return grid;
}

void drawPicture(const Surface& s, const PictureSupport& support, CellStyle style,
                 const PutCell& put) {
    int rows = 0;
    int cols = 0;
    getmaxyx(stdscr, rows, cols);
    std::optional<SixelPlacement> place;
    // Without a cell size or a valid placement `place` stays empty and the picture falls back to
    // cells.
    if (support.sixel && sixelEncoding()) {
        if (const auto cell = cellPixelsNow(support, rows, cols))
            place = placeSixel(rows, cols, *cell);
    }

    CellGrid cells(rows, cols);
    if (place) cells.clear(Cell{U' ', vga::LightGrey, vga::Black});
    else cells = cellPicture(s, rows, cols, style);
    // The curses update must be finished before the image goes out, since curses knows nothing of
    // the image and its blanks would paint over it.
    werase(stdscr);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) put(r, c, cells.at(r, c));
    wnoutrefresh(stdscr);
    doupdate();
    if (!place) return;

    // Drawn at the cursor, which is put back afterwards.
    std::string image =
        "\0337\033[" + std::to_string(place->row + 1) + ";" + std::to_string(place->col + 1) + "H";
    image += encodeSixel(s, place->width, place->height);
    // ESC 8 restores the cursor saved by ESC 7, so it is again where curses believes it to be.
    image += "\0338";
    writeAll(STDOUT_FILENO, image);
}

}  // namespace velkaro::ui::term
