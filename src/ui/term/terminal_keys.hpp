#pragma once
// The function-key table of the terminal curses runs on. Needs curses started.

#include "ui/term/input_decoder.hpp"

namespace velkaro::ui::term {

// Standard keys, Shift+arrows, and the modified cursor keys the terminal's
// description names; where it lacks one, xterm's sequence for it is taught to
// curses. Plain cursor keys are known in both keypad modes, so that a key
// typed before keypad mode is back (after a stop) still decodes.
KeyTable loadTerminalKeys();

}  // namespace velkaro::ui::term
