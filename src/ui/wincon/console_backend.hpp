#pragma once
// The backend on the Windows console. The desktop's 80x25 grid is shown
// centred in a screen buffer of the program's own, so that the user's
// console comes back as it was on every way out: destruction, Ctrl+Break,
// the window closed or the user logging off (nextEvent reports Quit), exit(),
// and a crash (restoreConsole from the terminate handler and the
// unhandled-exception filter). Ctrl+C is a key, as in the terminal build.

#include <memory>
#include <string>

#include "ui/backend.hpp"

namespace velkaro::ui {

class ConsoleBackend : public Backend {
public:
    // Takes over the console of standard input and output. Throws
    // std::runtime_error where there is none; check consoleIsUsable first.
    ConsoleBackend();
    ~ConsoleBackend() override;
    ConsoleBackend(const ConsoleBackend&) = delete;
    ConsoleBackend& operator=(const ConsoleBackend&) = delete;

    InputEvent nextEvent(int timeoutMs) override;
    void present(const CellGrid& grid) override;
    void bell() override;
    // Always in cells: the console has no pictures.
    void showPicture(const Surface& picture) override;

    // Whether standard input and output are a console; if not, `why` says so.
    static bool consoleIsUsable(std::string& why);

    // Gives the user's screen buffer and input modes back at once. Safe from
    // any thread; does nothing without a backend or when done already.
    static void restoreConsole() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velkaro::ui
