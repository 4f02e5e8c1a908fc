#pragma once
// The 80x25 screen the forms are drawn on: the single thing a backend shows.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "text/code_page.hpp"
#include "ui/colour.hpp"
#include "ui/geometry.hpp"

namespace velkaro::ui {

struct Cell {
    char32_t ch = U' ';
    Colour fg = vga::LightGrey;
    Colour bg = vga::Black;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class CellGrid {
public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    CellGrid(int rows = kRows, int cols = kCols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    Rect bounds() const { return {0, 0, rows_, cols_}; }

    // Outside the grid: a blank cell. Inline: drawing and comparing frames
    // call these for every cell.
    const Cell& at(int row, int col) const {
        static const Cell outside{};
        if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return outside;
        return cells_[static_cast<std::size_t>(row * cols_ + col)];
    }
    void set(int row, int col, const Cell& cell) {  // outside the grid: ignored
        if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
        cells_[static_cast<std::size_t>(row * cols_ + col)] = cell;
    }
    // For callers that have clipped to the grid already.
    void setInside(int row, int col, const Cell& cell) {
        cells_[static_cast<std::size_t>(row * cols_ + col)] = cell;
    }
    void clear(const Cell& with = {});
    // Every cell of `area` that lies in the grid.
    void fill(const Rect& area, const Cell& with);
    // The cells of one row, left to right; empty outside the grid.
    std::span<const Cell> rowCells(int row) const {
        if (row < 0 || row >= rows_) return {};
        return {cells_.data() + static_cast<std::size_t>(row * cols_),
                static_cast<std::size_t>(cols_)};
    }

    // Cells changed since the backend was last shown the grid: per row, one
    // span [first, last) covering them; empty when first >= last.
    struct Span {
        int first = 0;
        int last = 0;
        bool empty() const { return first >= last; }
    };
    Span dirtySpan(int row) const {
        if (row < 0 || row >= rows_) return {};
        return dirty_[static_cast<std::size_t>(row)];
    }
    // Within its row's span: this cell itself changed. A span may cover
    // unchanged cells between the changed ones.
    bool cellDirty(int row, int col) const {
        return changed_[static_cast<std::size_t>(row * cols_ + col)] != 0;
    }
    void markDirty(int row, int first, int last);
    void markAllDirty();
    void clearDirty();
    bool anyDirty() const;

    // Where the terminal's cursor should stand (the caret), if anywhere.
    std::optional<Point> cursor;

    // The text of one row as UTF-8, trailing blanks kept.
    std::string rowText(int row) const;
    // The text of `width` cells from (row, col), as UTF-8.
    std::string textAt(int row, int col, int width) const;
    // Cell column at which `needle` (UTF-8) starts in a row, or -1.
    int find(int row, std::string_view needle) const;
    // All rows joined with '\n'.
    std::string text() const;
    // True if `needle` appears somewhere in the grid's text.
    bool contains(std::string_view needle) const;

    // The same cells and cursor; what is dirty does not count.
    friend bool operator==(const CellGrid& a, const CellGrid& b) {
        return a.rows_ == b.rows_ && a.cols_ == b.cols_ && a.cells_ == b.cells_ &&
               a.cursor == b.cursor;
    }

private:
    int rows_;
    int cols_;
    std::vector<Cell> cells_;
    std::vector<Span> dirty_;
    std::vector<std::uint8_t> changed_;  // a flag a cell, set only within the spans
};

// The glyph shown for a byte of program text: ASCII as itself, bytes 0x80 and
// up in the DOS code page, control bytes (NUL included) as a visible placeholder.
inline constexpr char32_t kControlPlaceholder = U'\u00B7';
// Inline: every byte of text drawn goes through it.
inline char32_t glyphForByte(unsigned char byte) {
    if (byte < 0x20 || byte == 0x7F) return kControlPlaceholder;
    if (byte < 0x80) return byte;
    return text::codePageGlyph(byte);
}

using text::appendUtf8;

}  // namespace velkaro::ui
