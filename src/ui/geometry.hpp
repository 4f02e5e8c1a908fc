/*
 * Cell positions and rectangles for placing, hit-testing and clipping. Rectangles are half-open:
 * bottom() and right() are the first row and column outside, so {2,5,1,10} covers row 2, columns 5
 * to 14, and neighbours that touch share no cell.
 */
#pragma once

namespace velkaro::ui {

struct Point {
    int row = 0;
    int col = 0;
    friend bool operator==(Point, Point) = default;
};

// A rectangle of cells: top-left corner and size.
struct Rect {
    int row = 0;
    int col = 0;
    int height = 0;
    int width = 0;

    int bottom() const { return row + height; }  // exclusive
    int right() const { return col + width; }    // exclusive
    bool empty() const { return height <= 0 || width <= 0; }
    bool contains(Point p) const {
        return p.row >= row && p.row < bottom() && p.col >= col && p.col < right();
    }
    Rect offset(Point by) const { return {row + by.row, col + by.col, height, width}; }
    Rect inset(int n) const { return {row + n, col + n, height - 2 * n, width - 2 * n}; }
    Rect intersect(const Rect& o) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect Rect::intersect(const Rect& o) const {
    const int top = row > o.row ? row : o.row;
    const int left = col > o.col ? col : o.col;
    const int b = bottom() < o.bottom() ? bottom() : o.bottom();
    const int r = right() < o.right() ? right() : o.right();
    // Rectangles that merely touch also end here. The size becomes zero instead of negative, but
    // the corner is still set, so test the result with empty().
    if (b <= top || r <= left) return {top, left, 0, 0};
    return {top, left, b - top, r - left};
}

}  // namespace velkaro::ui
