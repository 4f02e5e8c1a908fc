// velkaro-ncurses-ref FRAMES: the floor for the whole-program figures. A
// minimal ncursesw program that shows velkaro's screens: the first frame of
// FRAMES at start, and on each key the next frame brought up by that key,
// read from the file when it is needed; only the cells that change are
// handed to curses.
// It sets the terminal up as velkaro does (keypad, mouse clicks, colours,
// the same Esc delay) and does nothing else. Ends on SIGTERM, SIGINT, SIGHUP
// or 'q'.

#include <langinfo.h>
#include <signal.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "frame_file.hpp"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace {

volatile sig_atomic_t gQuit = 0;

extern "C" void onQuit(int) { gQuit = 1; }

std::map<int, int> gPairs;

int pairFor(int fg, int bg) {
    const int key = fg * 256 + bg;
    if (auto it = gPairs.find(key); it != gPairs.end()) return it->second;
    const int pair = static_cast<int>(gPairs.size()) + 1;
    init_extended_pair(pair, fg, bg);
    gPairs.emplace(key, pair);
    return pair;
}

bool operator==(const velkaro::bench::FrameCell& a, const velkaro::bench::FrameCell& b) {
    return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg;
}

// The cells that differ from the frame shown (all of them the first time).
void draw(const velkaro::bench::Frame& f, const velkaro::bench::Frame* shown) {
    for (int r = 0; r < velkaro::bench::kFrameRows; ++r)
        for (int c = 0; c < velkaro::bench::kFrameCols; ++c) {
            const auto at = static_cast<std::size_t>(r * velkaro::bench::kFrameCols + c);
            const velkaro::bench::FrameCell& cell = f.cells[at];
            if (shown && shown->cells[at] == cell) continue;
            const wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
            int pair = pairFor(cell.fg, cell.bg);
            cchar_t cc;
            setcchar(&cc, text, A_NORMAL, 0, &pair);  // the int pair: past 255 pairs
            mvadd_wch(r, c, &cc);
        }
    if (f.cursorRow >= 0) {
        move(f.cursorRow, f.cursorCol);
        curs_set(1);
    } else {
        curs_set(0);
    }
    refresh();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: velkaro-ncurses-ref FRAMES\n", stderr);
        return 2;
    }
    velkaro::bench::FrameReader frames;
    velkaro::bench::Frame frame;
    velkaro::bench::Frame next;
    if (!frames.open(argv[1]) || !frames.read(0, frame)) {
        std::fprintf(stderr, "velkaro-ncurses-ref: cannot read %s\n", argv[1]);
        return 1;
    }
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
    struct sigaction quit {};
    quit.sa_handler = onQuit;
    sigemptyset(&quit.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &quit, nullptr);

    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (!screen) return 1;
    set_escdelay(25);
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    start_color();
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED, nullptr);
    mouseinterval(0);
    draw(frame, nullptr);

    int shown = 0;
    while (!gQuit) {
        wint_t ch = 0;
        const int r = get_wch(&ch);
        if (r == ERR) continue;
        const std::uint32_t key =
            r == KEY_CODE_YES ? velkaro::bench::kKeyCodeFlag | ch : static_cast<std::uint32_t>(ch);
        if (r == OK && ch == L'q') break;
        for (int i = shown + 1; i < frames.count(); ++i)
            if (frames.trigger(i) == key) {
                shown = i;
                if (frames.read(i, next)) {
                    draw(next, &frame);
                    std::swap(frame, next);
                }
                break;
            }
    }
    endwin();
    delscreen(screen);
    return 0;
}
