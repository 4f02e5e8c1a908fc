#pragma once
// One line of editable byte text with a caret and horizontal scrolling: the
// editing core of text boxes and editable combo boxes.

#include <cstddef>
#include <optional>
#include <string>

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
    // Puts the caret after the last byte.
    void setText(std::string text);
    int caret() const { return caret_; }
    void setCaret(int position);  // clamped to 0..length

    // 0: no limit. Typing stops at the limit; setText does not cut.
    std::size_t maxLength = 0;

    // Printable characters, Backspace, Delete, Left, Right, Home and End;
    // everything else (Up, Down, Enter, Ctrl and Alt keys) is not taken.
    // `width` is the number of cells the field shows.
    Result handleKey(const KeyEvent& k, int width);
    // A press on cell `col` of the field.
    void clickAt(int col, int width);

    // The visible part at (row, col) in `width` cells; the caret when `focused`.
    void draw(Painter& p, int row, int col, int width, Colour fg, Colour bg, bool focused) const;

    // Index of the first byte shown in a field of `width` cells.
    int firstVisible(int width) const;

private:
    void follow(int width) { scroll_ = firstVisible(width); }

    std::string text_;
    int caret_ = 0;
    int scroll_ = 0;  // last first-visible byte; kept so the view does not jump
};

}  // namespace velkaro::ui
