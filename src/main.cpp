// Velkaro: editor for the ship data in X-Wing's overlay files and for its
// pilot files. Takes no options besides --help and --version.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "mainwin/app.hpp"
#include "platform/file_system.hpp"
#include "ui/desktop.hpp"
#include "ui/term/terminal_backend.hpp"

namespace {

constexpr const char* kUsage = "usage: velkaro [--help | --version]\n";

void printHelp() {
    std::fputs(
        "usage: velkaro [--help | --version]\n"
        "\n"
        "Full-screen editor for the ship data in X-Wing's overlay files (*.OVL)\n"
        "and for its pilot files (*.PLT). Start it in the game's folder; it needs\n"
        "a terminal of at least 80x25.\n"
        "\n"
        "Keys: F10 menu, Alt+letter menus and buttons, Tab next field, F6 next\n"
        "window, Enter OK, Esc Cancel, Ctrl+Q exit.\n",
        stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string arg = argv[1];
        if (argc == 2 && (arg == "--help" || arg == "-h")) {
            printHelp();
            return 0;
        }
        if (argc == 2 && arg == "--version") {
            std::printf("velkaro %s\n", VELKARO_VERSION);
            return 0;
        }
        std::fputs(kUsage, stderr);
        return 2;
    }

    std::string why;
    if (!velkaro::ui::TerminalBackend::terminalIsUsable(why)) {
        std::fprintf(stderr, "velkaro: %s\n", why.c_str());
        return 1;
    }
    // A write past the file-size limit then fails with its reason, like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    std::set_terminate([] {
        velkaro::ui::TerminalBackend::restoreTerminal();
        std::fputs("velkaro: internal error\n", stderr);
        std::abort();
    });

    int endedBy = 0;
    try {
        velkaro::ui::TerminalBackend terminal;
        velkaro::ui::Desktop desktop(terminal);
        auto app = velkaro::mainwin::startApp(desktop, velkaro::platform::realFileSystem());
        desktop.run();
        endedBy = terminal.quitSignal();
    } catch (const std::exception& e) {
        velkaro::ui::TerminalBackend::restoreTerminal();
        std::fprintf(stderr, "velkaro: %s\n", e.what());
        return 1;
    }
    // The terminal is the shell's again: end as the signal would have.
    if (endedBy == SIGTERM || endedBy == SIGHUP) {
        std::signal(endedBy, SIG_DFL);
        std::raise(endedBy);
        return 128 + endedBy;
    }
    return 0;
}
