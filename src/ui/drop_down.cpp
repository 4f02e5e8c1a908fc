/*
 * Implements the popup list shared by controls that drop one down, and the way such a control
 * reacts to it. DropDown holds the items, the open state and the geometry, and reports each key or
 * mouse event as a Result. DropDownControl turns Chosen into a call of chosen() and the other
 * results into whether the event was taken. Drawing and mouse handling both take their geometry
 * from bounds(), so a press lands on the item drawn there.
 */
#include "ui/drop_down.hpp"

#include <algorithm>

#include "ui/form.hpp"

namespace velkaro::ui {

bool isDropDownKey(const KeyEvent& k) {
    return k.is(Key::F4) || k.is(Key::Down, shift::Alt) || k.is(Key::Up, shift::Alt);
}

void DropDown::open(int highlight) {
    if (list_.count() == 0) return;
    open_ = true;
    list_.select(highlight, rows());
}

// At least one row even when empty, so that height and paging never work with zero; 20 items give
// 8 rows.
int DropDown::rows() const { return std::clamp(list_.count(), 1, kMaxRows); }

Rect DropDown::bounds(const Control& owner) const {
    const int h = rows() + 2;
    int w = owner.bounds.width;
    for (const std::string& s : list_.items()) w = std::max(w, static_cast<int>(s.size()) + 2);
    w = std::min(w, CellGrid::kCols);
    Rect r{owner.bounds.height, 0, h, w};
    if (owner.form) {
        const Rect at = owner.form->screenBounds(owner);
        // Goes above only if it fits there whole, otherwise it stays below. An owner one row high
        // at row 18 with 8 items needs 10 rows: 19 + 10 passes 25, so the list takes rows 8 to 17.
        if (at.bottom() + h > CellGrid::kRows && at.row - h >= 0) r.row = -h;
        // Shifts left just enough to end at the screen edge: at column 70 with width 20 the offset
        // is -10. The width is capped at the screen's, so this never passes column 0.
        if (at.col + w > CellGrid::kCols) r.col = CellGrid::kCols - w - at.col;
    }
    return r;
}

void DropDown::draw(Painter& p, const DrawContext& ctx, const Control& owner) const {
    const ColourScheme& s = ctx.scheme;
    const Colour face = vga::LightGrey;
    const Rect b = bounds(owner);
    p.fill(b, U' ', vga::Black, face);
    p.box(b, vga::Black, face);
    const Rect inner = b.inset(1);
    const ListColours c{vga::Black, face, s[SchemeEntry::SelectionText],
                        s[SchemeEntry::SelectionBackground]};
    list_.draw(p, inner, c);
    list_.drawScrollMarks(p, b.right() - 1, inner.row, inner.height, s[SchemeEntry::ScrollBar],
                          face);
}

// Closes first, so chosen() runs with the list shut; the selection stays readable through
// highlighted(). With nothing highlighted it cancels, which keeps -1 from reaching chosen().
DropDown::Result DropDown::choose() {
    open_ = false;
    return list_.selected() >= 0 ? Result::Chosen : Result::Cancelled;
}

DropDown::Result DropDown::handleKey(const KeyEvent& k) {
    if (!open_) return Result::NotMine;
    if (k.is(Key::Enter) || isDropDownKey(k)) return choose();
    if (k.is(Key::Escape)) {
        open_ = false;
        return Result::Cancelled;
    }
    if (list_.navigate(k, rows()) == ListView::Move::NotMine) list_.jumpToLetter(k, rows());
    // An open list takes unknown keys too, so they do not act on anything behind it.
    return Result::Handled;
}

DropDown::Result DropDown::handleMouse(const MouseEvent& m, Point local, const Control& owner) {
    if (!open_) return Result::NotMine;
    const Rect b = bounds(owner);
    const int n = rows();
    if (m.action == MouseAction::WheelUp || m.action == MouseAction::WheelDown) {
        list_.scroll(m.action == MouseAction::WheelUp ? -3 : 3, n);
        return Result::Handled;
    }
    if (m.action != MouseAction::Press) return Result::Handled;
    // Skips the top border, so row 0 is the first visible item.
    const int row = local.row - b.row - 1;
    // The scroll marks sit on the right border, at the first and last item rows, and only count
    // when there are more items than rows.
    if (local.col == b.right() - 1 && list_.count() > n) {
        if (row == 0) list_.scroll(-1, n);
        if (row == n - 1) list_.scroll(1, n);
        return Result::Handled;
    }
    if (row < 0 || row >= n || local.col <= b.col || local.col >= b.right() - 1)
        return Result::Handled;
    const int index = list_.indexAtRow(row);
    if (index < 0) return Result::Handled;
    list_.select(index, n);
    return choose();
}

bool DropDownControl::handlePopupMouse(const MouseEvent& m, Point local, bool) {
    const DropDown::Result r = dropDown_.handleMouse(m, local, *this);
    if (r == DropDown::Result::Chosen) chosen(dropDown_.highlighted());
    return r != DropDown::Result::NotMine;
}

// The return value says whether the key was dealt with here; `taken` is what the control should
// then answer to its own caller.
bool DropDownControl::handleListKey(const KeyEvent& k, bool& taken) {
    if (dropDown_.isOpen()) {
        const DropDown::Result r = dropDown_.handleKey(k);
        if (r == DropDown::Result::Chosen) chosen(dropDown_.highlighted());
        taken = r != DropDown::Result::NotMine;
        return true;
    }
    if (!isDropDownKey(k)) return false;
    dropDown();
    taken = true;
    return true;
}

bool DropDownControl::moveShutList(const KeyEvent& k, int current) {
    ListView& l = dropDown_.list();
    const int rows = dropDown_.rows();
    // The selection may still be where an earlier, cancelled opening left it, so it is put back on
    // the current item before moving.
    l.select(current, rows);
    ListView::Move m = l.navigate(k, rows);
    if (m == ListView::Move::NotMine) m = l.jumpToLetter(k, rows);
    // A key the list knows but that moves nothing is still taken, without choosing again.
    if (m == ListView::Move::Moved) chosen(l.selected());
    return m != ListView::Move::NotMine;
}

}  // namespace velkaro::ui
