/*
 * Keeps a vector of strings with one selected index and the index of the first row shown, and
 * draws the part in view. The height of the view is not stored: callers pass `rows` each time, and
 * it should match the area they draw in. Selecting, by call or by key, ends in ensureVisible,
 * which moves the top just far enough to show the item, while setTop and scroll move the top alone
 * and may leave the selection out of view.
 */
#include "ui/list_view.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/name_text.hpp"
#include "ui/line_editor.hpp"

namespace velkaro::ui {

namespace {
unsigned char lowerAscii(unsigned char b) {
    return (b >= 'A' && b <= 'Z') ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}
}  // namespace

const std::string& ListView::item(int index) const {
    if (index < 0 || index >= count()) throw std::out_of_range("list index out of range");
    return items_[static_cast<std::size_t>(index)];
}

void ListView::insert(std::string text, int index) {
    if (index < 0 || index > count()) index = count();
    items_.insert(items_.begin() + index, std::move(text));
    // The item at `index` itself moves down too, hence >=: with 2 selected, inserting at 2 makes
    // it 3. No selection (-1) stays -1, as `index` is not negative here.
    if (selected_ >= index) ++selected_;
}

void ListView::remove(int index) {
    if (index < 0 || index >= count()) return;
    items_.erase(items_.begin() + index);
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        --selected_;
    }
    // The height of the view is not known here, so the top is only kept on an existing item;
    // filling the rows again takes a call of setTop.
    if (top_ >= count()) top_ = std::max(0, count() - 1);
}

void ListView::set(int index, std::string text) {
    if (index >= 0 && index < count()) items_[static_cast<std::size_t>(index)] = std::move(text);
}

void ListView::assign(std::vector<std::string> items) {
    items_ = std::move(items);
    selected_ = -1;
    top_ = 0;
}

// The largest top that leaves no blank rows at the end: 10 items in 4 rows give 6, and 3 items
// give 0.
int ListView::maxTop(int rows) const { return std::max(0, count() - std::max(rows, 1)); }

void ListView::select(int index, int rows) {
    selected_ = (index >= 0 && index < count()) ? index : -1;
    ensureVisible(rows);
}

void ListView::setTop(int index, int rows) { top_ = std::clamp(index, 0, maxTop(rows)); }

void ListView::scroll(int delta, int rows) { setTop(top_ + delta, rows); }

void ListView::ensureVisible(int rows) {
    const int r = std::max(rows, 1);
    // Scrolls by the least amount: from top 0 with 4 rows, selecting item 6 gives top 3, which
    // puts it on the last row.
    if (selected_ >= 0) {
        if (selected_ < top_) top_ = selected_;
        if (selected_ >= top_ + r) top_ = selected_ - r + 1;
    }
    top_ = std::clamp(top_, 0, maxTop(r));
}

ListView::Move ListView::navigate(const KeyEvent& k, int rows) {
    if (k.shift & shift::Alt) return Move::NotMine;
    const int last = count() - 1;
    // One row less than the view, so a page keeps a row of the old one.
    const int page = std::max(1, rows - 1);
    const bool none = selected_ < 0;
    int to = selected_;
    switch (k.key) {
        case Key::Up: to = none ? last : selected_ - 1; break;
        case Key::Down: to = none ? 0 : selected_ + 1; break;
        case Key::PageUp: to = none ? 0 : selected_ - page; break;
        case Key::PageDown: to = none ? 0 : selected_ + page; break;
        case Key::Home: to = 0; break;
        case Key::End: to = last; break;
        default: return Move::NotMine;
    }
    // Must come before the clamp: in an empty list `last` is -1 and the range would be reversed.
    if (last < 0) return Move::Stayed;
    to = std::clamp(to, 0, last);
    if (to == selected_) return Move::Stayed;
    select(to, rows);
    return Move::Moved;
}

ListView::Move ListView::jumpToLetter(const KeyEvent& k, int rows, TextKind kind) {
    if (k.key != Key::Char || (k.shift & (shift::Ctrl | shift::Alt))) return Move::NotMine;
    std::string want;
    if (kind == TextKind::FileName && k.ch >= 0x80) {
        want = platform::nameBytesOf(k.ch).value_or("");
    } else if (const auto byte = byteForTyped(k.ch)) {
        want.assign(1, static_cast<char>(lowerAscii(*byte)));
    }
    if (want.empty() || want == " ") return Move::NotMine;
    const auto begins = [&want](const std::string& s) {
        // Also keeps empty items away from the s[0] below.
        if (s.size() < want.size()) return false;
        // A character of several bytes must match exactly; only a single byte is compared without
        // regard to ASCII case.
        if (want.size() > 1) return s.compare(0, want.size(), want) == 0;
        return lowerAscii(static_cast<unsigned char>(s[0])) == static_cast<unsigned char>(want[0]);
    };
    const int n = count();
    // Starts after the selection and ends on it: with 3 of 5 items selected the order is 4, 0, 1,
    // 2, 3. With none selected it starts at 0.
    for (int step = 1; step <= n; ++step) {
        const int i = ((selected_ < 0 ? -1 : selected_) + step) % n;
        const std::string& s = items_[static_cast<std::size_t>(i)];
        if (begins(s)) {
            if (i == selected_) return Move::Stayed;
            select(i, rows);
            return Move::Moved;
        }
    }
    return Move::Stayed;
}

int ListView::indexAtRow(int row) const {
    const int i = top_ + row;
    return (row >= 0 && i < count()) ? i : -1;
}

void ListView::draw(Painter& p, const Rect& area, const ListColours& c,
                    const DrawItem& drawItem) const {
    p.fill(area, U' ', c.fg, c.bg);
    for (int r = 0; r < area.height; ++r) {
        const int i = top_ + r;
        if (i >= count()) break;
        if (!p.reachesRow(area.row + r)) continue;
        const bool sel = i == selected_;
        const Colour fg = sel ? c.selectedFg : c.fg;
        const Colour bg = sel ? c.selectedBg : c.bg;
        // Colours the full width of the row, not just the cells its text takes.
        if (sel) p.fill({area.row + r, area.col, 1, area.width}, U' ', fg, bg);
        if (drawItem) {
            drawItem(p, area.row + r, area.col, area.width, i, fg, bg);
        } else {
            p.text(area.row + r, area.col, items_[static_cast<std::size_t>(i)], fg, bg, area.width);
        }
    }
}

void ListView::drawScrollMarks(Painter& p, int col, int firstRow, int rows, Colour fg,
                               Colour bg) const {
    if (count() <= rows || rows < 1) return;
    // Too low for a track: an arrow appears only where there is more to scroll to.
    if (rows < 3) {
        if (top_ > 0) p.put(firstRow, col, U'↑', fg, bg);
        if (top_ < maxTop(rows)) p.put(firstRow + rows - 1, col, U'↓', fg, bg);
        return;
    }
    p.put(firstRow, col, U'▲', fg, bg);
    p.put(firstRow + rows - 1, col, U'▼', fg, bg);
    const int track = rows - 2;
    for (int r = 0; r < track; ++r) p.put(firstRow + 1 + r, col, U'░', fg, bg);
    // Scales the top to the track so that the last top reaches its last cell: 20 items in 10 rows
    // have a track of 8, so top 5 gives cell 3 and top 10 gives cell 7.
    const int thumb = maxTop(rows) == 0 ? 0 : top_ * (track - 1) / maxTop(rows);
    p.put(firstRow + 1 + thumb, col, U'█', fg, bg);
}

}  // namespace velkaro::ui
