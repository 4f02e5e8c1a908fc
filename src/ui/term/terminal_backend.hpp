#pragma once
// The backend on a real terminal, through ncursesw. The desktop's 80x25 grid
// is shown centred; a smaller terminal gets a request for more room instead.
// Every way out hands the terminal back as it was found: destruction, the
// quit signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT: nextEvent reports Quit),
// exit(), a fatal signal, and a stop with Ctrl+Z (curses mode ends; on fg it
// comes back and everything is repainted).

#include <memory>
#include <string>

#include "ui/backend.hpp"

namespace velkaro::ui {

class TerminalBackend : public Backend {
public:
    // Takes over the terminal on standard input and output. Throws
    // std::runtime_error if curses cannot start there; check
    // terminalIsUsable first for a message a user can act on.
    TerminalBackend();
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // Quit once a quit signal arrived (and on every later call), Resize
    // after the terminal changed size or came back from a stop.
    InputEvent nextEvent(int timeoutMs) override;
    void present(const CellGrid& grid) override;
    void bell() override;
    // A sixel image where the terminal can show one, else half-block cells.
    void showPicture(const Surface& picture) override;

    // The signal that made nextEvent report Quit, or 0.
    int quitSignal() const;

    // Whether standard input and output are a terminal this backend can run
    // on; if not, `why` says what is wrong. Call before constructing one.
    static bool terminalIsUsable(std::string& why);

    // Hands the terminal back at once, for a terminate handler or a path
    // that cannot unwind. Safe in a signal handler; does nothing without a
    // backend or when done already. The backend shows nothing afterwards.
    static void restoreTerminal() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velkaro::ui
