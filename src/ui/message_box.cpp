/*
 * Lays out, paints and runs a box of text and buttons. The constructor does the whole layout once:
 * it wraps the text, picks icon and buttons from the bits of the kind, and fixes the box's place
 * on the grid and each button's column. The key and mouse handlers work on that stored layout and
 * the focus, and return a button's result once one is chosen. Drawing reads the same layout, so a
 * button is clicked exactly where it is painted.
 */
#include "ui/message_box.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/name_text.hpp"
#include "ui/painter.hpp"

namespace velkaro::ui {

namespace {
constexpr int kButtonWidth = 8;  // "[  Yes ]"
constexpr int kButtonGap = 2;

// A message is the program's words with names, paths and the system's own
// messages in it, all in the locale's encoding: one character a cell, as
// file names are shown.
constexpr TextKind kMessageText = TextKind::FileName;

std::size_t cellsOf(std::string_view s) { return static_cast<std::size_t>(textCells(kMessageText, s)); }

// The bytes the first `n` characters of `s` take.
std::size_t bytesOfFirst(std::string_view s, std::size_t n) {
    // Steps by whole characters, so one of several bytes is not split, and stops at the end of `s`
    // if that has fewer than `n`.
    std::size_t at = 0;
    for (; n > 0 && at < s.size(); --n) at += platform::nameCharacterAt(s.substr(at)).length;
    return at;
}

// A word too long for a line. A path keeps its end (the file's name) and as
// much of its start as fits, with "..." between; any other word is cut into
// pieces of the width.
std::vector<std::string> fitWord(const std::string& word, std::size_t width) {
    const std::size_t cells = cellsOf(word);
    if (cells <= width) return {word};
    if (word.find('/') != std::string::npos && width > 8) {
        // The name is measured with its slash. A path of 30 cells with a name of 9, in a width of
        // 20, gets tail 9 and head 20 - 3 - 9 = 8; a name of 40 gets tail 16 and head 1. The width
        // test above keeps these unsigned subtractions from wrapping round.
        const std::size_t name = cellsOf(std::string_view(word).substr(word.find_last_of('/')));
        const std::size_t tail = std::min(name, width - 4);
        const std::size_t head = width - 3 - tail;
        return {word.substr(0, bytesOfFirst(word, head)) + "..." +
                word.substr(bytesOfFirst(word, cells - tail))};
    }
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < word.size();) {
        const std::size_t n = bytesOfFirst(std::string_view(word).substr(at), width);
        pieces.push_back(word.substr(at, n));
        at += n;
    }
    return pieces;
}

// One line of the text broken at blanks into lines of at most `width`.
void wrapLine(const std::string& line, std::size_t width, std::vector<std::string>& out) {
    // A line that fits is kept as it is, even when empty, so blank lines survive. A longer one is
    // rebuilt from its words with single blanks between them.
    if (cellsOf(line) <= width) {
        out.push_back(line);
        return;
    }
    std::string current;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        const std::size_t end = std::min(line.find(' ', start), line.size());
        // Each piece of a cut word but the last fills the width, so the next piece starts a new
        // line and no blank gets into the word.
        for (const std::string& word : fitWord(line.substr(start, end - start), width)) {
            if (!current.empty() && cellsOf(current) + 1 + cellsOf(word) > width) {
                out.push_back(current);
                current.clear();
            }
            if (!current.empty()) current += ' ';
            current += word;
        }
        at = end;
    }
    if (!current.empty()) out.push_back(current);
}

// The icon is a number, not a set of flags: Exclamation, 48, is 16 + 32, so the masked value is
// compared whole. 0 means no icon.
char iconFor(int kind) {
    switch (kind & 0x70) {
        case msgbox::Critical: return 'X';
        case msgbox::Question: return '?';
        case msgbox::Exclamation: return '!';
        case msgbox::Information: return 'i';
        default: return 0;
    }
}
}  // namespace

MessageBoxView::MessageBoxView(std::string_view text, int kind, std::string_view title)
    : title_(title), icon_(iconFor(kind)) {
    const int iconWidth = icon_ ? 4 : 0;
    const auto maxText = static_cast<std::size_t>(CellGrid::kCols - 4 - iconWidth);
    std::string line;
    for (char c : text) {
        // Dropping '\n' makes a "\r\n" pair one break, not two. What follows the last '\r' is
        // wrapped after the loop.
        if (c == '\r') {
            wrapLine(line, maxText, lines_);
            line.clear();
        } else if (c != '\n') {
            line += c;
        }
    }
    wrapLine(line, maxText, lines_);

    if ((kind & msgbox::ButtonsPart) == msgbox::YesNo) {
        buttons_ = {{"&Yes", msgbox::Yes}, {"&No", msgbox::No}};
    } else if ((kind & msgbox::ButtonsPart) == msgbox::YesNoCancel) {
        buttons_ = {{"&Yes", msgbox::Yes}, {"&No", msgbox::No}, {"&Cancel", msgbox::Cancel}};
    } else {
        buttons_ = {{"&OK", msgbox::Ok}};
    }
    // A kind of 292 is 4 + 32 + 256: Yes and No, a question mark, and index 1, No, as the default.
    // Asking for the third of two buttons gives the second.
    const int defaultButton = kind & msgbox::DefaultButtonPart;
    const std::size_t asked = defaultButton == msgbox::DefaultButton3   ? 2
                              : defaultButton == msgbox::DefaultButton2 ? 1
                                                                : 0;
    defaultIndex_ = static_cast<int>(std::min(asked, buttons_.size() - 1));
    focus_ = defaultIndex_;

    int textWidth = 0;
    for (auto& l : lines_) textWidth = std::max(textWidth, textCells(kMessageText, l));
    const int buttonsWidth = int(buttons_.size()) * kButtonWidth + (int(buttons_.size()) - 1) * kButtonGap;
    // Two buttons take 2 * 8 + 2 = 18 columns, so a short text and title give a width of 22, with
    // the buttons at columns 2 and 12.
    int width = std::max({textWidth + iconWidth, int(title_.size()) + 2, buttonsWidth}) + 4;
    width = std::min(width, CellGrid::kCols);
    // The six extra rows are two of border, one blank above the text, two below it, and the
    // buttons. One grid row stays free, so the shadow fits under the tallest box.
    const int height = std::min(int(lines_.size()) + 6, CellGrid::kRows - 1);
    bounds_ = {(CellGrid::kRows - 1 - height) / 2, (CellGrid::kCols - width) / 2, height, width};
    buttonRow_ = height - 2;
    int col = (width - buttonsWidth) / 2;
    for (auto& b : buttons_) {
        b.col = col;
        col += kButtonWidth + kButtonGap;
    }
}

std::optional<int> MessageBoxView::handleKey(const KeyEvent& k) {
    const int n = int(buttons_.size());
    switch (k.key) {
        case Key::Enter: return buttons_[focus_].result;
        case Key::Escape: return buttons_.back().result;  // No, Cancel or OK
        case Key::Left:
        // Adding n - 1 rather than subtracting 1 keeps the remainder from going negative at the
        // first button.
        case Key::BackTab: focus_ = (focus_ + n - 1) % n; return std::nullopt;
        case Key::Right:
        case Key::Tab: focus_ = (focus_ + 1) % n; return std::nullopt;
        case Key::Char: {
            if (k.ch == U' ') return buttons_[focus_].result;
            // Tested before the cast to char, which could turn a larger code into some unrelated
            // letter.
            if (k.ch >= 0x80) return std::nullopt;
            const char letter = static_cast<char>(std::tolower(static_cast<int>(k.ch)));
            for (auto& b : buttons_)
                if (accessLetter(b.caption) == letter) return b.result;
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

std::optional<int> MessageBoxView::handleMouse(const MouseEvent& m) {
    if (m.action != MouseAction::Press || m.row != bounds_.row + buttonRow_) return std::nullopt;
    for (int i = 0; i < int(buttons_.size()); ++i) {
        const int start = bounds_.col + buttons_[i].col;
        if (m.col >= start && m.col < start + kButtonWidth) {
            focus_ = i;
            return buttons_[i].result;
        }
    }
    return std::nullopt;
}

void MessageBoxView::draw(CellGrid& grid, const ColourScheme& s) const {
    Painter screen(grid, grid.bounds());
    const Colour face = vga::LightGrey, ink = vga::Black;
    const Rect b = bounds_;
    screen.fill(b, U' ', ink, face);
    screen.box(b, s[SchemeEntry::FormBorder], face, BoxStyle::Double);
    const Colour tbg = s[SchemeEntry::TitleBackground], tfg = s[SchemeEntry::TitleText];
    screen.fill({b.row, b.col, 1, b.width}, U' ', tfg, tbg);
    const int tw = std::min<int>(int(title_.size()), b.width - 2);
    screen.text(b.row, b.col + (b.width - tw) / 2, title_, tfg, tbg, tw);
    // Recolouring keeps the characters underneath, so they show through the shadow. Cells off the
    // grid are skipped by the painter.
    for (int r = b.row + 1; r <= b.bottom(); ++r) screen.recolour(r, b.right(), s[SchemeEntry::Shadow], vga::Black);
    for (int c = b.col + 1; c <= b.right(); ++c) screen.recolour(b.bottom(), c, s[SchemeEntry::Shadow], vga::Black);

    int textCol = b.col + 2;
    if (icon_) {
        screen.put(b.row + 2, b.col + 2, U' ', vga::White, vga::Blue);
        screen.put(b.row + 2, b.col + 3, static_cast<char32_t>(icon_), vga::White, vga::Blue);
        screen.put(b.row + 2, b.col + 4, U' ', vga::White, vga::Blue);
        textCol += 4;
    }
    // When the height was cut to fit the grid, the lines that would run into the button row are
    // left out.
    for (int i = 0; i < int(lines_.size()) && b.row + 2 + i < b.row + buttonRow_; ++i)
        screen.text(kMessageText, b.row + 2 + i, textCol, lines_[i], ink, face,
                    b.right() - 1 - textCol);

    for (int i = 0; i < int(buttons_.size()); ++i) {
        const Button& btn = buttons_[i];
        const bool focused = i == focus_;
        const Colour bg = focused ? s[SchemeEntry::SelectionBackground] : face;
        const Colour fg = focused ? s[SchemeEntry::SelectionText] : ink;
        const int row = b.row + buttonRow_, col = b.col + btn.col;
        screen.fill({row, col, 1, kButtonWidth}, U' ', fg, bg);
        screen.put(row, col, U'[', fg, bg);
        screen.put(row, col + kButtonWidth - 1, U']', fg, bg);
        // "Yes", 3 cells, starts 2 columns in; "Cancel", 6 cells, just fits between the brackets.
        const int cw = captionWidth(btn.caption);
        screen.caption(row, col + (kButtonWidth - cw) / 2, btn.caption, fg, bg,
                       focused ? fg : s[SchemeEntry::AccessKey]);
    }
    // A caret already set in the grid would otherwise go on showing while the box is up.
    grid.cursor.reset();
}

}  // namespace velkaro::ui
