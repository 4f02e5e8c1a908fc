/*
 * Turns keys and mouse events into changes of a ListView and marks for redrawing what those
 * changes altered. Both handlers note the selection and the top before touching the list, then
 * give the old values to markMove, which compares them with the new ones. Moves by the user go on
 * to selectionMoved, Space and double clicks to activate; both are virtual, as is drawItem, so a
 * derived list can respond or draw differently without repeating the input code.
 */
#include "ui/list_control.hpp"

#include <algorithm>

namespace velkaro::ui {

namespace {
constexpr int kWheelRows = 3;
}

ListControl::ListControl(std::string name, Rect b) : Control(std::move(name), b) {}

Rect ListControl::itemArea() const {
    const Rect all{0, 0, bounds.height, bounds.width};
    return bordered() ? all.inset(1) : all;
}

// At least 1 even when the border leaves no room, so paging and scrolling never get zero or
// negative rows.
int ListControl::visibleRows() const { return std::max(itemArea().height, 1); }

void ListControl::markMove(int selected, int top) const {
    // The scroll marks follow the top.
    if (list_.top() != top) return markDirty();
    if (list_.selected() == selected) return;
    const Rect area = itemArea();
    // The top is the same before and after, so one offset serves both rows: with top 5, a move
    // from 6 to 7 marks rows 1 and 2. An index of -1 or a row out of view is skipped.
    for (const int index : {selected, list_.selected()}) {
        const int row = index - top;
        if (index >= 0 && row >= 0 && row < area.height)
            markDirty({area.row + row, area.col, 1, area.width});
    }
}

void ListControl::draw(Painter& p, const DrawContext& ctx) const {
    const ColourScheme& s = ctx.scheme;
    const Colour face = vga::LightGrey;
    const Colour fg = drawEntryFace(p, ctx);
    ListColours c{fg, face, vga::White, vga::DarkGrey};
    if (!ctx.enabled) {
        c.selectedFg = vga::LightGrey;
    } else if (ctx.focused) {
        c.selectedFg = s[SchemeEntry::SelectionText];
        c.selectedBg = s[SchemeEntry::SelectionBackground];
    }
    const Rect area = itemArea();
    list_.draw(p, area, c,
               [this](Painter& to, int row, int col, int width, int i, Colour fg, Colour bg) {
                   drawItem(to, row, col, width, i, fg, bg);
               });
    if (bordered())
        list_.drawScrollMarks(p, bounds.width - 1, area.row, area.height,
                              s[SchemeEntry::ScrollBar], face);
}

bool ListControl::handleKey(const KeyEvent& k) {
    const int rows = visibleRows();
    const int selected = list_.selected(), top = list_.top();
    ListView::Move m = list_.navigate(k, rows);
    if (m == ListView::Move::NotMine) {
        if (k.isChar(U' ')) {
            activate();
            return true;
        }
        m = list_.jumpToLetter(k, rows, textKind_);
    }
    if (m == ListView::Move::NotMine) return false;
    markMove(selected, top);
    // A key that moves nothing, such as Up on the first item, is taken but fires no Click.
    if (m == ListView::Move::Moved) selectionMoved();
    return true;
}

bool ListControl::handleMouse(const MouseEvent& m, Point local, bool doubleClick) {
    const int rows = visibleRows();
    const int selected = list_.selected(), top = list_.top();
    if (m.action == MouseAction::WheelUp || m.action == MouseAction::WheelDown) {
        list_.scroll(m.action == MouseAction::WheelUp ? -kWheelRows : kWheelRows, rows);
        markMove(selected, top);
        return true;
    }
    if (m.action != MouseAction::Press) return true;
    const Rect area = itemArea();
    if (bordered() && local.col == bounds.width - 1 && list_.count() > rows) {
        // The scroll marks: arrows step a row, the track a page.
        const int r = local.row - area.row;
        // With 10 rows, 0 and 9 are the arrows, 1 to 4 page up and 5 to 8 page down, each by 9 so
        // that one row stays in view.
        if (r == 0) list_.scroll(-1, rows);
        else if (r == rows - 1) list_.scroll(1, rows);
        else if (r > 0 && r < rows - 1) list_.scroll(r < rows / 2 ? -(rows - 1) : rows - 1, rows);
        markMove(selected, top);
        return true;
    }
    if (!area.contains(local)) return true;
    const int index = list_.indexAtRow(local.row - area.row);
    if (index < 0) return true;
    if (doubleClick && index == list_.selected()) {
        activate();
        return true;
    }
    list_.select(index, rows);
    markMove(selected, top);
    // Unlike a key that moves nothing, a press on the item already selected fires as well.
    selectionMoved();
    return true;
}

}  // namespace velkaro::ui
