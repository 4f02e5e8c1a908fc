#pragma once
// Drawing onto a CellGrid through an origin and a clip rectangle, so a control
// draws in its own coordinates and can never spill outside its parent.

#include <string_view>

#include "ui/cell_grid.hpp"

namespace velkaro::ui {

enum class BoxStyle { Single, Double };

// What the bytes of a text are. Game: the game's texts and the program's
// own, one byte a cell (see glyphForByte). FileName: names from the file
// system, one character a cell as the locale reads them (see
// platform/name_text.hpp), "?" for a byte that is no character.
enum class TextKind { Game, FileName };

// The cell of one character of a name: control characters as the
// placeholder, bytes that are no character as '?'.
char32_t fileNameGlyph(char32_t ch);
// The cells `bytes` take.
int textCells(TextKind kind, std::string_view bytes);

class Painter {
public:
    Painter(CellGrid& grid, Rect clip, Point origin = {});

    // A painter for a child area given in this painter's coordinates.
    Painter child(const Rect& area) const;

    CellGrid& grid() const { return grid_; }
    Point origin() const { return origin_; }
    // Whether anything drawn on `row` (in this painter's coordinates) can show.
    bool reachesRow(int row) const {
        const int r = row + origin_.row;
        return r >= clip_.row && r < clip_.bottom();
    }

    void put(int row, int col, char32_t ch, Colour fg, Colour bg) {
        const Point p{row + origin_.row, col + origin_.col};
        // The clip lies inside the grid.
        if (clip_.contains(p)) grid_.setInside(p.row, p.col, Cell{ch, fg, bg});
    }
    // Program text: each byte is one cell (see glyphForByte). Returns the
    // number of cells written; stops at `maxWidth` when it is >= 0.
    int text(int row, int col, std::string_view bytes, Colour fg, Colour bg, int maxWidth = -1);
    // The same for a text of either kind.
    int text(TextKind kind, int row, int col, std::string_view bytes, Colour fg, Colour bg,
             int maxWidth = -1);
    // A caption with an '&' before its access letter; the letter gets `accessFg`.
    int caption(int row, int col, std::string_view caption, Colour fg, Colour bg,
                Colour accessFg, int maxWidth = -1);
    void fill(const Rect& area, char32_t ch, Colour fg, Colour bg);
    void box(const Rect& area, Colour fg, Colour bg, BoxStyle style = BoxStyle::Single);
    // Sets the terminal cursor (the caret) to a cell, if it is visible.
    void cursorAt(int row, int col);
    // Sets the colours of a cell, keeping its character.
    void recolour(int row, int col, Colour fg, Colour bg);

private:
    CellGrid& grid_;
    Rect clip_;  // in grid coordinates
    Point origin_;
};

// Width of a caption on screen: its length without the '&' marker.
int captionWidth(std::string_view caption);
// The access letter of a caption ("&Open..." -> 'o'), lower case; 0 if none.
char accessLetter(std::string_view caption);

}  // namespace velkaro::ui
