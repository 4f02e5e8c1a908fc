#include "ui/term/colour_map.hpp"

#include <array>

namespace velkaro::ui::term {

namespace {
// 256-colour palette entries closest to VGA colours 0 to 15.
constexpr std::array<int, 16> kPalette256 = {16, 19, 34, 37, 124, 127, 130, 145,
                                             59, 63, 83, 87, 203, 207, 227, 231};
// VGA order is blue-green-red in bits 0-2, ANSI order red-green-blue.
constexpr std::array<int, 8> kAnsiOfVga = {0, 4, 2, 6, 1, 5, 3, 7};
// Backgrounds on 8 colours. A bright one mostly falls onto its dark half, but
// the two the screen uses beside their dark halves get colours of their own:
// light blue (the menu bar, beside the blue title bar) is cyan, dark grey
// (inactive title bars and selections, beside the black desktop) magenta.
constexpr std::array<int, 16> kAnsiBackground8 = {0, 4, 2, 6, 1, 5, 3, 7, 5, 6, 2, 6, 1, 5, 3, 7};
}  // namespace

int ansiOfVga(Colour c) { return kAnsiOfVga[c & 7] | (c & 8); }

TerminalColours terminalColours(Colour fg, Colour bg, int colours) {
    fg &= 15;
    bg &= 15;
    if (colours >= 256) return {kPalette256[fg], kPalette256[bg], false, false};
    if (colours >= 16) return {ansiOfVga(fg), ansiOfVga(bg), false, false};
    if (colours >= 8) {
        const int back = kAnsiBackground8[bg];
        int text = ansiOfVga(fg) & 7;
        // White text on the light grey face would be grey on grey, told
        // apart by bold alone (not at all where bold is no brighter): it is
        // bold blue, apart from the plain blue text there.
        if (text == 7 && back == 7 && fg != bg) text = 4;
        return {text, back, fg >= 8, false};
    }
    // Without colour, a light background stands for a highlight.
    const bool lightBackground = bg == 7 || bg >= 8;
    return {-1, -1, fg >= 8 && !lightBackground, lightBackground};
}

}  // namespace velkaro::ui::term
