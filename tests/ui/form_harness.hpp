#pragma once
// A form filling the 80x25 screen, driven key by key and click by click, and
// drawn into a grid the tests read.

#include <optional>
#include <string>
#include <string_view>

#include "ui/cell_grid.hpp"
#include "ui/form.hpp"
#include "ui/theme.hpp"

namespace velkaro::ui::testing {

struct FormHarness {
    Form form{"Test", "Test", Rect{0, 0, 25, 80}};
    ColourScheme scheme;
    CellGrid grid;

    bool key(Key k, int shiftState = shift::None) {
        return form.handleKey(KeyEvent{k, 0, shiftState});
    }
    bool ch(char32_t c, int shiftState = shift::None) {
        return form.handleKey(KeyEvent{Key::Char, c, shiftState});
    }
    void type(std::string_view text) {
        for (unsigned char b : text) ch(b);
    }
    // A press on cell (row, col) of a control, in its own coordinates.
    void press(const Control& c, int row, int col, bool doubleClick = false) {
        const Rect b = form.screenBounds(c);
        form.handleMouse(MouseEvent{MouseAction::Press, b.row + row, b.col + col, 0},
                         doubleClick);
    }
    void wheel(const Control& c, bool down) {
        const Rect b = form.screenBounds(c);
        form.handleMouse(
            MouseEvent{down ? MouseAction::WheelDown : MouseAction::WheelUp, b.row, b.col, 0},
            false);
    }

    const CellGrid& draw() {
        grid.clear();
        form.draw(grid, scheme, true, grid.bounds());
        form.drawPopups(grid, scheme, grid.bounds());
        return grid;
    }
    // Row `row` of a control as drawn from cell `col`, `width` cells (to
    // the control's right edge by default).
    std::string row(const Control& c, int row, int col = 0, int width = -1) {
        draw();
        const Rect b = form.screenBounds(c);
        std::string out;
        const int w = width < 0 ? b.width - col : width;
        for (int i = 0; i < w; ++i) appendUtf8(out, grid.at(b.row + row, b.col + col + i).ch);
        return out;
    }
    // A cell of a control, relative to its top-left corner, from the last draw.
    const Cell& cell(const Control& c, int row, int col) const {
        const Rect b = form.screenBounds(c);
        return grid.at(b.row + row, b.col + col);
    }
    // The caret in the control's coordinates, if the last draw set one.
    std::optional<Point> caretIn(const Control& c) const {
        if (!grid.cursor) return std::nullopt;
        const Rect b = form.screenBounds(c);
        return Point{grid.cursor->row - b.row, grid.cursor->col - b.col};
    }
};

// Counts of the events a control fired.
struct EventLog {
    int clicks = 0;
    int dblClicks = 0;
    int changes = 0;
    std::string order;  // "C" click, "D" double click, "H" change

    void attach(Control& c) {
        c.events.click = [this] { ++clicks; order += 'C'; };
        c.events.dblClick = [this] { ++dblClicks; order += 'D'; };
        c.events.change = [this] { ++changes; order += 'H'; };
    }
};

}  // namespace velkaro::ui::testing
