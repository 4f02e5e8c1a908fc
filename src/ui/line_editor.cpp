#include "ui/line_editor.hpp"

#include <algorithm>

#include "ui/cell_grid.hpp"

namespace velkaro::ui {

std::optional<unsigned char> byteForTyped(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return static_cast<unsigned char>(ch);
    if (ch < 0x80) return std::nullopt;
    for (int b = 0x80; b <= 0xFF; ++b)
        if (glyphForByte(static_cast<unsigned char>(b)) == ch) return static_cast<unsigned char>(b);
    return std::nullopt;
}

void LineEditor::setText(std::string text) {
    text_ = std::move(text);
    caret_ = static_cast<int>(text_.size());
    anchor_ = caret_;
    scroll_ = caret_;
}

void LineEditor::setCaret(int position) {
    caret_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    anchor_ = caret_;
    // Width unknown here: as far right as the caret allows, clamped when shown.
    scroll_ = caret_;
}

void LineEditor::moveCaret(int position, bool extend) {
    caret_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    if (!extend) anchor_ = caret_;
}

bool LineEditor::eraseSelection() {
    if (selectionLength() == 0) return false;
    const int start = selectionStart();
    text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(selectionLength()));
    caret_ = anchor_ = start;
    return true;
}

LineEditor::Result LineEditor::handleCtrlKey(const KeyEvent& k, int width) {
    if (k.key != Key::Char || k.shift != shift::Ctrl) return Result::NotMine;
    const char32_t letter = k.ch | 0x20;
    if (letter == U'a') {
        anchor_ = 0;
        caret_ = static_cast<int>(text_.size());
        follow(width);
        return Result::Moved;
    }
    if (letter == U'u') {
        const int cut = caret_;
        text_.erase(0, static_cast<std::size_t>(cut));
        caret_ = anchor_ = 0;
        follow(width);
        return cut > 0 ? Result::Changed : Result::Moved;
    }
    return Result::NotMine;
}

int LineEditor::firstVisible(int width) const {
    const int w = std::max(width, 1);
    const int len = static_cast<int>(text_.size());
    // The caret needs a cell of its own after the last byte.
    int s = std::min(scroll_, std::max(0, len - w + 1));
    if (caret_ < s) s = caret_;
    if (caret_ > s + w - 1) s = caret_ - w + 1;
    return std::max(s, 0);
}

LineEditor::Result LineEditor::handleKey(const KeyEvent& k, int width) {
    if (k.shift & (shift::Ctrl | shift::Alt)) return handleCtrlKey(k, width);
    const bool extend = (k.shift & shift::Shift) != 0;
    const int length = static_cast<int>(text_.size());
    Result r = Result::Moved;
    switch (k.key) {
        case Key::Char: {
            const auto byte = byteForTyped(k.ch);
            if (!byte) return Result::NotMine;
            if (eraseSelection()) r = Result::Changed;
            if (maxLength == 0 || text_.size() < maxLength) {
                text_.insert(static_cast<std::size_t>(caret_), 1, static_cast<char>(*byte));
                anchor_ = ++caret_;
                r = Result::Changed;
            }
            break;
        }
        case Key::Backspace:
            if (eraseSelection()) {
                r = Result::Changed;
            } else if (caret_ > 0) {
                text_.erase(static_cast<std::size_t>(caret_ - 1), 1);
                anchor_ = --caret_;
                r = Result::Changed;
            }
            break;
        case Key::Delete:
            if (eraseSelection()) {
                r = Result::Changed;
            } else if (caret_ < length) {
                text_.erase(static_cast<std::size_t>(caret_), 1);
                r = Result::Changed;
            }
            break;
        // Without Shift, Left and Right first close a selection at its near end.
        case Key::Left:
            moveCaret(!extend && selectionLength() ? selectionStart() : caret_ - 1, extend);
            break;
        case Key::Right:
            moveCaret(
                !extend && selectionLength() ? selectionStart() + selectionLength() : caret_ + 1,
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
    const int first = firstVisible(width);
    caret_ = std::clamp(first + std::max(col, 0), 0, static_cast<int>(text_.size()));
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
    p.text(row, col, shown, fg, bg, width);
    if (!focused) return;
    const int from = std::max(selectionStart(), first);
    const int to = std::min(selectionStart() + selectionLength(), first + width);
    for (int i = from; i < to; ++i) p.recolour(row, col + i - first, selectedFg, selectedBg);
    p.cursorAt(row, col + caret_ - first);
}

}  // namespace velkaro::ui
