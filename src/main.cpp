// Velkaro: editor for the ship data in X-Wing's overlay files and for its
// pilot files. Without arguments the full-screen editor; with them the
// command line (dump, diff, apply, --help, --version).

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "cli/commands.hpp"
#include "mainwin/app.hpp"
#include "platform/file_system.hpp"
#include "ui/desktop.hpp"
#include "ui/term/terminal_backend.hpp"

int main(int argc, char** argv) {
    if (argc > 1)
        return velkaro::cli::runCommandLine(argc, argv, VELKARO_VERSION,
                                            velkaro::platform::realFileSystem(),
                                            {std::cout, std::cerr, std::cin});

    std::string why;
    if (!velkaro::ui::TerminalBackend::terminalIsUsable(why)) {
        std::fprintf(stderr, "velkaro: %s\n", why.c_str());
        return 1;
    }
    std::set_terminate([] {
        velkaro::ui::TerminalBackend::restoreTerminal();
        std::fputs("velkaro: internal error\n", stderr);
        std::abort();
    });

    try {
        velkaro::ui::TerminalBackend terminal;
        velkaro::ui::Desktop desktop(terminal);
        auto app = velkaro::mainwin::startApp(desktop, velkaro::platform::realFileSystem());
        desktop.run();
    } catch (const std::exception& e) {
        velkaro::ui::TerminalBackend::restoreTerminal();
        std::fprintf(stderr, "velkaro: %s\n", e.what());
        return 1;
    }
    return 0;
}
