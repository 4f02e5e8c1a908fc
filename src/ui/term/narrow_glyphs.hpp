#pragma once
// How a cell's character is shown where the locale is not UTF-8 and only
// single bytes may reach the terminal: lines, corners, arrows and blocks as
// curses' line-drawing characters (the terminal's alternate character set,
// or curses' ASCII stand-ins where it has none), the rest as ASCII.

namespace velkaro::ui::term {

struct NarrowGlyph {
    enum class Kind { Ascii, LineDrawing };
    Kind kind = Kind::Ascii;
    // The ASCII character, or the line-drawing character's letter in the
    // VT100 alternate set as curses indexes them ('q' a horizontal line).
    char ch = '?';
    friend bool operator==(NarrowGlyph, NarrowGlyph) = default;
};

// Double lines become single ones; a character with no such form shows as
// kNarrowPlaceholder, the ellipsis of a cut text as '~'.
NarrowGlyph narrowGlyph(char32_t ch);

inline constexpr char kNarrowPlaceholder = '?';

}  // namespace velkaro::ui::term
