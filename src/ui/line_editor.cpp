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
    scroll_ = caret_;
}

void LineEditor::setCaret(int position) {
    caret_ = std::clamp(position, 0, static_cast<int>(text_.size()));
    // Width unknown here: as far right as the caret allows, clamped when shown.
    scroll_ = caret_;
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
    if (k.shift & (shift::Ctrl | shift::Alt)) return Result::NotMine;
    Result r = Result::Moved;
    const auto at = static_cast<std::size_t>(caret_);
    switch (k.key) {
        case Key::Char: {
            const auto byte = byteForTyped(k.ch);
            if (!byte) return Result::NotMine;
            if (maxLength == 0 || text_.size() < maxLength) {
                text_.insert(at, 1, static_cast<char>(*byte));
                ++caret_;
                r = Result::Changed;
            }
            break;
        }
        case Key::Backspace:
            if (caret_ > 0) {
                text_.erase(at - 1, 1);
                --caret_;
                r = Result::Changed;
            }
            break;
        case Key::Delete:
            if (at < text_.size()) {
                text_.erase(at, 1);
                r = Result::Changed;
            }
            break;
        case Key::Left: caret_ = std::max(caret_ - 1, 0); break;
        case Key::Right: caret_ = std::min(caret_ + 1, static_cast<int>(text_.size())); break;
        case Key::Home: caret_ = 0; break;
        case Key::End: caret_ = static_cast<int>(text_.size()); break;
        default: return Result::NotMine;
    }
    follow(width);
    return r;
}

void LineEditor::clickAt(int col, int width) {
    const int first = firstVisible(width);
    caret_ = std::clamp(first + std::max(col, 0), 0, static_cast<int>(text_.size()));
    scroll_ = first;
    follow(width);
}

void LineEditor::draw(Painter& p, int row, int col, int width, Colour fg, Colour bg,
                      bool focused) const {
    if (width <= 0) return;
    const int first = firstVisible(width);
    p.fill({row, col, 1, width}, U' ', fg, bg);
    const std::string_view shown =
        std::string_view(text_).substr(std::min<std::size_t>(first, text_.size()));
    p.text(row, col, shown, fg, bg, width);
    if (focused) p.cursorAt(row, col + caret_ - first);
}

}  // namespace velkaro::ui
