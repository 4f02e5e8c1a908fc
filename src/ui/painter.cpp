/*
 * Turns drawing calls in local coordinates into grid cells, and measures text by the rules it is
 * drawn with. Positions are shifted by the origin and then tested against the clip, so callers
 * need no bounds checks of their own. Names are walked character by character through the
 * platform's decoder, other text byte by byte.
 */
#include "ui/painter.hpp"

#include <cctype>

#include "platform/name_text.hpp"

namespace velkaro::ui {

// Cutting the clip to the grid here is what lets put() write without a bounds check of its own.
Painter::Painter(CellGrid& grid, Rect clip, Point origin)
    : grid_(grid), clip_(clip.intersect(grid.bounds())), origin_(origin) {}

Painter Painter::child(const Rect& area) const {
    // The child's origin stays at the area's corner even where that is clipped away, so a partly
    // hidden child keeps its coordinates.
    const Rect abs = area.offset(origin_);
    return Painter(grid_, clip_.intersect(abs), {abs.row, abs.col});
}

void Painter::recolour(int row, int col, Colour fg, Colour bg) {
    const Point p{row + origin_.row, col + origin_.col};
    if (!clip_.contains(p)) return;
    Cell c = grid_.at(p.row, p.col);
    c.fg = fg;
    c.bg = bg;
    grid_.set(p.row, p.col, c);
}

int Painter::text(int row, int col, std::string_view bytes, Colour fg, Colour bg, int maxWidth) {
    int n = 0;
    for (unsigned char b : bytes) {
        if (maxWidth >= 0 && n >= maxWidth) break;
        // A cell outside the clip is not drawn but still counts in the result.
        put(row, col + n, glyphForByte(b), fg, bg);
        ++n;
    }
    return n;
}

int Painter::text(TextKind kind, int row, int col, std::string_view bytes, Colour fg, Colour bg,
                  int maxWidth) {
    if (kind == TextKind::Game) return text(row, col, bytes, fg, bg, maxWidth);
    int n = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        if (maxWidth >= 0 && n >= maxWidth) break;
        const platform::NameCharacter c = platform::nameCharacterAt(bytes.substr(at));
        put(row, col + n, fileNameGlyph(c.ch), fg, bg);
        at += c.length;
        ++n;
    }
    return n;
}

char32_t fileNameGlyph(char32_t ch) {
    if (ch == platform::kNoCharacter) return U'?';
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return kControlPlaceholder;
    return ch;
}

int textCells(TextKind kind, std::string_view bytes) {
    if (kind == TextKind::Game) return static_cast<int>(bytes.size());
    int n = 0;
    // Advances as text() does for names, so the width measured is the width drawn.
    for (std::size_t at = 0; at < bytes.size(); ++n)
        at += platform::nameCharacterAt(bytes.substr(at)).length;
    return n;
}

int Painter::caption(int row, int col, std::string_view caption, Colour fg, Colour bg,
                     Colour accessFg, int maxWidth) {
    int n = 0;
    bool marked = false;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (maxWidth >= 0 && n >= maxWidth) break;
        const unsigned char b = static_cast<unsigned char>(caption[i]);
        // The first '&' before another character marks the access letter. "&&" draws one '&', and
        // an '&' at the very end is drawn as it is: "&Save && Exit" shows as "Save & Exit", 11
        // cells.
        if (b == '&' && !marked && i + 1 < caption.size() && caption[i + 1] != '&') {
            marked = true;
            put(row, col + n, glyphForByte(static_cast<unsigned char>(caption[i + 1])), accessFg,
                bg);
            ++i;
        } else if (b == '&' && i + 1 < caption.size() && caption[i + 1] == '&') {
            put(row, col + n, U'&', fg, bg);
            ++i;
        } else {
            put(row, col + n, glyphForByte(b), fg, bg);
        }
        ++n;
    }
    return n;
}

void Painter::fill(const Rect& area, char32_t ch, Colour fg, Colour bg) {
    // Clipped once, not cell by cell: forms fill large areas every frame.
    grid_.fill(area.offset(origin_).intersect(clip_), Cell{ch, fg, bg});
}

void Painter::box(const Rect& a, Colour fg, Colour bg, BoxStyle style) {
    // Below two rows or columns the corners would fall on each other.
    if (a.height < 2 || a.width < 2) return;
    const bool d = style == BoxStyle::Double;
    const char32_t h = d ? U'═' : U'─', v = d ? U'║' : U'│';
    put(a.row, a.col, d ? U'╔' : U'┌', fg, bg);
    put(a.row, a.right() - 1, d ? U'╗' : U'┐', fg, bg);
    put(a.bottom() - 1, a.col, d ? U'╚' : U'└', fg, bg);
    put(a.bottom() - 1, a.right() - 1, d ? U'╝' : U'┘', fg, bg);
    for (int c = a.col + 1; c < a.right() - 1; ++c) {
        put(a.row, c, h, fg, bg);
        put(a.bottom() - 1, c, h, fg, bg);
    }
    for (int r = a.row + 1; r < a.bottom() - 1; ++r) {
        put(r, a.col, v, fg, bg);
        put(r, a.right() - 1, v, fg, bg);
    }
}

void Painter::cursorAt(int row, int col) {
    const Point p{row + origin_.row, col + origin_.col};
    // A hidden position leaves the cursor as it was; it does not clear it.
    if (clip_.contains(p)) grid_.cursor = p;
}

int captionWidth(std::string_view caption) {
    int n = 0;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        ++n;
    }
    return n;
}

char accessLetter(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == '&') {
            // Both characters of "&&" are skipped, or the second would be taken for a marker:
            // "R&&D &Go" gives 'g'.
            if (caption[i + 1] == '&') {
                ++i;
                continue;
            }
            // tolower() is undefined for negative values, which a plain char can hold, hence the
            // unsigned cast.
            return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[i + 1])));
        }
    }
    return 0;
}

}  // namespace velkaro::ui
