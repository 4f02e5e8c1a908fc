#include "ui/term/narrow_glyphs.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ui/cell_grid.hpp"

namespace velkaro::ui::term {
namespace {

NarrowGlyph ascii(char c) { return {NarrowGlyph::Kind::Ascii, c}; }
NarrowGlyph lines(char c) { return {NarrowGlyph::Kind::LineDrawing, c}; }

TEST(NarrowGlyph, LineDrawingAsciiAndPlaceholder) {
    struct Case {
        char32_t ch;
        NarrowGlyph expected;
    };
    const Case cases[] = {
        {U'A', ascii('A')},
        {U' ', ascii(' ')},
        {U'~', ascii('~')},
        // Frames, single and double (drawn single), and their joints.
        {U'┌', lines('l')},
        {U'┐', lines('k')},
        {U'└', lines('m')},
        {U'┘', lines('j')},
        {U'─', lines('q')},
        {U'│', lines('x')},
        {U'├', lines('t')},
        {U'┤', lines('u')},
        {U'╔', lines('l')},
        {U'╗', lines('k')},
        {U'╚', lines('m')},
        {U'╝', lines('j')},
        {U'═', lines('q')},
        {U'║', lines('x')},
        // Scroll bars, drop-down buttons, submenu marks, the key hints.
        {U'▲', lines('-')},
        {U'▼', lines('.')},
        {U'░', lines('a')},
        {U'█', lines('0')},
        {U'►', lines('+')},
        {U'↑', lines('-')},
        {U'↓', lines('.')},
        {U'←', lines(',')},
        {U'→', lines('+')},
        // The option button's mark and the mark of control bytes in names.
        {U'•', lines('~')},
        {kControlPlaceholder, lines('~')},
        // A cut label's ellipsis.
        {U'…', ascii('~')},
        // Name bytes 0x80 to 0xFF with no such form, and anything else.
        {glyphForByte(0x82), ascii(kNarrowPlaceholder)},  // é
        {glyphForByte(0xFF), ascii(kNarrowPlaceholder)},  // no-break space
        {U'▀', ascii(kNarrowPlaceholder)},
        {U'\u00E6', ascii(kNarrowPlaceholder)},
        {U'\u20AC', ascii(kNarrowPlaceholder)},
        {0x7F, ascii(kNarrowPlaceholder)},
        {0x1B, ascii(kNarrowPlaceholder)},
        {0x1F600, ascii(kNarrowPlaceholder)},
    };
    for (const Case& c : cases) {
        const NarrowGlyph got = narrowGlyph(c.ch);
        EXPECT_EQ(got, c.expected) << "U+" << std::hex << static_cast<unsigned>(c.ch);
    }
}

// Every byte of a name comes out as one printable ASCII byte or a line-drawing
// letter: nothing that is not a single byte reaches the terminal.
TEST(NarrowGlyph, EveryNameByteIsOneSingleByteGlyph) {
    for (int b = 0; b < 256; ++b) {
        const NarrowGlyph g = narrowGlyph(glyphForByte(static_cast<unsigned char>(b)));
        EXPECT_TRUE(g.ch >= 0x20 && g.ch < 0x7F) << b;
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(g, ascii(static_cast<char>(b))) << b;
        }
    }
}

}  // namespace
}  // namespace velkaro::ui::term
