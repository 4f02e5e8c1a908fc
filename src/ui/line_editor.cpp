/*
 * Edits one line of text held as bytes, with a caret, a selection anchor and a scroll position,
 * all byte offsets. In Game text a byte is a character and a cell; in file names a character may
 * take several bytes, so offsets move between stops, the starts of characters, and widths are
 * counted in cells. Keys pass through handleKey, which reports whether the text changed, the caret
 * merely moved or the key was not taken. draw and clickAt both start from firstVisible, so a click
 * lands on the character shown.
 */
#include "ui/line_editor.hpp"

#include <algorithm>

#include "platform/name_text.hpp"
#include "ui/cell_grid.hpp"

namespace velkaro::ui {

std::optional<unsigned char> byteForTyped(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return static_cast<unsigned char>(ch);
    if (ch < 0x80) return std::nullopt;
    // The upper half is searched by glyph, and the lowest byte wins if two share one.
    for (int b = 0x80; b <= 0xFF; ++b)
        if (glyphForByte(static_cast<unsigned char>(b)) == ch) return static_cast<unsigned char>(b);
    return std::nullopt;
}

// For file names, pos must itself be a stop, or the length would be read from the middle of a
// character.
int LineEditor::nextStop(int pos) const {
    const int length = static_cast<int>(text_.size());
    if (pos >= length) return length;
    if (kind == TextKind::Game) return pos + 1;
    const std::string_view rest = std::string_view(text_).substr(static_cast<std::size_t>(pos));
    return pos + static_cast<int>(platform::nameCharacterAt(rest).length);
}

// Walks from the start of a name, where the first stop is known. With characters of one and two
// bytes the stops are 0, 1 and 3, so position 2 goes back to 1.
int LineEditor::stopAt(int pos) const {
    pos = std::clamp(pos, 0, static_cast<int>(text_.size()));
    if (kind == TextKind::Game) return pos;
    int at = 0;
    while (at < pos) {
        const int next = nextStop(at);
        if (next > pos) break;
        at = next;
    }
    return at;
}

int LineEditor::previousStop(int pos) const {
    if (pos <= 0) return 0;
    if (kind == TextKind::Game) return pos - 1;
    return stopAt(pos - 1);
}

int LineEditor::cellsBetween(int from, int to) const {
    if (kind == TextKind::Game) return to - from;
    int n = 0;
    for (int at = from; at < to; at = nextStop(at)) ++n;
    return n;
}

int LineEditor::stopAfter(int from, int cells) const {
    const int length = static_cast<int>(text_.size());
    if (kind == TextKind::Game) return std::clamp(from + cells, 0, length);
    int at = from;
    for (int i = 0; i < cells && at < length; ++i) at = nextStop(at);
    return at;
}

std::optional<std::string> LineEditor::bytesForTyped(char32_t ch) const {
    if (kind == TextKind::Game) {
        const auto byte = byteForTyped(ch);
        if (!byte) return std::nullopt;
        return std::string(1, static_cast<char>(*byte));
    }
    if (fileNameGlyph(ch) != ch) return std::nullopt;  // a control character
    return platform::nameBytesOf(ch);
}

void LineEditor::setText(std::string text) {
    text_ = std::move(text);
    caret_ = static_cast<int>(text_.size());
    anchor_ = caret_;
    // Scrolled past what can be needed; firstVisible pulls it back once the width is known.
    scroll_ = caret_;
}

void LineEditor::setCaret(int position) {
    caret_ = stopAt(position);
    anchor_ = caret_;
    // Width unknown here: as far right as the caret allows, clamped when shown.
    scroll_ = caret_;
}

void LineEditor::moveCaret(int position, bool extend) {
    caret_ = stopAt(position);
    if (!extend) anchor_ = caret_;
}

bool LineEditor::eraseSelection() {
    if (selectionLength() == 0) return false;
    const int start = selectionStart();
    text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(selectionLength()));
    // Both ends must move, or the anchor could point past the shortened text.
    caret_ = anchor_ = start;
    return true;
}

LineEditor::Result LineEditor::handleCtrlKey(const KeyEvent& k, int width) {
    // Exactly Ctrl: together with Shift or Alt the key is refused.
    if (k.key != Key::Char || k.shift != shift::Ctrl) return Result::NotMine;
    const char32_t letter = k.ch | 0x20;
    if (letter == U'a') {
        anchor_ = 0;
        caret_ = static_cast<int>(text_.size());
        follow(width);
        return Result::Moved;
    }
    if (letter == U'u') {
        // Cuts from the start up to the caret and keeps the rest, whatever is selected. At
        // position 0 nothing is cut and the result is Moved.
        const int cut = caret_;
        text_.erase(0, static_cast<std::size_t>(cut));
        caret_ = anchor_ = 0;
        follow(width);
        return cut > 0 ? Result::Changed : Result::Moved;
    }
    return Result::NotMine;
}

// Ten Game characters in 5 cells with the caret at the end: the scroll is limited to 10 - 5 + 1 =
// 6, so characters 6 to 9 show and the fifth cell holds the caret.
int LineEditor::firstVisible(int width) const {
    const int w = std::max(width, 1);
    // In cells from the start.
    const int len = cellsBetween(0, static_cast<int>(text_.size()));
    const int caret = cellsBetween(0, caret_);
    const int scroll = cellsBetween(0, stopAt(scroll_));
    // The caret needs a cell of its own after the last character.
    int s = std::min(scroll, std::max(0, len - w + 1));
    // The scroll changes no more than needed: the caret becomes the first cell shown, or the last.
    if (caret < s) s = caret;
    if (caret > s + w - 1) s = caret - w + 1;
    return stopAfter(0, std::max(s, 0));
}

LineEditor::Result LineEditor::handleKey(const KeyEvent& k, int width) {
    if (k.shift & (shift::Ctrl | shift::Alt)) return handleCtrlKey(k, width);
    const bool extend = (k.shift & shift::Shift) != 0;
    const int length = static_cast<int>(text_.size());
    Result r = Result::Moved;
    switch (k.key) {
        case Key::Char: {
            const auto bytes = bytesForTyped(k.ch);
            if (!bytes) return Result::NotMine;
            if (eraseSelection()) r = Result::Changed;
            // maxLength counts bytes, and 0 means no limit. A character goes in whole or not at
            // all. The selection is already gone by now, so the result stays Changed even if the
            // character does not fit.
            if (maxLength == 0 || text_.size() + bytes->size() <= maxLength) {
                text_.insert(static_cast<std::size_t>(caret_), *bytes);
                caret_ += static_cast<int>(bytes->size());
                anchor_ = caret_;
                r = Result::Changed;
            }
            break;
        }
        case Key::Backspace:
            if (eraseSelection()) {
                r = Result::Changed;
            } else if (caret_ > 0) {
                const int from = previousStop(caret_);
                text_.erase(static_cast<std::size_t>(from),
                            static_cast<std::size_t>(caret_ - from));
                anchor_ = caret_ = from;
                r = Result::Changed;
            }
            break;
        case Key::Delete:
            if (eraseSelection()) {
                r = Result::Changed;
            } else if (caret_ < length) {
                text_.erase(static_cast<std::size_t>(caret_),
                            static_cast<std::size_t>(nextStop(caret_) - caret_));
                r = Result::Changed;
            }
            break;
        // Without Shift, Left and Right first close a selection at its near end.
        case Key::Left:
            moveCaret(!extend && selectionLength() ? selectionStart() : previousStop(caret_),
                      extend);
            break;
        case Key::Right:
            moveCaret(!extend && selectionLength() ? selectionStart() + selectionLength()
                                                   : nextStop(caret_),
                      extend);
            break;
        case Key::Home: moveCaret(0, extend); break;
        case Key::End: moveCaret(length, extend); break;
        default: return Result::NotMine;
    }
    follow(width);
    return r;
}

void LineEditor::clickAt(int col, int width) {
    // Read before the caret moves, since it depends on the caret; storing it in scroll_ keeps the
    // text from shifting under the mouse.
    const int first = firstVisible(width);
    caret_ = stopAfter(first, std::max(col, 0));
    anchor_ = caret_;
    scroll_ = first;
    follow(width);
}

void LineEditor::draw(Painter& p, int row, int col, int width, Colour fg, Colour bg, bool focused,
                      Colour selectedFg, Colour selectedBg) const {
    if (width <= 0) return;
    const int first = firstVisible(width);
    p.fill({row, col, 1, width}, U' ', fg, bg);
    const std::string_view shown =
        std::string_view(text_).substr(std::min<std::size_t>(first, text_.size()));
    p.text(kind, row, col, shown, fg, bg, width);
    if (!focused) return;
    // In cells from the first shown.
    const int start = selectionStart(), end = start + selectionLength();
    // With first at 6, a selection from 4 to 8 in Game text colours cells 0 and 1. One that starts
    // beyond the right edge leaves from at or above to, and the loop does nothing.
    const int from = start <= first ? 0 : cellsBetween(first, start);
    const int to = std::min(end <= first ? 0 : cellsBetween(first, end), width);
    for (int i = from; i < to; ++i) p.recolour(row, col + i, selectedFg, selectedBg);
    // firstVisible keeps the caret within the width, so this cell lies inside the field, even
    // after the last character.
    p.cursorAt(row, col + cellsBetween(first, caret_));
}

}  // namespace velkaro::ui
