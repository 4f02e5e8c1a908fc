// Whether the program can run here, answered before curses takes over.

#include <unistd.h>

#include <cstdlib>
#include <string>

// clang-format off
#include "ui/term/terminal_backend.hpp"
#include "ui/term/curses_include.hpp"
// Last: its capability macros (bell, lines) would clash with names above.
#include <term.h>
// clang-format on

namespace velkaro::ui {

bool TerminalBackend::terminalIsUsable(std::string& why) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        why = "standard input and output must be a terminal";
        return false;
    }
    const char* name = std::getenv("TERM");
    if (name == nullptr || *name == '\0') {
        why = "TERM is not set";
        return false;
    }
    int error = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        why = error == 0 ? "unknown terminal type '" + std::string(name) + "' (TERM)"
                         : "no terminal description found (terminfo)";
        return false;
    }
    const char* cup = tigetstr("cup");
    const bool addressable = isTerminfoString(cup);
    del_curterm(cur_term);
    if (!addressable) {
        why = "terminal type '" + std::string(name) + "' cannot place the cursor";
        return false;
    }
    return true;
}

}  // namespace velkaro::ui
