// Text boxes in a form: editing keys, scrolling, the caret, keys left to
// KeyDown and the form, byte text with placeholders.
#include "ui/text_box.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "ui/command_button.hpp"
#include "ui/form_harness.hpp"

namespace velkaro::ui {
namespace {

using testing::EventLog;
using testing::FormHarness;

// The member named shift does not hide the scope of the same name in its own default value, since
// the lookup of a name before :: passes over data members.
struct KeyStroke {
    Key key;
    char32_t ch = 0;
    int shift = shift::None;
};
// Builds a stroke of a key that carries no character. Character strokes come from the helper
// below, which always uses Key::Char.
KeyStroke k(Key key, int s = shift::None) { return {key, 0, s}; }
KeyStroke c(char32_t ch, int s = shift::None) { return {Key::Char, ch, s}; }

// One row of the table: the starting text, the keys, and the text, caret and number of change
// events expected after the last key. A maxLength of 0 sets no limit, so rows that leave it out
// can type freely.
struct EditCase {
    const char* name;
    std::string start;  // caret at its end
    std::vector<KeyStroke> keys;
    std::string text;
    int caret;
    int changes;
    std::size_t maxLength = 0;
};
// Cases print as their names, so test names and failures read well.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class TextBoxEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(TextBoxEditing, KeysEditTextAndCaret) {
    const EditCase& tc = GetParam();
    FormHarness h;
    auto& box = h.form.add<TextBox>("tb", Rect{0, 0, 3, 20}, tc.start);
    box.setMaxLength(tc.maxLength);
    EventLog log;
    // The log is attached after the starting text is in place, so it counts only what the keys
    // change.
    log.attach(box);
    h.form.setFocus(box);
    // The events go in through the form, as real keys would, and reach the box because it has the
    // focus.
    for (const KeyStroke& s : tc.keys) h.form.handleKey(KeyEvent{s.key, s.ch, s.shift});
    EXPECT_EQ(box.text(), tc.text);
    EXPECT_EQ(box.caret(), tc.caret);
    EXPECT_EQ(log.changes, tc.changes);
}

// In BackspaceDeletesBeforeCaret the caret starts at 4, two Lefts bring it to 2, and Backspace
// removes the 'b', leaving "acd" with the caret at 1 and one change. In MaxLengthStopsTyping the
// last 3 is the limit, so the fourth letter is dropped without a change event. The 'é' is stored
// as the single byte 0x82, and the caret moves by one. The lambda makes the case name part of the
// test name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBoxEditing,
    ::testing::Values(
        EditCase{"TypingAppends", "", {c('a'), c('B', shift::Shift), c('3')}, "aB3", 3, 3},
        EditCase{"HomeThenTypeInserts", "abc", {k(Key::Home), c('X')}, "Xabc", 1, 1},
        EditCase{"BackspaceDeletesBeforeCaret", "abcd",
                 {k(Key::Left), k(Key::Left), k(Key::Backspace)}, "acd", 1, 1},
        EditCase{"DeleteDeletesAtCaret", "abcd", {k(Key::Home), k(Key::Delete)}, "bcd", 0, 1},
        EditCase{"BackspaceAtStartChangesNothing", "ab", {k(Key::Home), k(Key::Backspace)}, "ab",
                 0, 0},
        EditCase{"DeleteAtEndChangesNothing", "ab", {k(Key::Delete)}, "ab", 2, 0},
        EditCase{"RightStopsAtEnd", "ab", {k(Key::Right), k(Key::Right)}, "ab", 2, 0},
        EditCase{"LeftStopsAtStart", "ab", {k(Key::Home), k(Key::Left)}, "ab", 0, 0},
        EditCase{"EndAfterHome", "abc", {k(Key::Home), k(Key::End), c('d')}, "abcd", 4, 1},
        EditCase{"MaxLengthStopsTyping", "", {c('a'), c('b'), c('c'), c('d')}, "abc", 3, 3, 3},
        EditCase{"CtrlLettersAreNotTyped", "a", {c('b', shift::Ctrl)}, "a", 1, 0},
        EditCase{"UpAndDownLeaveTheText", "12", {k(Key::Up), k(Key::Down)}, "12", 2, 0},
        EditCase{"CodePageLetterIsOneByte", "", {c(U'é')}, "\x82", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextBox, UpAndDownGoToKeyDownOnlyAndAreNotTaken) {
    FormHarness h;
    auto& box = h.form.add<TextBox>("tb", Rect{0, 0, 3, 10}, "5");
    std::vector<std::pair<int, int>> seen;
    // The handler records the key and declines it. As the box has no use for Up and Down either,
    // key() returns false and the text stays as it was.
    box.events.keyDown = [&](int code, int s) {
        seen.emplace_back(code, s);
        return false;
    };
    h.form.setFocus(box);
    EXPECT_FALSE(h.key(Key::Up));
    // Shift and Ctrl held together arrive in the handler as one combined value, the 3 expected
    // below.
    EXPECT_FALSE(h.key(Key::Down, shift::Shift | shift::Ctrl));
    EXPECT_FALSE(h.key(Key::Up, shift::Alt));
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{
                        {keycode::Up, 0}, {keycode::Down, 3}, {keycode::Up, shift::Alt}}));
    EXPECT_EQ(box.text(), "5");
}

TEST(TextBox, KeyDownTakingAKeyStopsTheEdit) {
    FormHarness h;
    auto& box = h.form.add<TextBox>("tb", Rect{0, 0, 3, 10});
    box.events.keyDown = [&](int code, int) {
        // KeyDown runs before the edit. The 'a' is declined and typed as usual, while the 'X' is
        // taken after the handler has replaced the text. If the edit still followed, the text
        // would end in an extra X.
        if (code != 'X') return false;
        box.setText("stepped");
        return true;
    };
    h.form.setFocus(box);
    h.type("aX");
    EXPECT_EQ(box.text(), "stepped");
}

TEST(TextBox, EnterAndEscapeReachTheDefaultAndCancelButtons) {
    FormHarness h;
    auto& box = h.form.add<TextBox>("tb", Rect{0, 0, 3, 10});
    auto& ok = h.form.add<CommandButton>("ok", Rect{4, 0, 3, 10}, "&OK");
    auto& cancel = h.form.add<CommandButton>("cancel", Rect{8, 0, 3, 10}, "&Cancel");
    // The form holds plain pointers to two of its own controls. Enter and Escape go to them when
    // the focused control does not use the key, and the focus stays in the text box.
    h.form.defaultButton = &ok;
    h.form.cancelButton = &cancel;
    std::string pressed;
    ok.events.click = [&] { pressed += "ok "; };
    cancel.events.click = [&] { pressed += "cancel "; };
    h.form.setFocus(box);
    h.key(Key::Enter);
    h.key(Key::Escape);
    EXPECT_EQ(pressed, "ok cancel ");
    EXPECT_EQ(h.form.focused(), &box);
}

TEST(TextBox, SetTextPutsCaretAtEndAndFiresNothing) {
    FormHarness h;
    auto& box = h.form.add<TextBox>("tb", Rect{0, 0, 3, 10});
    EventLog log;
    log.attach(box);
    box.setText("hello");
    EXPECT_EQ(box.caret(), 5);
    EXPECT_EQ(log.changes, 0);
    // Positions outside the text are pulled to the nearest end, so 99 becomes 5, the length of
    // "hello", and -3 becomes 0.
    box.setCaret(99);
    EXPECT_EQ(box.caret(), 5);
    box.setCaret(-3);
    EXPECT_EQ(box.caret(), 0);
}

TEST(TextBox, ControlBytesAndNulAreDrawnAsPlaceholders) {
    FormHarness h;
    // The explicit length of 4 keeps the NUL bytes, which would otherwise end the string at once.
    auto& bordered = h.form.add<TextBox>("a", Rect{0, 0, 3, 10}, std::string("X\0Y\x01", 4));
    auto& plain = h.form.add<TextBox>("b", Rect{4, 0, 1, 10}, std::string("\0\0ab", 4));
    EXPECT_EQ(h.row(bordered, 1), "│X·Y·    │");
    EXPECT_EQ(h.row(bordered, 0), "┌────────┐");
    EXPECT_EQ(h.row(plain, 0), "··ab      ");
    // The placeholders exist only in the drawing. The text keeps its original bytes, NULs
    // included.
    EXPECT_EQ(plain.text().size(), 4u);
}

TEST(TextBox, CaretIsShownOnlyWhenFocusedAndBorderBrightens) {
    FormHarness h;
    auto& a = h.form.add<TextBox>("a", Rect{0, 0, 3, 10}, "abc");
    auto& b = h.form.add<TextBox>("b", Rect{4, 0, 3, 10}, "de");
    h.form.setFocus(a);
    h.draw();
    // Row 1 is the line inside the border. The border takes column 0 and the three letters take
    // columns 1 to 3, so the caret is at column 4.
    EXPECT_EQ(h.caretIn(a), (Point{1, 4}));
    EXPECT_EQ(h.cell(a, 0, 0).fg, h.scheme[SchemeEntry::FocusMark]);
    EXPECT_EQ(h.cell(b, 0, 0).fg, vga::Black);
    EXPECT_EQ(h.cell(a, 1, 1).bg, vga::LightGrey);
    EXPECT_EQ(h.cell(a, 1, 1).fg, vga::Black);
    h.form.setFocus(b);
    h.draw();
    EXPECT_EQ(h.caretIn(b), (Point{1, 3}));
}

TEST(TextBox, DisabledTextUsesTheDisabledColour) {
    FormHarness h;
    auto& a = h.form.add<TextBox>("a", Rect{0, 0, 1, 10}, "abc");
    a.setEnabled(false);
    h.draw();
    EXPECT_EQ(h.cell(a, 0, 0).fg, h.scheme[SchemeEntry::DisabledText]);
}

TEST(TextBox, ScrollsSoTheCaretStaysVisible) {
    FormHarness h;
    auto& plain = h.form.add<TextBox>("p", Rect{0, 0, 1, 5});
    auto& bordered = h.form.add<TextBox>("b", Rect{2, 0, 3, 7});
    // Both boxes show five cells of text, since the border uses two of the second box's seven
    // columns. The same expectations therefore fit both, shifted by one row and one column for the
    // border.
    for (TextBox* box : {&plain, &bordered}) {
        const int row = box == &plain ? 0 : 1;
        const int left = box == &plain ? 0 : 1;
        h.form.setFocus(*box);
        h.type("abcdefgh");
        // After eight letters the caret stands behind the 'h' and needs a cell of its own. The
        // view has moved four places, so that only "efgh" and that blank cell remain.
        EXPECT_EQ(h.row(*box, row, left, 5), "efgh ") << box->name();
        EXPECT_EQ(h.caretIn(*box), (Point{row, left + 4}));
        h.key(Key::Home);
        EXPECT_EQ(h.row(*box, row, left, 5), "abcde");
        EXPECT_EQ(h.caretIn(*box), (Point{row, left}));
        // Moving right inside the view does not scroll it.
        h.key(Key::Right);
        h.key(Key::Right);
        EXPECT_EQ(h.row(*box, row, left, 5), "abcde");
        EXPECT_EQ(h.caretIn(*box), (Point{row, left + 2}));
    }
}

TEST(TextBox, DeletingNearTheEndBringsHiddenTextBack) {
    FormHarness h;
    auto& box = h.form.add<TextBox>("p", Rect{0, 0, 1, 5});
    h.form.setFocus(box);
    h.type("abcdefgh");
    h.key(Key::Backspace);
    h.key(Key::Backspace);
    // Before deleting, the view starts at the 'e'. With six letters left it moves back to start at
    // the 'c', where otherwise only "ef" would show.
    EXPECT_EQ(h.row(box, 0), "cdef ");
}

TEST(TextBox, PressPlacesTheCaret) {
    FormHarness h;
    auto& box = h.form.add<TextBox>("tb", Rect{0, 0, 3, 12}, "abcdef");
    auto& other = h.form.add<TextBox>("o", Rect{4, 0, 3, 12});
    h.form.setFocus(other);
    // Column 3 less one for the border is text position 2, in front of the 'c'. The press also
    // moves the focus, so the X typed next goes into this box.
    h.press(box, 1, 3);  // over the 'c'
    EXPECT_EQ(h.form.focused(), &box);
    EXPECT_EQ(box.caret(), 2);
    h.type("X");
    EXPECT_EQ(box.text(), "abXcdef");
    // Column 10 would be position 9, beyond the seven letters, so the caret goes to the end.
    h.press(box, 1, 10);  // past the end
    EXPECT_EQ(box.caret(), 7);
}

}  // namespace
}  // namespace velkaro::ui
