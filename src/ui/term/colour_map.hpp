#pragma once
// How a VGA colour pair is shown on a terminal with a given number of colours.

#include "ui/colour.hpp"

namespace velkaro::ui::term {

// Terminal colour numbers for one cell. fg and bg are -1 on a terminal
// without colours, which shows a light background as reverse video.
struct TerminalColours {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    friend bool operator==(const TerminalColours&, const TerminalColours&) = default;
};

// `colours` is what the terminal offers (curses' COLORS): 256 and more use the
// palette entries nearest the VGA colours; 16 the ANSI colours with 8 to 15
// bright; 8 the ANSI colours with bright text as bold and bright backgrounds
// as dark ones, chosen so that no two colour pairs of the screen's roles
// (title and menu bar, highlight, disabled items, labels, inactive title bar
// and desktop) meet, and white on light grey (labels, frames) as bold blue;
// fewer, no colour at all.
TerminalColours terminalColours(Colour fg, Colour bg, int colours);

// The VGA colour's number in ANSI order (VGA 1 blue is ANSI 4, 4 red is 1),
// brightness kept in bit 3.
int ansiOfVga(Colour c);

}  // namespace velkaro::ui::term
