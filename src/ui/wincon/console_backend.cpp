/*
 * Shows the cell grid in a console screen buffer made for it and turns console input into events.
 * nextEvent waits in short slices, passes the console's records through the key and mouse decoders
 * into a queue and hands out one event per call. present draws the grid and remembers it, so that
 * a resize met while reading input can redraw at once. What is needed to hand the console back is
 * global, because the control, crash and terminate handlers have no object to work with; gRestored
 * says whether that is still to be done.
 */
#include "ui/wincon/console_backend.hpp"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <exception>
#include <stdexcept>
#include <vector>

#include "ui/picture_cells.hpp"
#include "ui/wincon/console_keys.hpp"

namespace velkaro::ui {

// Cells go out with WriteConsoleOutputW, not as VT sequences: the classic
// console and Windows Terminal (through ConPTY) both take it, whatever the
// code page and whether or not VT processing can be switched on, and the
// console's 16 colours are the VGA ones in the same bit order (blue, green,
// red, intensity), so a cell's colours are its attribute as they are.

namespace {

using namespace wincon;

// The longest a wait for input lasts before the quit flag is looked at again.
constexpr DWORD kSliceMs = 100;
// How long the handler of a closed window lets the program end by itself
// before it hands the console back and lets Windows end it.
constexpr DWORD kCloseGraceMs = 3000;

// What restoreConsole needs, from whichever thread calls it.
HANDLE gIn = INVALID_HANDLE_VALUE;
HANDLE gUserScreen = INVALID_HANDLE_VALUE;
DWORD gUserInputMode = 0;
// Allows one backend at a time, since the saved console state here exists only once.
std::atomic<bool> gActive{false};
// Starts true, so restoreConsole does nothing until a constructor has saved the user's state and
// cleared it.
std::atomic<bool> gRestored{true};
// The one is added because CTRL_C_EVENT is 0, and 0 here must mean that nothing was asked.
std::atomic<DWORD> gQuitBy{0};  // the control event that asks the program to end, plus one
HANDLE gEnded = nullptr;        // set when the backend is gone
std::terminate_handler gPreviousTerminate = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;

std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Windows calls this on a thread of its own, so it only sets an atomic flag that nextEvent looks
// at between waits; the closing events also hand the console back before returning.
BOOL WINAPI onControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT: gQuitBy = event + 1; return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // Windows ends the process when this returns: the main thread
            // gets its chance to end first.
            gQuitBy = event + 1;
            // The destructor sets this event, which ends the wait early; without an event the
            // console is handed back at once.
            if (gEnded) ::WaitForSingleObject(gEnded, kCloseGraceMs);
            ConsoleBackend::restoreConsole();
            return TRUE;
        default: return FALSE;
    }
}

// Hands the console back first, then lets the filter that was there before decide, so that its
// crash handling still takes place.
LONG WINAPI onCrash(EXCEPTION_POINTERS* info) {
    ConsoleBackend::restoreConsole();
    return gPreviousFilter ? gPreviousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

[[noreturn]] void terminateWithConsoleBack() {
    ConsoleBackend::restoreConsole();
    if (gPreviousTerminate) gPreviousTerminate();
    // Reached when there is no previous handler or it returns; a terminate handler must not
    // return.
    std::abort();
}

// A console cell holds one UTF-16 unit, so control characters, surrogates and anything above
// U+FFFF are shown as a question mark.
WCHAR glyphOf(char32_t ch) {
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch > 0xFFFF || (ch >= 0xD800 && ch < 0xE000))
        return L'?';
    return static_cast<WCHAR>(ch);
}

CHAR_INFO charInfo(const Cell& cell) {
    CHAR_INFO out{};
    out.Char.UnicodeChar = glyphOf(cell.ch);
    // Foreground in the low four bits, background in the next four: white (15) on blue (1) gives
    // 0x1F.
    out.Attributes = static_cast<WORD>((cell.fg & 15) | (cell.bg & 15) << 4);
    return out;
}

}  // namespace

struct ConsoleBackend::Impl {
    HANDLE screen = INVALID_HANDLE_VALUE;  // the program's own screen buffer
    KeyDecoder keys;
    MouseDecoder mouse;
    // One read can bring many events while nextEvent returns one, so the rest wait here in order.
    std::deque<InputEvent> pending;
    // Not owned: the grid last presented, read again when the window is resized, so it must still
    // be alive then.
    const CellGrid* latest = nullptr;
    bool whole = true;  // the console's content is unknown: draw every cell
    int gridRows = CellGrid::kRows;
    int gridCols = CellGrid::kCols;
    SMALL_RECT window{};  // the visible part of the screen buffer
    Rect desktop;         // where the grid stands, in buffer cells
    bool tooSmall = false;
    int cursorShown = -1;  // unknown
    // Set when a read or a wait on the input fails and never cleared; nextEvent then reports Quit
    // each time.
    bool lostInput = false;

    int windowRows() const { return window.Bottom - window.Top + 1; }
    int windowCols() const { return window.Right - window.Left + 1; }
    void layout();
    void showCursor(bool on);
    void writeCells(int row, int col, const std::vector<CHAR_INFO>& cells, int width, int height);
    void drawWhole(const CellGrid& cells, int atRow, int atCol);
    void draw(const CellGrid& grid);
    void drawSizeRequest();
    void readInput();
};

// The buffer is made as large as the window, so that nothing scrolls.
void ConsoleBackend::Impl::layout() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // On failure the previous window and desktop position stay in use.
    if (!::GetConsoleScreenBufferInfo(screen, &info)) return;
    const SHORT cols = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
    const SHORT rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
    // Changing the buffer size can move the window within the buffer, so its position is read
    // again after a successful change.
    if ((info.dwSize.X != cols || info.dwSize.Y != rows) &&
        ::SetConsoleScreenBufferSize(screen, COORD{cols, rows}))
        ::GetConsoleScreenBufferInfo(screen, &info);
    window = info.srWindow;
    tooSmall = windowRows() < gridRows || windowCols() < gridCols;
    // Centres the grid: 80x25 in a 120x30 window at the buffer's origin stands at row 2, column
    // 20. In a smaller window the offsets stay at 0 instead of going negative.
    desktop = {window.Top + std::max(0, (windowRows() - gridRows) / 2),
               window.Left + std::max(0, (windowCols() - gridCols) / 2), gridRows, gridCols};
}

void ConsoleBackend::Impl::showCursor(bool on) {
    // The initial -1 equals neither state, so the first call always reaches the console; later
    // ones only when the state changes.
    if (cursorShown == int(on)) return;
    CONSOLE_CURSOR_INFO info{25, on ? TRUE : FALSE};
    ::SetConsoleCursorInfo(screen, &info);
    cursorShown = on;
}

void ConsoleBackend::Impl::writeCells(int row, int col, const std::vector<CHAR_INFO>& cells,
                                      int width, int height) {
    // The right and bottom edges are inclusive, hence the minus one: 5 cells from column 10 cover
    // columns 10 to 14.
    SMALL_RECT to{static_cast<SHORT>(col), static_cast<SHORT>(row),
                  static_cast<SHORT>(col + width - 1), static_cast<SHORT>(row + height - 1)};
    ::WriteConsoleOutputW(screen, cells.data(),
                          COORD{static_cast<SHORT>(width), static_cast<SHORT>(height)}, COORD{0, 0},
                          &to);
}

// The whole window in one write: black around `cells`, placed at (atRow, atCol).
void ConsoleBackend::Impl::drawWhole(const CellGrid& cells, int atRow, int atCol) {
    const int rows = windowRows();
    const int cols = windowCols();
    std::vector<CHAR_INFO> all(static_cast<std::size_t>(rows * cols), charInfo(Cell{}));
    for (int r = 0; r < cells.rows(); ++r)
        for (int c = 0; c < cells.cols(); ++c) {
            // Buffer coordinates become positions in the window, and cells that fall outside it
            // are left out.
            const int wr = atRow - window.Top + r;
            const int wc = atCol - window.Left + c;
            if (wr >= 0 && wr < rows && wc >= 0 && wc < cols)
                all[static_cast<std::size_t>(wr * cols + wc)] = charInfo(cells.at(r, c));
        }
    writeCells(window.Top, window.Left, all, cols, rows);
}

void ConsoleBackend::Impl::draw(const CellGrid& grid) {
    if (tooSmall) {
        // The request is drawn once and later frames are skipped; a resize sets `whole` again, so
        // the desktop then replaces the message or the message shows the new size.
        if (whole) drawSizeRequest();
        whole = false;
        return;
    }
    if (whole || !latest) {
        drawWhole(grid, desktop.row, desktop.col);
    } else {
        // Each run of changed cells of a row in one write.
        std::vector<CHAR_INFO> run;
        for (int r = 0; r < grid.rows(); ++r) {
            const CellGrid::Span span = grid.dirtySpan(r);
            for (int c = span.first; c < span.last;) {
                if (!grid.cellDirty(r, c)) {
                    ++c;
                    continue;
                }
                // Unchanged cells split a row into separate writes: with columns 3, 4 and 9
                // changed, one write covers 3 to 4 and another covers 9.
                const int first = c;
                run.clear();
                for (; c < span.last && grid.cellDirty(r, c); ++c)
                    run.push_back(charInfo(grid.at(r, c)));
                writeCells(desktop.row + r, desktop.col + first, run, c - first, 1);
            }
        }
    }
    // The grid's cursor is relative to the grid, so the desktop's place is added; with no cursor,
    // or one outside the grid, it is hidden.
    if (grid.cursor && grid.bounds().contains(*grid.cursor)) {
        ::SetConsoleCursorPosition(screen,
                                   COORD{static_cast<SHORT>(desktop.col + grid.cursor->col),
                                         static_cast<SHORT>(desktop.row + grid.cursor->row)});
        showCursor(true);
    } else {
        showCursor(false);
    }
    whole = false;
}

void ConsoleBackend::Impl::drawSizeRequest() {
    const int rows = windowRows();
    const int cols = windowCols();
    CellGrid text(std::max(rows, 1), std::max(cols, 1));
    const std::string lines[] = {
        "Velkaro needs a console of at least " + std::to_string(gridCols) + "x" +
            std::to_string(gridRows) + ".",
        "This one is " + std::to_string(cols) + "x" + std::to_string(rows) +
            ": please make it larger.",
    };
    // The two lines sit around the middle: in a 60x20 window they take rows 9 and 10, and the
    // first, 42 characters long for an 80x25 grid, starts at column 9.
    int row = std::max(0, rows / 2 - 1);
    for (const std::string& line : lines) {
        const int col = std::max(0, (cols - static_cast<int>(line.size())) / 2);
        for (std::size_t i = 0; i < line.size(); ++i)
            text.set(row, col + static_cast<int>(i), Cell{static_cast<char32_t>(line[i])});
        ++row;
    }
    drawWhole(text, window.Top, window.Left);
    showCursor(false);
}

// Called once the input handle is signalled, since ReadConsoleInputW would otherwise block. It
// takes up to 64 records; any left over keep the handle signalled for the next round.
void ConsoleBackend::Impl::readInput() {
    INPUT_RECORD records[64];
    DWORD n = 0;
    if (!::ReadConsoleInputW(gIn, records, 64, &n)) {
        lostInput = true;
        return;
    }
    for (DWORD i = 0; i < n; ++i) {
        const INPUT_RECORD& rec = records[i];
        if (rec.EventType == KEY_EVENT) {
            const KEY_EVENT_RECORD& k = rec.Event.KeyEvent;
            const ConsoleKey key{k.bKeyDown != FALSE, k.wVirtualKeyCode,
                                 static_cast<char16_t>(k.uChar.UnicodeChar), k.dwControlKeyState};
            // Keys and mouse reports are dropped while the size request stands in place of the
            // desktop.
            if (tooSmall) continue;
            // A held key can arrive as one record with a count: 3 queues three equal events, and a
            // count of 0 still queues one.
            if (std::optional<InputEvent> e = keys.decode(key))
                for (WORD r = 0; r < std::max<WORD>(k.wRepeatCount, 1); ++r) pending.push_back(*e);
        } else if (rec.EventType == MOUSE_EVENT) {
            const MOUSE_EVENT_RECORD& m = rec.Event.MouseEvent;
            if (tooSmall) continue;
            const ConsoleMouse report{m.dwMousePosition.Y, m.dwMousePosition.X, m.dwButtonState,
                                      m.dwEventFlags};
            if (std::optional<InputEvent> e = mouse.decode(report, desktop, steadyMs()))
                pending.push_back(*e);
        } else if (rec.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            // The new layout must come before drawing, which uses its window and desktop. Drawing
            // here fills the resized window without waiting for the program's next present.
            layout();
            whole = true;
            if (latest) draw(*latest);
            else if (tooSmall) drawSizeRequest();
            pending.push_back(InputEvent::of(EventType::Resize));
        }
    }
}

bool ConsoleBackend::consoleIsUsable(std::string& why) {
    DWORD mode = 0;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // GetConsoleMode fails for a file or a pipe, which is how redirected input is told from a
    // console.
    if (!::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode)) {
        why = "standard input is not a console";
        return false;
    }
    if (!::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
        why = "standard output is not a console";
        return false;
    }
    return true;
}

ConsoleBackend::ConsoleBackend() : impl_(std::make_unique<Impl>()) {
    if (gActive) throw std::logic_error("a console backend is running already");
    gIn = ::GetStdHandle(STD_INPUT_HANDLE);
    gUserScreen = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (!::GetConsoleMode(gIn, &gUserInputMode))
        throw std::runtime_error("standard input is not a console");
    Impl& d = *impl_;
    d.screen = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           CONSOLE_TEXTMODE_BUFFER, nullptr);
    // Nothing of the user's console has been changed yet, so there is nothing to undo.
    if (d.screen == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot make a console screen buffer");
    // Quick Edit would take every click for a selection. Without processed
    // input Ctrl+C is a key, as in the terminal build; Ctrl+Break still ends.
    const DWORD mode = ENABLE_EXTENDED_FLAGS | ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT;
    // Undone by hand, because gRestored is still true and restoreConsole would do nothing.
    if (!::SetConsoleMode(gIn, mode) || !::SetConsoleActiveScreenBuffer(d.screen)) {
        ::SetConsoleMode(gIn, gUserInputMode);
        ::CloseHandle(d.screen);
        throw std::runtime_error("cannot take over the console");
    }
    // A manual-reset event, so once set it stays set for a handler that starts waiting later.
    gEnded = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    gQuitBy = 0;
    // From here restoreConsole has work to do; the handles and the mode it uses are saved above,
    // and the handlers that call it are installed below.
    gRestored = false;
    ::SetConsoleCtrlHandler(onControl, TRUE);
    gPreviousFilter = ::SetUnhandledExceptionFilter(onCrash);
    // The static makes this registration happen once per process, however many backends come and
    // go.
    static const bool registered = std::atexit([] { ConsoleBackend::restoreConsole(); }) == 0;
    (void)registered;
    gPreviousTerminate = std::set_terminate(terminateWithConsoleBack);
    d.showCursor(false);
    d.layout();
    gActive = true;
}

ConsoleBackend::~ConsoleBackend() {
    gActive = false;
    std::set_terminate(gPreviousTerminate);
    ::SetUnhandledExceptionFilter(gPreviousFilter);
    // The user's buffer must be active again before the program's own is closed below.
    restoreConsole();
    ::SetConsoleCtrlHandler(onControl, FALSE);
    ::CloseHandle(impl_->screen);
    // Set last: when the waiting close handler returns, Windows ends the process, and by now the
    // console is back.
    if (gEnded) ::SetEvent(gEnded);
}

void ConsoleBackend::restoreConsole() noexcept {
    // The exchange lets exactly one caller through, even when a crash and a closing window call
    // this from two threads.
    if (gRestored.exchange(true)) return;
    ::SetConsoleMode(gIn, gUserInputMode);
    ::SetConsoleActiveScreenBuffer(gUserScreen);
}

InputEvent ConsoleBackend::nextEvent(int timeoutMs) {
    Impl& d = *impl_;
    const std::int64_t start = steadyMs();
    for (;;) {
        // Comes before the queue, so a request to quit overtakes waiting input. None of these
        // conditions clears while the backend lives, so each later call reports Quit too.
        if (gQuitBy != 0 || d.lostInput || gRestored) return InputEvent::of(EventType::Quit);
        if (!d.pending.empty()) {
            const InputEvent e = d.pending.front();
            d.pending.pop_front();
            return e;
        }
        // A negative timeout waits without end in slices of 100 ms; a timeout of 250 takes slices
        // of about 100, 100 and 50, and 0 polls once.
        DWORD wait = kSliceMs;
        if (timeoutMs >= 0) {
            const std::int64_t left = timeoutMs - (steadyMs() - start);
            wait = static_cast<DWORD>(std::clamp<std::int64_t>(left, 0, kSliceMs));
        }
        const DWORD got = ::WaitForSingleObject(gIn, wait);
        if (got == WAIT_OBJECT_0) {
            d.readInput();
        } else if (got != WAIT_TIMEOUT) {
            d.lostInput = true;
        } else if (timeoutMs >= 0 && steadyMs() - start >= timeoutMs) {
            return InputEvent::of(EventType::None);
        }
    }
}

void ConsoleBackend::present(const CellGrid& grid) {
    Impl& d = *impl_;
    if (gRestored) return;
    // A grid of another size needs a new place in the window, and its changed cells alone would
    // leave parts of the old one standing.
    if (grid.rows() != d.gridRows || grid.cols() != d.gridCols) {
        d.gridRows = grid.rows();
        d.gridCols = grid.cols();
        d.layout();
        d.whole = true;
    }
    d.draw(grid);
    d.latest = &grid;
}

void ConsoleBackend::bell() {
    if (!gRestored) ::MessageBeep(MB_OK);
}

void ConsoleBackend::showPicture(const Surface& picture) {
    Impl& d = *impl_;
    // Stays until a key or Quit. The key is used up here, while Quit will be reported again by
    // nextEvent; a resize redraws the picture for the new window, and other events leave it as it
    // is.
    for (bool draw = true;;) {
        if (gRestored) return;
        if (draw) {
            d.showCursor(false);
            d.drawWhole(cellPicture(picture, d.windowRows(), d.windowCols()), d.window.Top,
                        d.window.Left);
        }
        const EventType got = nextEvent(-1).type;
        if (got == EventType::Key || got == EventType::Quit) break;
        draw = got == EventType::Resize;
    }
    // The picture covered the desktop, so the next present must draw every cell and not only the
    // changed ones.
    d.whole = true;
}

}  // namespace velkaro::ui
