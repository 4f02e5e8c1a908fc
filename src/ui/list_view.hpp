#pragma once
// A column of text items with a selection and a scroll position, moved by the
// classic list keys: the common core of list boxes, file and directory lists
// and the drop-down lists of combo boxes.

#include <functional>
#include <string>
#include <vector>

#include "ui/event.hpp"
#include "ui/painter.hpp"

namespace velkaro::ui {

struct ListColours {
    Colour fg = vga::Black;
    Colour bg = vga::LightGrey;
    Colour selectedFg = vga::White;
    Colour selectedBg = vga::Blue;
};

class ListView {
public:
    enum class Move { NotMine, Stayed, Moved };

    int count() const { return static_cast<int>(items_.size()); }
    const std::vector<std::string>& items() const { return items_; }
    // Throws std::out_of_range outside 0..count-1.
    const std::string& item(int index) const;

    // At `index` (0 is the top); -1 or past the end appends. The selection
    // stays on the item it was on.
    void insert(std::string text, int index = -1);
    // Out of range: nothing. Removing the selected item leaves none selected.
    void remove(int index);
    void set(int index, std::string text);
    // Replaces all items; nothing selected, scrolled to the top.
    void assign(std::vector<std::string> items);
    void clear() { assign({}); }

    int selected() const { return selected_; }
    // Anything outside 0..count-1 clears the selection. Scrolls `rows` so the
    // item is in view.
    void select(int index, int rows);
    int top() const { return top_; }
    void setTop(int index, int rows);
    void scroll(int delta, int rows);
    void ensureVisible(int rows);

    // Up, Down, PgUp, PgDn, Home, End (without Alt). With nothing selected,
    // Down, PgDn, PgUp and Home take the first item, Up and End the last.
    Move navigate(const KeyEvent& k, int rows);
    // A printable character without Ctrl or Alt: the next item after the
    // selection that begins with that character (its bytes in texts of
    // `kind`), ignoring ASCII case, wrapping round. Taken even when no item
    // matches.
    Move jumpToLetter(const KeyEvent& k, int rows, TextKind kind = TextKind::Game);
    // The item shown on `row` of a view, or -1.
    int indexAtRow(int row) const;

    // Draws item `index` at (row, col) in `width` cells.
    using DrawItem = std::function<void(Painter& p, int row, int col, int width, int index,
                                        Colour fg, Colour bg)>;
    // Items from `top` in `area`, the selected one in the selected colours;
    // each as its text unless `drawItem` is given.
    void draw(Painter& p, const Rect& area, const ListColours& c,
              const DrawItem& drawItem = {}) const;
    // Arrows and a thumb down column `col` from `firstRow` over `rows` cells,
    // when there are more items than rows.
    void drawScrollMarks(Painter& p, int col, int firstRow, int rows, Colour fg,
                         Colour bg) const;

private:
    int maxTop(int rows) const;

    std::vector<std::string> items_;
    int selected_ = -1;
    int top_ = 0;
};

}  // namespace velkaro::ui
