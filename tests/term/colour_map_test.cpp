/*
 * Checks how the 16 VGA colours map to what a terminal can show. The first test pins the numbering
 * alone; the second runs a table of colour pairs through terminalColours() for terminals with
 * many, 16, 8 and no colours, and compares both colours and the bold and reverse flags.
 */
#include "ui/term/colour_map.hpp"

#include <gtest/gtest.h>

namespace velkaro::ui::term {
namespace {

TEST(AnsiOfVga, SwapsRedAndBlueKeepsBrightness) {
    // VGA has blue in bit 0 and red in bit 2, ANSI the other way round; bit 3, brightness, stays.
    // So 1 becomes 4, 3 becomes 6, and 11 (8 + 3) becomes 14.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int v = 0; v < 16; ++v) EXPECT_EQ(ansiOfVga(static_cast<Colour>(v)), expected[v]) << v;
}

TEST(TerminalColours, PerTerminalKind) {
    struct Case {
        const char* name;
        Colour fg;
        Colour bg;
        int colours;
        TerminalColours expected;
    };
    // In the 8-colour rows yellow is VGA 14, which is ANSI 11: 3 plus bold. White on light grey
    // would come out as 7 on 7, so 4 with bold is expected there instead. In the rows without
    // colour both numbers are -1 and the flags alone carry the look.
    const Case cases[] = {
        // 256 colours: the palette entries nearest VGA.
        {"256 grey on blue", vga::LightGrey, vga::Blue, 256, {145, 19, false, false}},
        {"256 yellow on red", vga::Yellow, vga::Red, 256, {227, 124, false, false}},
        {"256 white on dark grey", vga::White, vga::DarkGrey, 256, {231, 59, false, false}},
        {"256 black on brown", vga::Black, vga::Brown, 256, {16, 130, false, false}},
        {"more than 256 as 256", vga::LightCyan, vga::Cyan, 65536, {87, 37, false, false}},
        // 16 colours: ANSI order, 8 to 15 bright, bright backgrounds kept.
        {"16 blue", vga::Blue, vga::Black, 16, {4, 0, false, false}},
        {"16 red", vga::Red, vga::Black, 16, {1, 0, false, false}},
        {"16 brown", vga::Brown, vga::Cyan, 16, {3, 6, false, false}},
        {"16 light red on white", vga::LightRed, vga::White, 16, {9, 15, false, false}},
        // 8 colours: bright text bold, bright backgrounds dark: light blue as
        // cyan and dark grey as magenta, the others on their dark half.
        {"8 yellow", vga::Yellow, vga::Blue, 8, {3, 4, true, false}},
        {"8 dark grey", vga::DarkGrey, vga::LightGrey, 8, {0, 7, true, false}},
        {"8 grey on light blue", vga::LightGrey, vga::LightBlue, 8, {7, 6, false, false}},
        {"8 grey on dark grey", vga::LightGrey, vga::DarkGrey, 8, {7, 5, false, false}},
        {"8 black on yellow", vga::Black, vga::Yellow, 8, {0, 3, false, false}},
        {"8 white on white", vga::White, vga::White, 8, {7, 7, true, false}},
        {"8 white on light grey", vga::White, vga::LightGrey, 8, {4, 7, true, false}},
        {"8 blue on light grey", vga::Blue, vga::LightGrey, 8, {4, 7, false, false}},
        // No colour: a light background reverses.
        {"mono grey on black", vga::LightGrey, vga::Black, 2, {-1, -1, false, false}},
        {"mono black on grey", vga::Black, vga::LightGrey, 0, {-1, -1, false, true}},
        {"mono white on blue", vga::White, vga::Blue, 0, {-1, -1, true, false}},
    };
    for (const Case& c : cases) {
        // The checks below do not stop the loop, so one wrong row does not hide the others, and
        // the name tells which row failed.
        const TerminalColours got = terminalColours(c.fg, c.bg, c.colours);
        EXPECT_EQ(got.fg, c.expected.fg) << c.name;
        EXPECT_EQ(got.bg, c.expected.bg) << c.name;
        EXPECT_EQ(got.bold, c.expected.bold) << c.name;
        EXPECT_EQ(got.reverse, c.expected.reverse) << c.name;
    }
}

}  // namespace
}  // namespace velkaro::ui::term
