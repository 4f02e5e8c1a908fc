// Combo boxes in a form, both styles: choosing with the arrows while closed,
// the drop-down list opened by F4, Alt+Down and the mouse, choosing and
// cancelling in it, typing in the editable style.
#include "ui/combo_box.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "ui/form_harness.hpp"
#include "ui/text_box.hpp"

namespace velkaro::ui {
namespace {

using testing::EventLog;
using testing::FormHarness;

// The expected indices below follow this order. Both names starting with F sit at 4 and 5, so a
// jump by letter has to stop at the first of them.
const std::vector<std::string> kRanks = {"General", "Commander", "Captain", "Lieutenant",
                                         "Flight Officer", "Flight Cadet"};

// `combo` refers to a control that belongs to `form`, and `other` gives the focus somewhere else
// to go.
struct ComboFixture : FormHarness {
    ComboBox& combo;
    TextBox& other = form.add<TextBox>("other", Rect{20, 0, 3, 10});
    EventLog log;

    // A Rect is row, column, height, width. The log is attached after the items are added, so
    // filling the list cannot show up in `log.order`.
    explicit ComboFixture(ComboStyle style, Rect at = Rect{2, 2, 1, 16})
        : combo(form.add<ComboBox>("co", at, style)) {
        for (const std::string& r : kRanks) combo.addItem(r);
        log.attach(combo);
        form.setFocus(combo);
    }
};

// The 16 columns are the text, padded with blanks, and the arrow in the last one: 7 letters and 8
// blanks for Captain, 14 and 1 for Flight Officer.
TEST(ComboBox, DrawsTextAndArrowOnOneRow) {
    ComboFixture f(ComboStyle::DropDownCombo);
    f.combo.setText("Captain");
    EXPECT_EQ(f.row(f.combo, 0), "Captain        ▼");
    ComboFixture g(ComboStyle::DropDownList);
    g.combo.setSelectedIndex(4);
    EXPECT_EQ(g.row(g.combo, 0), "Flight Officer ▼");
    EXPECT_EQ(g.cell(g.combo, 0, 0).bg, g.scheme[SchemeEntry::SelectionBackground]);
}

// `start` and `selected` use -1 for no selection. In `order` a choice logs C and then H, while a
// typed edit logs H alone, so two choices read CHCH.
struct ClosedCase {
    const char* name;
    ComboStyle style;
    int start;
    std::vector<KeyEvent> keys;
    int selected;
    std::string order;  // events fired
};
// Cases print as their names, so test names and failures read well.
void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }

class ComboClosedKeys : public ::testing::TestWithParam<ClosedCase> {};

TEST_P(ComboClosedKeys, ArrowsChooseItems) {
    const ClosedCase& tc = GetParam();
    ComboFixture f(tc.style);
    f.combo.setSelectedIndex(tc.start);
    for (const KeyEvent& k : tc.keys) EXPECT_TRUE(f.form.handleKey(k));
    EXPECT_FALSE(f.combo.isDroppedDown());
    EXPECT_EQ(f.combo.selectedIndex(), tc.selected);
    if (tc.selected >= 0) {
        EXPECT_EQ(f.combo.text(), kRanks[std::size_t(tc.selected)]);
    }
    EXPECT_EQ(f.log.order, tc.order);
}

const KeyEvent kUp{Key::Up}, kDown{Key::Down}, kHome{Key::Home}, kEnd{Key::End};

// From no selection Down picks the first item and Up the last, index 5. Nothing wraps: Down at 5
// stays there and logs nothing. The Home and End case goes 2, 5, 0, and a lower-case f finds
// Flight Officer at 4, so case does not matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboClosedKeys,
    ::testing::Values(
        ClosedCase{"ListDownFromNone", ComboStyle::DropDownList, -1, {kDown}, 0, "CH"},
        ClosedCase{"ListUpFromNone", ComboStyle::DropDownList, -1, {kUp}, 5, "CH"},
        ClosedCase{"ListDownTwice", ComboStyle::DropDownList, 1, {kDown, kDown}, 3, "CHCH"},
        ClosedCase{"ListDownAtEndFiresNothing", ComboStyle::DropDownList, 5, {kDown}, 5, ""},
        ClosedCase{"ListHomeAndEnd", ComboStyle::DropDownList, 2, {kEnd, kHome}, 0, "CHCH"},
        ClosedCase{"ListLetterJumps", ComboStyle::DropDownList, 0, {KeyEvent{Key::Char, 'f'}},
                   4, "CH"},
        ClosedCase{"ComboDownFromNone", ComboStyle::DropDownCombo, -1, {kDown}, 0, "CH"},
        ClosedCase{"ComboUp", ComboStyle::DropDownCombo, 3, {kUp}, 2, "CH"},
        ClosedCase{"ComboUpAtTopFiresNothing", ComboStyle::DropDownCombo, 0, {kUp}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Backspace leaves Captai and n restores Captain, yet the selection stays at -1: typing, unlike
// `setText`, does not look the text up. Down does, finding Captain at 2 and choosing 3. Home moves
// the caret here instead of choosing the first item, so X lands before Lieutenant and the caret
// ends in column 1.
TEST(ComboBox, DropDownComboTypingEditsTheTextAndDropsTheSelection) {
    ComboFixture f(ComboStyle::DropDownCombo);
    f.combo.setSelectedIndex(2);  // "Captain"
    f.key(Key::Backspace);
    f.type("n");
    EXPECT_EQ(f.combo.text(), "Captain");
    EXPECT_EQ(f.combo.selectedIndex(), -1);
    EXPECT_EQ(f.log.order, "HH");
    // The arrows continue from the item the text names.
    f.key(Key::Down);
    EXPECT_EQ(f.combo.text(), "Lieutenant");
    EXPECT_EQ(f.combo.selectedIndex(), 3);
    f.key(Key::Home);
    f.type("X");
    EXPECT_EQ(f.combo.text(), "XLieutenant");
    f.draw();
    EXPECT_EQ(f.caretIn(f.combo), (Point{0, 1}));
}

TEST(ComboBox, DropDownListTakesNoTyping) {
    ComboFixture f(ComboStyle::DropDownList);
    f.combo.setSelectedIndex(0);
    f.key(Key::Backspace);
    EXPECT_EQ(f.combo.text(), "General");
    EXPECT_EQ(f.log.order, "");
}

// Returning true from `keyDown` keeps the key from the combo, so Up does only what the handler
// does. Neither 7 nor 8 is an item, so the Down that follows starts from no selection and picks
// General.
TEST(ComboBox, KeyDownHandlerGetsArrowsFirst) {
    ComboFixture f(ComboStyle::DropDownCombo);
    f.combo.setText("7");
    f.combo.events.keyDown = [&](int code, int) {
        if (code != keycode::Up) return false;
        f.combo.setText("8");
        return true;
    };
    f.key(Key::Up);
    EXPECT_EQ(f.combo.text(), "8");
    EXPECT_EQ(f.log.order, "");
    f.key(Key::Down);  // not taken by the handler: the combo picks
    EXPECT_EQ(f.combo.text(), "General");
}

// Both moves from 1 to 3 touch only the highlight. Enter turns it into the selection and logs a
// single CH, not one for each Down.
TEST(ComboBox, F4AndAltDownOpenEnterChooses) {
    for (const KeyEvent& open : {KeyEvent{Key::F4}, KeyEvent{Key::Down, 0, shift::Alt}}) {
        for (ComboStyle style : {ComboStyle::DropDownList, ComboStyle::DropDownCombo}) {
            ComboFixture f(style);
            f.combo.setSelectedIndex(1);
            f.form.handleKey(open);
            ASSERT_TRUE(f.combo.isDroppedDown());
            f.key(Key::Down);
            f.key(Key::Down);
            EXPECT_EQ(f.combo.selectedIndex(), 1);  // only highlighted so far
            EXPECT_EQ(f.log.order, "");
            f.key(Key::Enter);
            EXPECT_FALSE(f.combo.isDroppedDown());
            EXPECT_EQ(f.combo.selectedIndex(), 3);
            EXPECT_EQ(f.combo.text(), "Lieutenant");
            EXPECT_EQ(f.log.order, "CH");
        }
    }
}

TEST(ComboBox, EscapeClosesWithoutChoosing) {
    ComboFixture f(ComboStyle::DropDownCombo);
    f.combo.setText("typed");
    f.key(Key::F4);
    f.key(Key::Down);
    f.key(Key::Escape);
    EXPECT_FALSE(f.combo.isDroppedDown());
    EXPECT_EQ(f.combo.text(), "typed");
    EXPECT_EQ(f.combo.selectedIndex(), -1);
    EXPECT_EQ(f.log.order, "");
}

TEST(ComboBox, OpenListIsDrawnBelowInABorderWithTheHighlight) {
    ComboFixture f(ComboStyle::DropDownList);
    f.combo.setSelectedIndex(2);
    f.key(Key::F4);
    const Rect b = f.form.screenBounds(f.combo);
    f.draw();
    // Row 0 is the combo itself, so the top border is row 1, item i is row 2 + i and the bottom
    // border is row 8. Cells are joined as UTF-8 because the border characters are not ASCII.
    auto screenRow = [&](int r) {
        std::string s;
        for (int c = 0; c < 16; ++c) appendUtf8(s, f.grid.at(b.row + r, b.col + c).ch);
        return s;
    };
    EXPECT_EQ(screenRow(1), "┌──────────────┐");
    EXPECT_EQ(screenRow(2), "│General       │");
    EXPECT_EQ(screenRow(4), "│Captain       │");
    EXPECT_EQ(screenRow(8), "└──────────────┘");
    EXPECT_EQ(f.grid.at(b.row + 4, b.col + 1).bg, f.scheme[SchemeEntry::SelectionBackground]);
    EXPECT_EQ(f.grid.at(b.row + 3, b.col + 1).bg, vga::LightGrey);
}

TEST(ComboBox, LongListShowsEightRowsAndScrollsToTheHighlight) {
    FormHarness h;
    auto& combo = h.form.add<ComboBox>("co", Rect{0, 0, 1, 7}, ComboStyle::DropDownCombo);
    for (int i = 0; i < 12; ++i) combo.addItem(" " + std::to_string(i));
    h.form.setFocus(combo);
    h.key(Key::F4);
    // Popup bounds count from the combo's own corner: row 1 is just below it, and the 10 rows are
    // 8 items and 2 borders. End then reaches item 11, outside the first eight, and Enter picks
    // it.
    EXPECT_EQ(combo.popupBounds(), (Rect{1, 0, 10, 7}));
    h.key(Key::End);
    h.key(Key::Enter);
    EXPECT_EQ(combo.text(), " 11");
}

// Six items and two borders need 8 rows, so the popup starts 8 rows above the combo and ends on
// the row right over it.
TEST(ComboBox, ListOpensAboveWhenThereIsNoRoomBelow) {
    ComboFixture f(ComboStyle::DropDownList, Rect{20, 2, 1, 16});
    f.key(Key::F4);
    EXPECT_EQ(f.combo.popupBounds(), (Rect{-8, 0, 8, 16}));
}

TEST(ComboBox, MouseOpensChoosesAndCloses) {
    ComboFixture f(ComboStyle::DropDownCombo);
    f.form.setFocus(f.other);
    f.press(f.combo, 0, 3);  // on the text: focus and caret, no list
    EXPECT_EQ(f.form.focused(), &f.combo);
    EXPECT_FALSE(f.combo.isDroppedDown());
    f.press(f.combo, 0, 15);  // the arrow
    ASSERT_TRUE(f.combo.isDroppedDown());
    f.press(f.combo, 0, 15);
    EXPECT_FALSE(f.combo.isDroppedDown());
    f.press(f.combo, 0, 15);
    f.press(f.combo, 1 + 1 + 4, 5);  // border row, then the fifth item
    EXPECT_FALSE(f.combo.isDroppedDown());
    EXPECT_EQ(f.combo.text(), "Flight Officer");
    EXPECT_EQ(f.combo.selectedIndex(), 4);
    EXPECT_EQ(f.log.order, "CH");
}

TEST(ComboBox, PressOnADropDownListsTextOpensIt) {
    ComboFixture f(ComboStyle::DropDownList);
    f.press(f.combo, 0, 2);
    EXPECT_TRUE(f.combo.isDroppedDown());
}

TEST(ComboBox, PressElsewhereOrTabClosesTheList) {
    ComboFixture f(ComboStyle::DropDownList);
    f.key(Key::F4);
    // The press that closes the list also focuses the control under it. That is why the combo
    // needs the focus back before the next F4.
    f.press(f.other, 1, 1);
    EXPECT_FALSE(f.combo.isDroppedDown());
    EXPECT_EQ(f.form.focused(), &f.other);
    f.form.setFocus(f.combo);
    f.key(Key::F4);
    f.key(Key::Tab);
    EXPECT_FALSE(f.combo.isDroppedDown());
    EXPECT_EQ(f.log.order, "");
}

TEST(ComboBox, EmptyListDoesNotOpen) {
    FormHarness h;
    auto& combo = h.form.add<ComboBox>("co", Rect{0, 0, 1, 10});
    h.form.setFocus(combo);
    EXPECT_TRUE(h.key(Key::F4));
    EXPECT_FALSE(combo.isDroppedDown());
}

// `setText` selects an item only when the whole text matches, while selecting -1 leaves the old
// text standing.
TEST(ComboBox, ProgrammaticChangesFireNothingAndKeepTextAndSelectionInStep) {
    ComboFixture f(ComboStyle::DropDownCombo);
    f.combo.setText("Captain");
    EXPECT_EQ(f.combo.selectedIndex(), 2);
    f.combo.setText("captain");  // exact match only
    EXPECT_EQ(f.combo.selectedIndex(), -1);
    f.combo.setSelectedIndex(5);
    EXPECT_EQ(f.combo.text(), "Flight Cadet");
    f.combo.setSelectedIndex(-1);
    EXPECT_EQ(f.combo.text(), "Flight Cadet");
    // Inserting Admiral at 0 pushes the selected item from 4 to 5. Removing 5 then removes that
    // very item, so the selection is lost and does not pass to a neighbour.
    f.combo.setSelectedIndex(4);
    f.combo.addItem("Admiral", 0);
    EXPECT_EQ(f.combo.selectedIndex(), 5);
    f.combo.removeItem(5);
    EXPECT_EQ(f.combo.selectedIndex(), -1);
    EXPECT_EQ(f.combo.itemCount(), 6);
    f.combo.clear();
    EXPECT_EQ(f.combo.itemCount(), 0);
    EXPECT_EQ(f.log.order, "");
}

}  // namespace
}  // namespace velkaro::ui
