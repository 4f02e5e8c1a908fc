#pragma once
// One line of editable byte text with a caret and horizontal scrolling: the
// editing core of text boxes and editable combo boxes.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ui/event.hpp"
#include "ui/painter.hpp"

namespace velkaro::ui {

// The byte a typed character stands for in program text: ASCII as itself,
// other characters through the DOS code page shown by glyphForByte; none for
// control characters and characters the code page lacks.
std::optional<unsigned char> byteForTyped(char32_t ch);

class LineEditor {
public:
    enum class Result { NotMine, Moved, Changed };

    const std::string& text() const { return text_; }
    // Puts the caret after the last byte; nothing selected.
    void setText(std::string text);
    // setText(text) would leave everything as it is.
    bool isSetTo(std::string_view text) const {
        return text == text_ && caret_ == static_cast<int>(text_.size()) && anchor_ == caret_ &&
               scroll_ == caret_;
    }
    int caret() const { return caret_; }
    void setCaret(int position);  // clamped to 0..length; nothing selected

    // The selection runs from the anchor to the caret, either way round.
    int selectionStart() const { return std::min(anchor_, caret_); }
    int selectionLength() const { return std::abs(anchor_ - caret_); }
    void clearSelection() { anchor_ = caret_; }

    // 0: no limit, in bytes. Typing stops at the limit; setText does not cut.
    std::size_t maxLength = 0;
    // With FileName the caret steps over whole characters and typing puts
    // in the bytes the locale writes; positions stay byte offsets.
    TextKind kind = TextKind::Game;

    // Printable characters, Backspace, Delete, Left, Right, Home and End,
    // with Shift the four moves extending the selection; typing, Backspace
    // and Delete replace a selection. Ctrl+A selects the whole text, Ctrl+U
    // deletes from the start to the caret. Everything else (Up, Down, Enter,
    // other Ctrl and Alt keys) is not taken. `width` is the number of cells
    // the field shows.
    Result handleKey(const KeyEvent& k, int width);
    // A press on cell `col` of the field; nothing selected.
    void clickAt(int col, int width);

    // The visible part at (row, col) in `width` cells; the caret and the
    // selection (in the `selected` colours) when `focused`.
    void draw(Painter& p, int row, int col, int width, Colour fg, Colour bg, bool focused,
              Colour selectedFg = vga::White, Colour selectedBg = vga::Blue) const;

    // Index of the first byte shown in a field of `width` cells.
    int firstVisible(int width) const;

private:
    // Byte offsets of the characters next to the one at `pos`.
    int nextStop(int pos) const;
    int previousStop(int pos) const;
    // The start of the character `pos` falls in.
    int stopAt(int pos) const;
    // Cells from offset `from` to offset `to` (`from` <= `to`).
    int cellsBetween(int from, int to) const;
    // The offset `cells` characters after `from`, or the end.
    int stopAfter(int from, int cells) const;
    // The bytes a typed character stands for; none if it cannot be typed.
    std::optional<std::string> bytesForTyped(char32_t ch) const;
    void follow(int width) { scroll_ = firstVisible(width); }
    // The caret to `position`; with `extend` the selection grows or shrinks
    // with it, otherwise it goes.
    void moveCaret(int position, bool extend);
    // Deletes the selected bytes; false when nothing was selected.
    bool eraseSelection();
    Result handleCtrlKey(const KeyEvent& k, int width);

    std::string text_;
    int caret_ = 0;
    int anchor_ = 0;  // equal to caret_ when nothing is selected
    int scroll_ = 0;  // last first-visible byte; kept so the view does not jump
};

}  // namespace velkaro::ui
