/*
 * Stores the screen's cells and, separately, which of them a backend has to redraw. Changing cells
 * does not mark them: whoever draws also calls markDirty or markAllDirty, and clearDirty resets
 * the marks. The text functions turn cells into UTF-8 for reading and searching.
 */
#include "ui/cell_grid.hpp"

#include <algorithm>
#include <cstring>

namespace velkaro::ui {

// `changed_` takes its size from `cells_`, so `cells_` must stay declared before it. A new grid
// starts with nothing dirty.
CellGrid::CellGrid(int rows, int cols)
    : rows_(rows),
      cols_(cols),
      cells_(static_cast<std::size_t>(rows * cols)),
      dirty_(static_cast<std::size_t>(rows)),
      changed_(cells_.size()) {}

// Marks [first, last) after clipping it to the row. Marking 5 to 8 and then 20 to 22 widens the
// span to [5, 22), while only cells 5, 6, 7, 20 and 21 get their flag.
void CellGrid::markDirty(int row, int first, int last) {
    if (row < 0 || row >= rows_) return;
    first = std::max(first, 0);
    last = std::min(last, cols_);
    if (first >= last) return;
    Span& s = dirty_[static_cast<std::size_t>(row)];
    if (s.empty()) s = {first, last};
    else s = {std::min(s.first, first), std::max(s.last, last)};
    std::fill_n(changed_.begin() + row * cols_ + first, last - first, std::uint8_t{1});
}

void CellGrid::markAllDirty() {
    for (Span& s : dirty_) s = {0, cols_};
    std::fill(changed_.begin(), changed_.end(), std::uint8_t{1});
}

void CellGrid::clearDirty() {
    for (int r = 0; r < rows_; ++r) {
        Span& s = dirty_[static_cast<std::size_t>(r)];
        // Resetting within the span is enough because flags are never set outside it; code that
        // sets one must widen the span too.
        if (!s.empty())
            std::fill_n(changed_.begin() + r * cols_ + s.first, s.last - s.first, std::uint8_t{0});
        s = {};
    }
}

bool CellGrid::anyDirty() const {
    return std::any_of(dirty_.begin(), dirty_.end(), [](const Span& s) { return !s.empty(); });
}

void CellGrid::fill(const Rect& area, const Cell& with) {
    const Rect in = area.intersect(bounds());
    // Copied whole, padding included, which compiles to wide stores;
    // assigning a Cell copies it member by member.
    const Cell cell = with;
    for (int r = in.row; r < in.bottom(); ++r) {
        Cell* row = cells_.data() + static_cast<std::size_t>(r * cols_ + in.col);
        for (int c = 0; c < in.width; ++c) std::memcpy(row + c, &cell, sizeof cell);
    }
}

// Also removes the cursor, but leaves the dirty marks alone.
void CellGrid::clear(const Cell& with) {
    for (auto& c : cells_) c = with;
    cursor.reset();
}

std::string CellGrid::rowText(int row) const {
    std::string out;
    for (int c = 0; c < cols_; ++c) appendUtf8(out, at(row, c).ch);
    return out;
}

std::string CellGrid::textAt(int row, int col, int width) const {
    std::string out;
    // Stops at the right edge: in an 80-column grid, column 78 with width 5 gives two characters.
    for (int c = col; c < col + width && c < cols_; ++c) appendUtf8(out, at(row, c).ch);
    return out;
}

// Converts a byte offset into a column, as a cell may take several bytes. In "·ab" the "b" is at
// byte 3, since the dot takes two, but the result is 2.
int CellGrid::find(int row, std::string_view needle) const {
    const std::string line = rowText(row);
    const std::size_t at = line.find(needle);
    if (at == std::string::npos) return -1;
    // Count the cells before the byte offset: one per UTF-8 lead byte.
    int cells = 0;
    for (std::size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++cells;
    return cells;
}

std::string CellGrid::text() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) {
        if (r) out += '\n';
        out += rowText(r);
    }
    return out;
}

// Rows are joined by '\n', so text running on into the next row matches only if the needle has the
// newline there.
bool CellGrid::contains(std::string_view needle) const {
    return text().find(needle) != std::string::npos;
}

}  // namespace velkaro::ui
