// Velkaro: editor for the ship data in X-Wing's overlay files and for its
// pilot files. Without arguments the full-screen editor, with one file the
// editor with that file opened; with other arguments the command line (dump,
// diff, apply, craft, --help, --version).

#include <dlfcn.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>

#include "build_id.hpp"
#include "cli/command_names.hpp"
#include "mainwin/program.hpp"
#include "platform/file_system.hpp"
#include "platform/program_path.hpp"
#include "ui/desktop.hpp"
#include "ui/term/terminal_backend.hpp"

namespace {

// Runs the command line from its module, found beside the program (a build
// tree) or where it is installed.
int runCommandLine(int argc, char** argv) {
    const std::string dir = velkaro::platform::programDirectory(argv[0]);
    void* module = nullptr;
    for (const char* at : {"libvelkaro-commands.so", VELKARO_COMMANDS_INSTALLED})
        if (!module) module = ::dlopen((dir + at).c_str(), RTLD_LAZY | RTLD_LOCAL);
    using Entry = int (*)(int, const char* const*, const char*);
    auto entry =
        module ? reinterpret_cast<Entry>(::dlsym(module, "velkaro_command_line")) : nullptr;
    if (!entry) {
        const char* why = ::dlerror();
        std::fprintf(stderr, "velkaro: the command line cannot be loaded: %s\n",
                     why ? why : "libvelkaro-commands.so not found");
        return 2;
    }
    return entry(argc, argv, VELKARO_VERSION_LINE);
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file-size limit then fails with its reason, like any other.
    std::signal(SIGXFSZ, SIG_IGN);
    const bool withFile = argc == 2 && velkaro::cli::isEditorFileArgument(argv[1]);
    if (argc > 1 && !withFile) return runCommandLine(argc, argv);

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

    int endedBy = 0;
    std::string kept;
    try {
        velkaro::ui::TerminalBackend terminal;
        velkaro::ui::Desktop desktop(terminal);
        auto app = velkaro::mainwin::startApp(desktop, velkaro::platform::realFileSystem());
        if (withFile) velkaro::mainwin::openAtStart(*app, argv[1]);
        desktop.run();
        endedBy = terminal.quitSignal();
        // Ended from outside, not by the user's own way out that asks
        // nothing (Ctrl+Backslash): what is not saved is kept.
        if (endedBy != 0 && endedBy != SIGQUIT) kept = velkaro::mainwin::keepUnsavedWork(*app);
    } catch (const std::exception& e) {
        velkaro::ui::TerminalBackend::restoreTerminal();
        std::fprintf(stderr, "velkaro: %s\n", e.what());
        return 1;
    }
    if (!kept.empty()) std::fprintf(stderr, "velkaro: %s\n", kept.c_str());
    // The terminal is the shell's again: end as the signal would have
    // (SIGINT, SIGTERM, SIGHUP, or SIGQUIT from Ctrl+Backslash).
    if (endedBy != 0) {
        std::signal(endedBy, SIG_DFL);
        std::raise(endedBy);
        return 128 + endedBy;
    }
    return 0;
}
