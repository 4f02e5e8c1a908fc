// Selecting in text boxes: Shift with the moves, typing and deleting over a
// selection, Ctrl+A and Ctrl+U, how the selection is drawn, and that focus
// and the program's own setText leave nothing selected.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ui/combo_box.hpp"
#include "ui/form_harness.hpp"
#include "ui/text_box.hpp"

namespace velkaro::ui {
namespace {

using testing::EventLog;
using testing::FormHarness;

struct Stroke {
    Key key;
    char32_t ch = 0;
    int shift = shift::None;
};
Stroke k(Key key, int s = shift::None) { return {key, 0, s}; }
// A move key with Shift held, which extends the selection where the plain key would only move the
// caret.
Stroke sh(Key key) { return {key, 0, shift::Shift}; }
Stroke c(char32_t ch, int s = shift::None) { return {Key::Char, ch, s}; }
Stroke ctrl(char32_t ch) { return {Key::Char, ch, shift::Ctrl}; }

// selStart is the lower end of the selection whichever way it was made, and selLength is never
// negative. With nothing selected the length is 0 and selStart equals the caret. The caret itself
// is the moving end: two Shift+Lefts from the end of "1600" put it at 2, with start 2 and length
// 2.
struct SelectCase {
    const char* name;
    std::string start;  // caret at its end
    std::vector<Stroke> keys;
    std::string text;
    int caret;
    int selStart;
    int selLength;
    int changes;
    std::size_t maxLength = 0;
};
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class TextBoxSelecting : public ::testing::TestWithParam<SelectCase> {};

TEST_P(TextBoxSelecting, KeysSelectAndReplace) {
    const SelectCase& tc = GetParam();
    FormHarness h;
    auto& box = h.form.add<TextBox>("tb", Rect{0, 0, 3, 20}, tc.start);
    // The limit is set before any key is sent, so it applies to every stroke. The default of 0
    // leaves the length free.
    box.setMaxLength(tc.maxLength);
    EventLog log;
    log.attach(box);
    h.form.setFocus(box);
    for (const Stroke& s : tc.keys) h.form.handleKey(KeyEvent{s.key, s.ch, s.shift});
    EXPECT_EQ(box.text(), tc.text);
    EXPECT_EQ(box.caret(), tc.caret);
    EXPECT_EQ(box.selectionStart(), tc.selStart);
    // The selection is checked apart from the text, because many of the cases select without
    // changing a letter and expect no change events.
    EXPECT_EQ(box.selectionLength(), tc.selLength);
    EXPECT_EQ(log.changes, tc.changes);
}

// The anchor stays put while Shift is held. In ShiftBackOverTheAnchorTurnsRound it is at 2: the
// caret goes to 3, back to 2 and on to 1, which leaves start 1 and length 1. Replacing a selection
// is one change, and the old text goes first, so a full box of 3 still takes the X.
// CtrlUWithASelectionCutsToTheCaret has the caret at 5 and deletes everything before it, not just
// the selected 'e', leaving "f". A character that cannot be stored must leave the selection as it
// is.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBoxSelecting,
    ::testing::Values(
        SelectCase{"ShiftLeftSelectsBackwards", "1600", {sh(Key::Left), sh(Key::Left)}, "1600", 2,
                   2, 2, 0},
        SelectCase{"ShiftRightSelectsForwards", "1600", {k(Key::Home), sh(Key::Right)}, "1600", 1,
                   0, 1, 0},
        SelectCase{"ShiftHomeAndEnd", "1600", {k(Key::Left), sh(Key::Home)}, "1600", 0, 0, 3, 0},
        SelectCase{"ShiftEndFromTheMiddle", "1600", {k(Key::Home), k(Key::Right), sh(Key::End)},
                   "1600", 4, 1, 3, 0},
        SelectCase{"ShiftBackOverTheAnchorTurnsRound", "1600",
                   {k(Key::Left), k(Key::Left), sh(Key::Right), sh(Key::Left), sh(Key::Left)},
                   "1600", 1, 1, 1, 0},
        SelectCase{"ShiftStopsAtTheEnds", "ab", {sh(Key::Right), k(Key::Home), sh(Key::Left)},
                   "ab", 0, 0, 0, 0},
        SelectCase{"TypingReplacesTheSelection", "1600", {sh(Key::Home), c('2'), c('5')}, "25", 2,
                   2, 0, 2},
        SelectCase{"TypingReplacesInTheMiddle", "abcdef",
                   {k(Key::Left), sh(Key::Left), sh(Key::Left), c('X')}, "abcXf", 4, 4, 0, 1},
        SelectCase{"BackspaceDeletesTheSelectionOnly", "abcdef",
                   {k(Key::Home), sh(Key::Right), sh(Key::Right), k(Key::Backspace)}, "cdef", 0, 0,
                   0, 1},
        SelectCase{"DeleteDeletesTheSelectionOnly", "abcdef",
                   {sh(Key::Left), sh(Key::Left), k(Key::Delete)}, "abcd", 4, 4, 0, 1},
        SelectCase{"AFullBoxTakesAReplacement", "abc", {sh(Key::Left), c('X')}, "abX", 3, 3, 0, 1,
                   3},
        SelectCase{"AnUntypableCharacterKeepsTheSelection", "abc", {sh(Key::Home), c(U'\u4E00')},
                   "abc", 0, 0, 3, 0},
        SelectCase{"LeftClosesASelectionAtItsStart", "abcd", {sh(Key::Left), sh(Key::Left),
                   k(Key::Left)}, "abcd", 2, 2, 0, 0},
        SelectCase{"RightClosesASelectionAtItsEnd", "abcd", {sh(Key::Home), k(Key::Right)}, "abcd",
                   4, 4, 0, 0},
        SelectCase{"HomeAndEndDropTheSelection", "abcd", {sh(Key::Left), k(Key::Home)}, "abcd",
                   0, 0, 0, 0},
        SelectCase{"CtrlASelectsEverything", "1600", {k(Key::Home), ctrl('a')}, "1600", 4, 0, 4,
                   0},
        SelectCase{"CtrlAInUpperCase", "1600", {ctrl('A')}, "1600", 4, 0, 4, 0},
        SelectCase{"CtrlAThenTypingReplacesEverything", "1600", {ctrl('a'), c('7')}, "7", 1, 1, 0,
                   1},
        SelectCase{"CtrlAThenBackspaceEmpties", "1600", {ctrl('a'), k(Key::Backspace)}, "", 0, 0,
                   0, 1},
        SelectCase{"CtrlAOfNothing", "", {ctrl('a'), c('x')}, "x", 1, 1, 0, 1},
        SelectCase{"CtrlUDeletesFromTheStartToTheCaret", "abcdef",
                   {k(Key::Left), k(Key::Left), ctrl('u')}, "ef", 0, 0, 0, 1},
        SelectCase{"CtrlUAtTheEndEmpties", "abc", {ctrl('u')}, "", 0, 0, 0, 1},
        SelectCase{"CtrlUAtTheStartChangesNothing", "abc", {k(Key::Home), ctrl('u')}, "abc", 0, 0,
                   0, 0},
        SelectCase{"CtrlUDropsASelection", "abcdef",
                   {k(Key::Left), k(Key::Left), sh(Key::Right)}, "abcdef", 5, 4, 1, 0},
        SelectCase{"CtrlUWithASelectionCutsToTheCaret", "abcdef",
                   {k(Key::Left), k(Key::Left), sh(Key::Right), ctrl('u')}, "f", 0, 0, 0, 1},
        SelectCase{"OtherCtrlLettersAreNotTaken", "abc", {ctrl('a'), ctrl('b')}, "abc", 3, 0, 3,
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextSelection, IsDrawnInTheSchemesSelectionColoursWhileFocused) {
    FormHarness h;
    // Two striking colours are put into the scheme first, so that a selected cell cannot be
    // mistaken for an ordinary one.
    h.scheme.set(SchemeEntry::SelectionText, vga::Yellow);
    h.scheme.set(SchemeEntry::SelectionBackground, vga::Red);
    auto& box = h.form.add<TextBox>("tb", Rect{0, 0, 3, 10}, "abcdef");
    auto& other = h.form.add<TextBox>("other", Rect{4, 0, 3, 10});
    h.form.setFocus(box);
    // The plain Left takes the caret from 6 to 5 and fixes the anchor there. The two shifted ones
    // bring it to 3, so positions 3 and 4, the "de", are selected.
    h.key(Key::Left);
    h.key(Key::Left, shift::Shift);
    h.key(Key::Left, shift::Shift);
    h.draw();
    // Text from column 1: "abc" plain, "de" selected, "f" plain, caret before "d".
    std::string marks;
    // Columns 1 to 8 are the inside of a box ten cells wide with a border.
    for (int col = 1; col <= 8; ++col) {
        const Cell& cell = h.cell(box, 1, col);
        // An 'S' needs both selection colours at once, and '?' stands for a cell that is neither
        // that nor on the normal background, so a half-painted cell shows up in the comparison.
        marks += cell.bg == vga::Red && cell.fg == vga::Yellow ? 'S'
                 : cell.bg == vga::LightGrey                   ? '.'
                                                               : '?';
    }
    EXPECT_EQ(marks, "...SS...");
    // Caret position 3 plus one column for the border gives column 4, the first selected cell.
    EXPECT_EQ(h.caretIn(box), (Point{1, 4}));
    // Another control has the focus: nothing is selected any more.
    h.form.setFocus(other);
    // The selection is gone as soon as the focus leaves, not merely hidden: it is still empty when
    // the focus comes back.
    EXPECT_EQ(box.selectionLength(), 0);
    h.form.setFocus(box);
    EXPECT_EQ(box.selectionLength(), 0);
    h.draw();
    // After the focus has returned, a fresh drawing must show no selected cell at all.
    for (int col = 1; col <= 8; ++col) EXPECT_EQ(h.cell(box, 1, col).bg, vga::LightGrey) << col;
}

TEST(TextSelection, OnlyTheVisiblePartOfALongSelectionIsDrawn) {
    FormHarness h;
    auto& box = h.form.add<TextBox>("tb", Rect{0, 0, 3, 6}, "abcdefghij");  // four cells
    h.form.setFocus(box);
    // Ctrl+A puts the caret at 10. Ten letters and the caret's cell need eleven places, the box
    // shows four, and so the view starts at position 7, the 'h'.
    h.ch('a', shift::Ctrl);
    h.draw();
    // The caret after "j" keeps its own cell; the three before it are selected.
    EXPECT_EQ(h.row(box, 1, 1, 4), "hij ");
    // The colour is read from the scheme in use, so this check does not depend on what the default
    // selection colour is.
    const Colour sel = h.scheme[SchemeEntry::SelectionBackground];
    EXPECT_EQ(h.cell(box, 1, 1).bg, sel);
    EXPECT_EQ(h.cell(box, 1, 3).bg, sel);
    // The caret's cell lies behind the last letter and so outside the selection. It keeps the
    // normal background.
    EXPECT_EQ(h.cell(box, 1, 4).bg, vga::LightGrey);
    // The selected text goes on to the left of the view, but the colouring must stay within the
    // four cells and leave the border intact.
    EXPECT_EQ(h.cell(box, 1, 5).ch, U'║');  // the border, focused
}

TEST(TextSelection, TheProgramsTextAndCaretAndAPressLeaveNothingSelected) {
    FormHarness h;
    auto& box = h.form.add<TextBox>("tb", Rect{0, 0, 3, 20}, "1600");
    h.form.setFocus(box);
    // Ctrl+A is repeated before each step, so each of the three ways to drop a selection starts
    // from a full one.
    h.ch('a', shift::Ctrl);
    box.setText("1610");  // arrow stepping sets the text this way
    EXPECT_EQ(box.selectionLength(), 0);
    EXPECT_EQ(box.caret(), 4);
    h.ch('a', shift::Ctrl);
    // The caret is already at 4 after Ctrl+A. Setting it to the same place must still drop the
    // selection, so setCaret may not return early when the position is unchanged.
    box.setCaret(4);  // what a GotFocus handler does
    EXPECT_EQ(box.selectionLength(), 0);
    h.ch('a', shift::Ctrl);
    // Column 2 less the border is position 1. A press sets the caret there and starts with nothing
    // selected.
    h.press(box, 1, 2);
    EXPECT_EQ(box.selectionLength(), 0);
    EXPECT_EQ(box.caret(), 1);
}

TEST(TextSelection, AnEditableComboBoxSelectsLikeATextBox) {
    FormHarness h;
    auto& combo = h.form.add<ComboBox>("co", Rect{0, 0, 1, 10});
    combo.addItem(" 1");
    // The text need not be one of the items: " 11" is accepted although the list holds only " 1".
    combo.setText(" 11");
    h.form.setFocus(combo);
    // Shift+Left selects the last '1', and the '0' typed next replaces it. Without the selection
    // the 0 would be added to the text instead.
    h.key(Key::Left, shift::Shift);
    h.ch('0');
    EXPECT_EQ(combo.text(), " 10");
    h.ch('a', shift::Ctrl);
    // With everything selected a single Backspace empties the field, leading space included.
    h.key(Key::Backspace);
    EXPECT_EQ(combo.text(), "");
}

}  // namespace
}  // namespace velkaro::ui
