#include "ui/term/terminal_backend.hpp"

#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/term/colour_map.hpp"
#include "ui/term/colour_pairs.hpp"
#include "ui/term/picture_display.hpp"
#include "ui/term/curses_include.hpp"
#include "ui/term/input_decoder.hpp"
#include "ui/term/narrow_glyphs.hpp"
#include "ui/term/terminal_keys.hpp"
#include "ui/term/terminal_signals.hpp"

namespace velkaro::ui {

namespace {

using namespace term;

// The longest a read waits before the signal flags are looked at again.
constexpr int kSliceMs = 100;
// Long enough for an escape sequence to arrive whole, short enough that a
// bare Esc does not feel slow.
constexpr int kEscDelayMs = 25;
// How long after the start the first picture waits for the terminal to say
// whether it shows sixel images; the start itself never waits for that.
constexpr int kPictureAnswerMs = 300;
// While that answer is due, how long each of its bytes may take: a slow link
// may split it. It is due until it came, or for this long after the start.
constexpr int kAnswerByteMs = 100;
constexpr int kAnswerDueMs = 3000;

// xterm's metaSendsEscape (mode 1036), saved and set, then restored: Alt+key
// must arrive as ESC and the key, not as an 8-bit character.
constexpr std::string_view kMetaEscapeOn = "\033[?1036s\033[?1036h";
constexpr std::string_view kMetaEscapeRestore = "\033[?1036r";
// Clicks and the wheel; no motion reports. Double clicks are the layer's.
constexpr mmask_t kMouseEvents =
    BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED;
// Every mouse reporting mode curses may have asked for.
constexpr std::string_view kMouseOff = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";

bool gActive = false;
std::terminate_handler gPreviousTerminate = nullptr;

// The terminal first, so that the message of an uncaught exception lands on
// the shell's screen.
[[noreturn]] void terminateWithTerminalBack() {
    TerminalBackend::restoreTerminal();
    if (gPreviousTerminate) gPreviousTerminate();
    std::abort();
}

void writeAll(std::string_view s) {
    while (!s.empty()) {
        const ssize_t n = write(STDOUT_FILENO, s.data(), s.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
}

// A terminfo string without its padding ($<5>).
std::string withoutPadding(const char* s) {
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

// A terminfo string as sent; empty if the terminal lacks it.
std::string capability(const char* name) {
    const char* s = tigetstr(name);
    return isTerminfoString(s) ? withoutPadding(s) : std::string();
}

bool localeIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The user's character type, which is what the terminal shows; number
// formats stay those of the C locale.
bool takeUsersLocale() {
    std::setlocale(LC_CTYPE, "");
    return localeIsUtf8();
}

std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Standard input is gone (the terminal hung up): reads fail at once, forever.
bool inputGone() {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// Ctrl+S and Ctrl+Q are keys here, not flow control; Ctrl+V and Ctrl+O too.
// Ctrl+C is a key as well (Exit, which asks first): the terminal sends no
// SIGINT for it, so a SIGINT is one sent from elsewhere. Ctrl+Z and
// Ctrl+Backslash keep sending their signals.
void takeFlowControlKeys() {
    termios t{};
    if (tcgetattr(STDOUT_FILENO, &t) != 0) return;
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    t.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    t.c_cc[VINTR] = _POSIX_VDISABLE;
    tcsetattr(STDOUT_FILENO, TCSADRAIN, &t);
    def_prog_mode();
}

// Grid cells hold single-width glyphs; anything else would shift the row.
wchar_t printable(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return static_cast<wchar_t>(ch);
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return L'?';
    const wchar_t w = static_cast<wchar_t>(ch);
    return wcwidth(w) == 1 ? w : L'?';
}

// The program's last screen goes before the alternate screen is left: without
// one, or where the terminal ignores it (GNU screen unless its altscreen is
// on), it would stay under the shell's prompt, still looking like it asked
// something. The prompt then comes at the bottom as after any other
// full-screen program; where the alternate screen works this blanks only it.
std::string blankScreenBottomLeft(int rows) {
    std::string s = capability("sgr0");
    s += capability("op");
    s += capability("clear");
    const char* cup = tigetstr("cup");
    if (isTerminfoString(cup)) s += withoutPadding(tiparm(cup, std::max(rows - 1, 0), 0));
    else s += "\r\n";
    return s;
}

// The line-drawing forms are curses' own (WACS_HLINE is NCURSES_WACS('q')):
// the terminal's alternate character set, or ASCII where it has none.
void narrowCell(char32_t ch, attr_t attrs, short pair, cchar_t& out) {
    const NarrowGlyph g = narrowGlyph(ch);
    if (g.kind == NarrowGlyph::Kind::LineDrawing) {
        wchar_t text[CCHARW_MAX + 1] = {};
        attr_t acsAttrs = A_NORMAL;
        short acsPair = 0;
        if (getcchar(NCURSES_WACS(g.ch), text, &acsAttrs, &acsPair, nullptr) == OK) {
            setcchar(&out, text, attrs | acsAttrs, pair, nullptr);
            return;
        }
    }
    const char ascii = g.kind == NarrowGlyph::Kind::Ascii ? g.ch : kNarrowPlaceholder;
    const wchar_t text[2] = {static_cast<wchar_t>(ascii), L'\0'};
    setcchar(&out, text, attrs, pair, nullptr);
}

std::string leaveSequence(int rows) {
    std::string s(kMouseOff);
    s += kMetaEscapeRestore;
    s += capability("sgr0");
    s += capability("op");
    s += capability("cnorm");
    s += capability("rmkx");
    s += blankScreenBottomLeft(rows);
    s += capability("rmcup");
    return s;
}

int terminalRows() {
    int rows = 0;
    int cols = 0;
    getmaxyx(stdscr, rows, cols);
    (void)cols;
    return rows;
}

}  // namespace

struct TerminalBackend::Impl {
    SCREEN* screen = nullptr;
    KeyTable keys;
    ColourPairs pairs;
    std::deque<InputEvent> pending;
    MouseDecoder mouse;
    std::string leave;  // the screen modes off, the shell's screen back
    std::string enter;  // the alternate screen again

    // The grid last given to present, which its owner keeps as shown until
    // the next present; `whole` when the terminal's content is unknown and
    // the next drawing must cover every cell, not only the grid's dirty spans.
    const CellGrid* latest = nullptr;
    bool whole = true;
    int gridRows = CellGrid::kRows;
    int gridCols = CellGrid::kCols;
    Rect desktop;  // where the grid stands on the terminal
    // Attributes and colour pair of each VGA text and background colour, as
    // they are first needed: a cell's look without a hash lookup.
    struct Look {
        bool known = false;
        attr_t attrs = A_NORMAL;
        short pair = 0;
    };
    std::array<Look, 256> looks{};
    bool tooSmall = false;
    int cursorShown = -1;     // unknown
    bool cursorHides = true;  // else, hidden, it is parked out of the way
    bool lostInput = false;
    bool utf8 = true;  // else single bytes only: see narrowGlyph
    PictureSupport pictures;
    std::int64_t picturesAskedMs = 0;

    void layout();
    void draw(const CellGrid& grid);
    void drawSizeRequest();
    void repaint();
    void showCursor(bool on);
    void putCell(int row, int col, const Cell& cell);
    void suspend();
    void reenter();
    void repaintAfterStop();
    std::optional<InputEvent> handleRead(int result, wint_t ch);
    int readNow(wint_t& ch);
    // One key or character within timeoutMs, as wget_wch reports it.
    int readInput(int timeoutMs, wint_t& ch);
    InputEvent afterEscape();
    bool answerDue() const {
        return !pictures.answered && steadyMs() - picturesAskedMs < kAnswerDueMs;
    }
    void awaitPictureAnswer();
    void readMouse();
};

void TerminalBackend::Impl::layout() {
    int rows = 0;
    int cols = 0;
    getmaxyx(stdscr, rows, cols);
    tooSmall = rows < gridRows || cols < gridCols;
    desktop = {std::max(0, (rows - gridRows) / 2), std::max(0, (cols - gridCols) / 2), gridRows,
               gridCols};
}

void TerminalBackend::Impl::showCursor(bool on) {
    if (cursorShown != int(on)) {
        if (curs_set(on ? 1 : 0) == ERR && !on) cursorHides = false;
        cursorShown = on;
    }
    if (!on && !cursorHides) {
        // A cursor the terminal cannot hide would sit after the last text
        // drawn, in the middle of a list: the bottom-right cell is nobody's.
        int rows = 0;
        int cols = 0;
        getmaxyx(stdscr, rows, cols);
        wmove(stdscr, std::max(rows - 1, 0), std::max(cols - 1, 0));
    }
}

void TerminalBackend::Impl::putCell(int row, int col, const Cell& cell) {
    Look& look = looks[static_cast<std::size_t>((cell.fg & 15) << 4 | (cell.bg & 15))];
    if (!look.known) {
        const TerminalColours tc = terminalColours(cell.fg, cell.bg, pairs.colours());
        look.attrs = A_NORMAL;
        if (tc.bold) look.attrs |= A_BOLD;
        if (tc.reverse) look.attrs |= A_REVERSE;
        look.pair = static_cast<short>(pairs.pairFor(tc));
        look.known = true;
    }
    cchar_t cc;
    if (utf8) {
        const wchar_t text[2] = {printable(cell.ch), L'\0'};
        setcchar(&cc, text, look.attrs, look.pair, nullptr);
    } else {
        narrowCell(cell.ch, look.attrs, look.pair, cc);
    }
    // The bottom-right cell reports ERR (the cursor cannot advance) but is drawn.
    mvwadd_wch(stdscr, row, col, &cc);
}

void TerminalBackend::Impl::draw(const CellGrid& grid) {
    if (tooSmall) {
        if (whole) drawSizeRequest();
        whole = false;
        return;
    }
    const bool all = whole || !latest;
    if (all) werase(stdscr);
    for (int r = 0; r < grid.rows(); ++r) {
        const std::span<const Cell> now = grid.rowCells(r);
        const CellGrid::Span span = all ? CellGrid::Span{0, grid.cols()} : grid.dirtySpan(r);
        for (int c = span.first; c < span.last; ++c)
            if (all || grid.cellDirty(r, c))
                putCell(desktop.row + r, desktop.col + c, now[static_cast<std::size_t>(c)]);
    }
    if (grid.cursor && grid.bounds().contains(*grid.cursor)) {
        wmove(stdscr, desktop.row + grid.cursor->row, desktop.col + grid.cursor->col);
        showCursor(true);
    } else {
        showCursor(false);
    }
    wnoutrefresh(stdscr);
    doupdate();
    whole = false;
}

void TerminalBackend::Impl::drawSizeRequest() {
    int rows = 0;
    int cols = 0;
    getmaxyx(stdscr, rows, cols);
    werase(stdscr);
    const std::string lines[] = {
        "Velkaro needs a terminal of at least " + std::to_string(gridCols) + "x" +
            std::to_string(gridRows) + ".",
        "This one is " + std::to_string(cols) + "x" + std::to_string(rows) +
            ": please make it larger.",
    };
    int row = std::max(0, rows / 2 - 1);
    for (const std::string& line : lines) {
        const int col = std::max(0, (cols - int(line.size())) / 2);
        mvwaddnstr(stdscr, row++, col, line.c_str(), std::max(0, cols - col));
    }
    showCursor(false);
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalBackend::Impl::repaint() {
    layout();
    // The way out names the bottom row, which moves with the size.
    leave = leaveSequence(terminalRows());
    armEmergencyRestore(leave);
    whole = true;
    if (latest) {
        draw(*latest);
    } else if (tooSmall) {
        drawSizeRequest();
        whole = false;
    }
}

// A stop that came while the program was busy: curses mode ends, the process
// stops, and on fg everything comes back.
void TerminalBackend::Impl::suspend() {
    disarmEmergencyRestore();
    writeAll(blankScreenBottomLeft(terminalRows()));
    endwin();
    writeAll(kMetaEscapeRestore);
    stopProcessUnlessContinued();
    wnoutrefresh(stdscr);
    doupdate();  // curses mode again
    writeAll(kMetaEscapeOn);
    armEmergencyRestore(leave);
    // Keypad mode would otherwise come back only at the next read.
    keypad(stdscr, TRUE);
    repaintAfterStop();
}

// The stop handler left the screen behind curses' back: put every mode back
// that the leave sequence turned off.
void TerminalBackend::Impl::reenter() {
    reset_prog_mode();
    writeAll(enter);
    writeAll(kMetaEscapeOn);
    keypad(stdscr, FALSE);
    keypad(stdscr, TRUE);
    mousemask(0, nullptr);
    mousemask(kMouseEvents, nullptr);
    repaintAfterStop();
}

void TerminalBackend::Impl::repaintAfterStop() {
    // curses skips a cursor change it believes made already.
    curs_set(1);
    curs_set(0);
    cursorShown = 0;
    clearok(curscr, TRUE);
    repaint();
    wnoutrefresh(stdscr);
    doupdate();
}

int TerminalBackend::Impl::readNow(wint_t& ch) { return readInput(0, ch); }

// Outside a UTF-8 locale curses' own decoding would swallow the keys after a
// byte it cannot convert. There the bytes are read one by one and taken as
// UTF-8 where they form it (a UTF-8 terminal in the C locale), as Latin-1
// where they do not (an 8-bit terminal).
int TerminalBackend::Impl::readInput(int timeoutMs, wint_t& ch) {
    wtimeout(stdscr, timeoutMs);
    if (utf8) return wget_wch(stdscr, &ch);
    const int lead = wgetch(stdscr);
    if (lead == ERR) return ERR;
    ch = static_cast<wint_t>(lead);
    if (lead >= KEY_MIN) return KEY_CODE_YES;
    if (lead < 0xC2 || lead > 0xF4) return OK;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t code = static_cast<char32_t>(lead) & (0x3Fu >> more);
    std::array<int, 3> got{};
    int n = 0;
    wtimeout(stdscr, 0);  // a character's bytes come together
    for (; n < more; ++n) {
        got[n] = wgetch(stdscr);
        if (got[n] < 0x80 || got[n] > 0xBF) break;
        code = code << 6 | (static_cast<char32_t>(got[n]) & 0x3F);
    }
    if (n == more) {
        ch = static_cast<wint_t>(code);
        return OK;
    }
    // The lead byte alone; what followed is read again.
    if (got[n] != ERR) ungetch(got[n]);
    for (int i = n - 1; i >= 0; --i) ungetch(got[i]);
    return OK;
}

InputEvent TerminalBackend::Impl::afterEscape() {
    // While the answer is due, a link that splits it right after its ESC
    // must not make an Escape of it.
    const bool due = answerDue();
    wint_t next = 0;
    int r = readNow(next);
    if (r == ERR && due) r = readInput(kAnswerByteMs, next);
    if (r == ERR) return InputEvent::ofKey(Key::Escape);
    if (r == OK && (next == U'[' || next == U'O')) {
        // More at once after ESC [ or ESC O is a sequence curses did not
        // know (a key this terminal's description lacks, the terminal's
        // answer to the picture questions): never typed as keys. Nothing
        // more is Alt+[ or Alt+O.
        const int waitMs = next == U'[' && due ? kAnswerByteMs : 0;
        auto readMore = [&](wint_t& c) { return readInput(waitMs, c); };
        wint_t more = 0;
        int r2 = readMore(more);
        if (r2 != ERR) {
            std::string sequence = "\033[";
            if (next == U'[') {
                while (r2 == OK && !isFinalByteOfSequence(static_cast<char32_t>(more))) {
                    sequence += static_cast<char>(more & 0x7F);
                    r2 = readMore(more);
                }
                if (r2 == OK) {
                    sequence += static_cast<char>(more);
                    takePictureAnswer(sequence, pictures);
                }
            }
            if (r2 == KEY_CODE_YES) ungetch(static_cast<int>(more));
            return {};
        }
    }
    const RawInput raw = r == KEY_CODE_YES ? RawInput::keyCode(static_cast<int>(next))
                                           : RawInput::character(static_cast<char32_t>(next));
    const InputEvent e = decodeAfterEscape(raw, keys);
    if (e.type == EventType::None) {
        // Not part of this key: the next read takes it.
        if (r == KEY_CODE_YES) ungetch(static_cast<int>(next));
        else unget_wch(static_cast<wchar_t>(next));
        return InputEvent::ofKey(Key::Escape);
    }
    return e;
}

// Input that comes meanwhile is kept for nextEvent.
void TerminalBackend::Impl::awaitPictureAnswer() {
    while (!pictures.answered && !term::quitSignal() && !lostInput && !emergencyRestoreDone()) {
        const std::int64_t left = picturesAskedMs + kPictureAnswerMs - steadyMs();
        if (left <= 0) return;
        wint_t ch = 0;
        const int r = readInput(static_cast<int>(std::min<std::int64_t>(left, kSliceMs)), ch);
        if (r == ERR) {
            if (inputGone()) lostInput = true;
            continue;
        }
        if (std::optional<InputEvent> e = handleRead(r, ch)) pending.push_back(*e);
    }
}

// One KEY_MOUSE stands for every report of the read (a double click may
// come as press, release, press, release at once); curses queues them and
// hands them over newest first.
void TerminalBackend::Impl::readMouse() {
    std::vector<MouseReport> burst;
    MEVENT ev{};
    while (getmouse(&ev) == OK) {
        MouseReport& report = burst.emplace_back();
        report.row = ev.y;
        report.col = ev.x;
        report.pressed = ev.bstate & BUTTON1_PRESSED;
        report.released = ev.bstate & BUTTON1_RELEASED;
        report.clicked = ev.bstate & BUTTON1_CLICKED;
        report.wheelUp = ev.bstate & BUTTON4_PRESSED;
        report.wheelDown = ev.bstate & BUTTON5_PRESSED;
    }
    if (tooSmall) return;
    std::reverse(burst.begin(), burst.end());
    for (const InputEvent& e : mouse.decode(burst, desktop, steadyMs())) pending.push_back(e);
}

std::optional<InputEvent> TerminalBackend::Impl::handleRead(int result, wint_t ch) {
    InputEvent e;
    if (result == KEY_CODE_YES) {
        if (ch == KEY_RESIZE) {
            repaint();
            return InputEvent::of(EventType::Resize);
        }
        if (ch == KEY_MOUSE) {
            readMouse();
            return std::nullopt;
        }
        e = decodeInput(RawInput::keyCode(static_cast<int>(ch)), keys);
    } else if (ch == 27) {
        e = afterEscape();
    } else {
        e = decodeInput(RawInput::character(static_cast<char32_t>(ch)), keys);
    }
    // Keys for a desktop the user cannot see would act blindly.
    if (e.type == EventType::None || tooSmall) return std::nullopt;
    return e;
}

TerminalBackend::TerminalBackend() : impl_(std::make_unique<Impl>()) {
    if (gActive) throw std::logic_error("a terminal backend is running already");
    impl_->utf8 = takeUsersLocale();
    saveShellMode(STDOUT_FILENO);
    installSignalHandlers();
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        removeSignalHandlers();
        throw std::runtime_error("cannot start curses on this terminal");
    }
    impl_->screen = screen;
    set_term(screen);
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscDelayMs);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    takeFlowControlKeys();
    if (has_colors() && start_color() == OK) impl_->pairs.start(COLORS, COLOR_PAIRS);
    mousemask(kMouseEvents, nullptr);
    mouseinterval(0);
    impl_->keys = loadTerminalKeys();
    impl_->showCursor(false);
    impl_->layout();
    // The screen is cleared by the first frame's update, not by one of its own.
    writeAll(kMetaEscapeOn);
    // Asked now, answered through the input: see afterEscape. A build that
    // draws pictures only in cells has nothing to ask.
    if (sixelEncoding()) {
        writeAll(kPictureQueries);
        impl_->picturesAskedMs = steadyMs();
    } else {
        impl_->pictures.answered = true;
    }
    impl_->leave = leaveSequence(terminalRows());
    impl_->enter = capability("smcup");
    armEmergencyRestore(impl_->leave);
    static const bool registered = std::atexit([] { TerminalBackend::restoreTerminal(); }) == 0;
    (void)registered;
    gPreviousTerminate = std::set_terminate(terminateWithTerminalBack);
    gActive = true;
}

TerminalBackend::~TerminalBackend() {
    gActive = false;
    std::set_terminate(gPreviousTerminate);
    if (!emergencyRestoreDone()) {
        disarmEmergencyRestore();
        writeAll(blankScreenBottomLeft(terminalRows()));
        endwin();
        writeAll(kMetaEscapeRestore);
    }
    delscreen(impl_->screen);
    removeSignalHandlers();
}

void TerminalBackend::restoreTerminal() noexcept { emergencyRestore(); }

int TerminalBackend::quitSignal() const {
    if (const int sig = term::quitSignal()) return sig;
    return impl_->lostInput ? SIGHUP : 0;
}

InputEvent TerminalBackend::nextEvent(int timeoutMs) {
    Impl& d = *impl_;
    const std::int64_t start = steadyMs();
    for (;;) {
        if (term::quitSignal() || d.lostInput || emergencyRestoreDone())
            return InputEvent::of(EventType::Quit);
        if (takeResumeRequest()) {
            d.reenter();
            return InputEvent::of(EventType::Resize);
        }
        if (takeStopRequest()) {
            d.suspend();
            return InputEvent::of(EventType::Resize);
        }
        if (takeContinued()) {
            // Stopped from outside: the screen may hold anything by now.
            reset_prog_mode();
            d.repaintAfterStop();
            return InputEvent::of(EventType::Resize);
        }
        if (!d.pending.empty()) {
            const InputEvent e = d.pending.front();
            d.pending.pop_front();
            return e;
        }
        int wait = kSliceMs;
        if (timeoutMs >= 0) {
            const std::int64_t left = timeoutMs - (steadyMs() - start);
            wait = static_cast<int>(std::clamp<std::int64_t>(left, 0, kSliceMs));
        }
        wint_t ch = 0;
        setReaderIdle(true);
        const int r = d.readInput(wait, ch);
        setReaderIdle(false);
        if (r == ERR) {
            if (inputGone()) d.lostInput = true;
            else if (timeoutMs >= 0 && steadyMs() - start >= timeoutMs)
                return InputEvent::of(EventType::None);
            continue;
        }
        if (std::optional<InputEvent> e = d.handleRead(r, ch)) return *e;
    }
}

void TerminalBackend::present(const CellGrid& grid) {
    Impl& d = *impl_;
    if (emergencyRestoreDone()) return;
    if (grid.rows() != d.gridRows || grid.cols() != d.gridCols) {
        d.gridRows = grid.rows();
        d.gridCols = grid.cols();
        d.layout();
        d.whole = true;
    }
    d.draw(grid);
    d.latest = &grid;
}

void TerminalBackend::bell() {
    if (!emergencyRestoreDone()) beep();
}

// Resizes and returns from a stop draw the picture again; other input but a
// key is ignored. The next present paints every cell over it.
void TerminalBackend::showPicture(const Surface& picture) {
    Impl& d = *impl_;
    const PutCell put = [&d](int row, int col, const Cell& cell) { d.putCell(row, col, cell); };
    // Without colour, light backgrounds are reverse video, as they always were.
    const int colours = d.pairs.colours();
    const CellStyle style{d.utf8, colours == 0 || colours >= 16};
    d.awaitPictureAnswer();
    for (bool draw = true;;) {
        if (emergencyRestoreDone()) return;
        if (draw) {
            d.showCursor(false);
            drawPicture(picture, d.pictures, style, put);
        }
        const EventType got = nextEvent(-1).type;
        if (got == EventType::Key || got == EventType::Quit) break;
        draw = got == EventType::Resize;
    }
    d.whole = true;
    clearok(curscr, TRUE);
}

}  // namespace velkaro::ui
