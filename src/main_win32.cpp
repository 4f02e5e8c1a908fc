// Velkaro on Windows: the same program as on POSIX systems, on the Windows
// console, with the command line linked in. Without arguments the editor,
// with one file the editor with that file opened, else the command line.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "build_id.hpp"
#include "cli/command_names.hpp"
#include "cli/commands.hpp"
#include "mainwin/program.hpp"
#include "platform/file_system.hpp"
#include "platform/streams.hpp"
#include "ui/desktop.hpp"
#include "ui/wincon/console_backend.hpp"

namespace {

std::string utf8Of(const wchar_t* text) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
    if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    out.pop_back();
    return out;
}

// The same bytes as on Linux: UTF-8 to the console, and no CR added to what
// goes to a file or a pipe (the TOML and JSON readers of every system take
// LF lines, and a patch written here reads back the same everywhere).
// Standard input and output are read and written as their bytes, through
// the handles (platform/streams.hpp), as a patch on "-" must be.
int runCommandLine(const std::vector<std::string>& args) {
    ::SetConsoleOutputCP(CP_UTF8);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    std::istream in(&velkaro::platform::standardInput());
    std::ostream out(&velkaro::platform::standardOutput());
    out.exceptions(std::ios::badbit);
    return velkaro::cli::runCommandLine(static_cast<int>(args.size()), argv.data(),
                                        VELKARO_VERSION_LINE, velkaro::platform::realFileSystem(),
                                        {out, std::cerr, in});
}

}  // namespace

// The arguments come as UTF-16 (wmain) and go on as UTF-8, whatever the ANSI
// code page: a file in a folder named "Jeux vidéo" or "ゲーム" is named right.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(utf8Of(argv[i]));
    const bool withFile = args.size() == 2 && velkaro::cli::isEditorFileArgument(args[1]);
    if (args.size() > 1 && !withFile) return runCommandLine(args);

    std::string why;
    if (!velkaro::ui::ConsoleBackend::consoleIsUsable(why)) {
        std::fprintf(stderr, "velkaro: %s\n", why.c_str());
        return 1;
    }
    try {
        velkaro::ui::ConsoleBackend console;
        velkaro::ui::Desktop desktop(console);
        auto app = velkaro::mainwin::startApp(desktop, velkaro::platform::realFileSystem());
        if (withFile) velkaro::mainwin::openAtStart(*app, args[1]);
        desktop.run();
    } catch (const std::exception& e) {
        velkaro::ui::ConsoleBackend::restoreConsole();
        std::fprintf(stderr, "velkaro: %s\n", e.what());
        return 1;
    }
    return 0;
}
