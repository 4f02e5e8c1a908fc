// List boxes in a form: the navigation keys with a Click for every move,
// letter jumps, Space as a double click, the mouse, adding and removing at
// an index, drawing of the selection and the scroll marks.
#include "ui/list_box.hpp"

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

// Ten items, four rows inside the border.
struct TenItems : FormHarness {
    // The base class is built before this member, so form is ready when the list is added. Six
    // rows less the two of the border leave the four-row view that the paging and scrolling
    // numbers below depend on.
    ListBox& list = form.add<ListBox>("lb", Rect{0, 0, 6, 12});
    // attach stores handlers that hold this log's address, so the log has to stay where it is
    // while the list can fire events.
    EventLog log;
    // Leaves the list focused, because the form hands keys to the focused control, and with
    // nothing selected (index -1).
    TenItems() {
        for (int i = 0; i < 10; ++i) list.addItem("item" + std::to_string(i));
        log.attach(list);
        form.setFocus(list);
    }
};

// One run of keys from a given selection. A start or selected of -1 means no item, and clicks
// counts the moves that changed the selection, not the keys pressed.
struct NavCase {
    const char* name;
    int start;
    std::vector<Key> keys;
    int selected;
    int clicks;
};
// Cases print as their names, so test names and failures read well.
void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }

class ListBoxNavigation : public ::testing::TestWithParam<NavCase> {};

// Setting the start index in code fires no Click, so the count holds the keys' moves alone. A key
// that cannot move the selection must still report itself as handled.
TEST_P(ListBoxNavigation, EveryMoveFiresClick) {
    const NavCase& tc = GetParam();
    TenItems t;
    t.list.setSelectedIndex(tc.start);
    for (Key k : tc.keys) EXPECT_TRUE(t.key(k));
    EXPECT_EQ(t.list.selectedIndex(), tc.selected);
    EXPECT_EQ(t.log.clicks, tc.clicks);
    EXPECT_EQ(t.log.dblClicks, 0);
}

// A page is the four visible rows less one, so one row stays in sight: 0 goes to 3 and 9 to 6.
// From 8 the step would reach 11 and is held at 9, which still counts as a move. A key pressed at
// the end it points to changes nothing and fires nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListBoxNavigation,
    ::testing::Values(NavCase{"DownFromNoneTakesFirst", -1, {Key::Down}, 0, 1},
                      NavCase{"UpFromNoneTakesLast", -1, {Key::Up}, 9, 1},
                      NavCase{"HomeFromNone", -1, {Key::Home}, 0, 1},
                      NavCase{"EndFromNone", -1, {Key::End}, 9, 1},
                      NavCase{"ThreeDowns", 0, {Key::Down, Key::Down, Key::Down}, 3, 3},
                      NavCase{"DownAtLastStays", 9, {Key::Down}, 9, 0},
                      NavCase{"UpAtFirstStays", 0, {Key::Up}, 0, 0},
                      NavCase{"PageDownMovesAViewLessOne", 0, {Key::PageDown}, 3, 1},
                      NavCase{"PageUp", 9, {Key::PageUp}, 6, 1},
                      NavCase{"PageDownStopsAtLast", 8, {Key::PageDown}, 9, 1},
                      NavCase{"EndThenHome", 4, {Key::End, Key::Home}, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// With no items there is no first or last to take, so both kinds of move must leave the index at
// -1 and stay silent.
TEST(ListBox, NavigationInAnEmptyListSelectsNothing) {
    FormHarness h;
    auto& list = h.form.add<ListBox>("lb", Rect{0, 0, 6, 12});
    EventLog log;
    log.attach(list);
    h.form.setFocus(list);
    h.key(Key::Down);
    h.key(Key::End);
    EXPECT_EQ(list.selectedIndex(), -1);
    EXPECT_EQ(log.clicks, 0);
}

// The search starts after the selected item and wraps round. With b-items at 1, 2 and 4, the four
// b's give 1, 2, 4 and then 1 again; the a finds nothing after 1 and wraps to 0.
TEST(ListBox, LetterJumpsToTheNextItemStartingWithItIgnoringCase) {
    FormHarness h;
    auto& list = h.form.add<ListBox>("lb", Rect{0, 0, 8, 12});
    for (const char* s : {"Alpha", "beta", "Bravo", "Charlie", "bison"}) list.addItem(s);
    EventLog log;
    log.attach(list);
    h.form.setFocus(list);
    std::vector<int> seen;
    for (char32_t c : {U'b', U'B', U'b', U'b', U'a'}) {
        h.ch(c);
        seen.push_back(list.selectedIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 1, 0}));
    EXPECT_EQ(log.clicks, 5);
    EXPECT_TRUE(h.ch('z'));  // taken, nothing moves
    EXPECT_EQ(list.selectedIndex(), 0);
    EXPECT_EQ(log.clicks, 5);
}

// The search for t wraps all the way back to the selected item. The selection does not change, so
// there is no Click, unlike a mouse press on the selected item.
TEST(ListBox, ASingleMatchAlreadySelectedFiresNoClick) {
    FormHarness h;
    auto& list = h.form.add<ListBox>("lb", Rect{0, 0, 8, 12});
    list.addItem("one");
    list.addItem("two");
    list.setSelectedIndex(1);
    EventLog log;
    log.attach(list);
    h.form.setFocus(list);
    h.ch('t');
    EXPECT_EQ(list.selectedIndex(), 1);
    EXPECT_EQ(log.clicks, 0);
}

// Down gives the C and Space adds only a D, with no Click of its own. Enter passes the list by:
// the button counts one click and the list's order stays as it was.
TEST(ListBox, SpaceFiresDblClickAndEnterGoesToTheDefaultButton) {
    TenItems t;
    auto& ok = t.form.add<CommandButton>("ok", Rect{0, 20, 3, 10}, "&OK");
    t.form.defaultButton = &ok;
    int okClicks = 0;
    ok.events.click = [&] { ++okClicks; };
    t.key(Key::Down);
    t.ch(' ');
    EXPECT_EQ(t.log.order, "CD");
    EXPECT_EQ(t.list.selectedIndex(), 0);
    t.key(Key::Enter);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(t.log.order, "CD");
}

// A keyDown handler that returns true uses the key up before the list sees it. Up gets false and
// goes through, taking the last item because nothing was selected yet.
TEST(ListBox, KeyDownTakingAnArrowStopsTheMove) {
    TenItems t;
    t.list.events.keyDown = [](int code, int) { return code == keycode::Down; };
    t.key(Key::Down);
    EXPECT_EQ(t.list.selectedIndex(), -1);
    t.key(Key::Up);
    EXPECT_EQ(t.list.selectedIndex(), 9);
}

// Row 0 is the border, so row 2 is item 1. A double click counts as one only on the item already
// selected, and then fires D without another C; on another item it selects and fires C.
TEST(ListBox, PressSelectsAndClicksEvenTheSelectedItemDoubleClickFiresDblClick) {
    TenItems t;
    t.press(t.list, 2, 3);  // second row inside the border
    EXPECT_EQ(t.list.selectedIndex(), 1);
    t.press(t.list, 2, 3);
    t.press(t.list, 2, 3, /*doubleClick=*/true);
    EXPECT_EQ(t.log.order, "CCD");
    t.press(t.list, 3, 3, /*doubleClick=*/true);  // a different item: a plain press
    EXPECT_EQ(t.list.selectedIndex(), 2);
    EXPECT_EQ(t.log.order, "CCDC");
}

TEST(ListBox, PressOnTheBorderOrBelowTheItemsSelectsNothing) {
    FormHarness h;
    auto& list = h.form.add<ListBox>("lb", Rect{0, 0, 6, 12});
    list.addItem("only");
    EventLog log;
    log.attach(list);
    h.press(list, 0, 3);
    // The one item is on row 1, so row 3 is inside the border but below the items.
    h.press(list, 3, 3);
    EXPECT_EQ(list.selectedIndex(), -1);
    EXPECT_EQ(log.clicks, 0);
    // The list holds the focus although the test never sets it and neither press selected
    // anything.
    EXPECT_EQ(h.form.focused(), &list);
}

// Ten items in four rows allow a top index of at most 6, so the second notch stops there instead
// of at 9 and the third does nothing.
TEST(ListBox, WheelScrollsByThreeWithoutSelecting) {
    TenItems t;
    t.wheel(t.list, true);
    EXPECT_EQ(t.list.topIndex(), 3);
    t.wheel(t.list, true);
    t.wheel(t.list, true);
    EXPECT_EQ(t.list.topIndex(), 6);  // the last four fill the view
    t.wheel(t.list, false);
    EXPECT_EQ(t.list.topIndex(), 3);
    EXPECT_EQ(t.list.selectedIndex(), -1);
    EXPECT_EQ(t.log.clicks, 0);
    // A press counts from the scrolled top: the first row now shows item 3.
    t.press(t.list, 1, 3);
    EXPECT_EQ(t.list.selectedIndex(), 3);
}

// An index of -1 or one past the end appends. The selection belongs to the item, not the number:
// "c" goes from 2 to 3 when "top" is put in front, back to 2 when that is removed, and to none
// when "c" itself goes.
TEST(ListBox, AddAtIndexRemoveAndTheSelectionFollowsItsItem) {
    FormHarness h;
    auto& list = h.form.add<ListBox>("lb", Rect{0, 0, 6, 12});
    EventLog log;
    log.attach(list);
    list.addItem("b");
    list.addItem("c", -1);
    list.addItem("a", 0);
    list.addItem("z", 99);
    EXPECT_EQ(list.items(), (std::vector<std::string>{"a", "b", "c", "z"}));
    list.setSelectedIndex(2);  // "c"
    list.addItem("top", 0);
    EXPECT_EQ(list.item(list.selectedIndex()), "c");
    list.removeItem(0);
    EXPECT_EQ(list.item(list.selectedIndex()), "c");
    list.removeItem(2);
    EXPECT_EQ(list.selectedIndex(), -1);
    list.removeItem(7);  // out of range: nothing
    EXPECT_EQ(list.itemCount(), 3);
    list.setSelectedIndex(5);
    EXPECT_EQ(list.selectedIndex(), -1);
    // Reading out of range throws, while removing or selecting out of range is quietly accepted.
    EXPECT_THROW((void)list.item(3), std::out_of_range);
    list.clear();
    EXPECT_EQ(list.itemCount(), 0);
    // Changes made by code, including losing the selected item, fire no Click.
    EXPECT_EQ(log.clicks, 0);
}

TEST(ListBox, DrawsItemsInsideTheBorderAndMarksTheSelection) {
    TenItems t;
    t.key(Key::Down);
    t.draw();
    EXPECT_EQ(t.row(t.list, 1), "║item0     ▲");
    EXPECT_EQ(t.row(t.list, 4), "║item3     ▼");
    EXPECT_EQ(t.cell(t.list, 1, 1).bg, t.scheme[SchemeEntry::SelectionBackground]);
    // Column 10 is the last one inside the border, well past the text: the bar fills the whole
    // row.
    EXPECT_EQ(t.cell(t.list, 1, 10).bg, t.scheme[SchemeEntry::SelectionBackground]);
    EXPECT_EQ(t.cell(t.list, 1, 1).fg, t.scheme[SchemeEntry::SelectionText]);
    EXPECT_EQ(t.cell(t.list, 2, 1).bg, vga::LightGrey);
    EXPECT_EQ(t.cell(t.list, 2, 1).fg, vga::Black);
    EXPECT_EQ(t.cell(t.list, 0, 0).fg, t.scheme[SchemeEntry::FocusMark]);

    auto& other = t.form.add<ListBox>("other", Rect{8, 0, 6, 12});
    t.form.setFocus(other);
    // cell() reads the last drawing, so the form must be drawn again after the focus moves.
    // Without the focus the selection keeps its place but turns white on dark grey, and the double
    // border becomes a single one.
    t.draw();
    EXPECT_EQ(t.cell(t.list, 1, 1).bg, vga::DarkGrey);
    EXPECT_EQ(t.cell(t.list, 1, 1).fg, vga::White);
    EXPECT_EQ(t.row(t.list, 1, 0, 1), "│");
    EXPECT_EQ(t.row(other, 1), "║          ║");  // no marks for an empty list
}

// The view moves just far enough: item 9 on the last of four rows puts the top at 6, and item 7
// puts it at 4.
TEST(ListBox, SelectionIsScrolledIntoView) {
    TenItems t;
    t.key(Key::End);
    EXPECT_EQ(t.list.topIndex(), 6);
    EXPECT_EQ(t.row(t.list, 4, 1, 5), "item9");
    t.key(Key::Home);
    EXPECT_EQ(t.list.topIndex(), 0);
    t.list.setSelectedIndex(7);
    EXPECT_EQ(t.row(t.list, 1, 1, 5), "item4");
}

// Scrolled to the bottom, removing the last items scrolls back: no blank row
// under the items and the thumb at the end of the track.
TEST(ListBox, RemovingFromTheBottomKeepsTheRowsFilled) {
    TenItems t;
    t.key(Key::End);
    ASSERT_EQ(t.list.topIndex(), 6);
    t.list.removeItem(9);
    // Nine items in four rows allow a top of 5 at most, so the old 6 is pulled back at once,
    // before any drawing.
    EXPECT_EQ(t.list.topIndex(), 5);
    EXPECT_EQ(t.list.selectedIndex(), -1);
    t.draw();
    EXPECT_EQ(t.row(t.list, 1), "║item5     ▲");
    EXPECT_EQ(t.row(t.list, 3), "║item7     █");
    EXPECT_EQ(t.row(t.list, 4), "║item8     ▼");
    // Each removal at 0 shifts the rest down, so six of them take item0 to item5 and leave item6
    // to item8.
    for (int i = 0; i < 6; ++i) t.list.removeItem(0);
    EXPECT_EQ(t.list.topIndex(), 0);
    t.draw();
    EXPECT_EQ(t.row(t.list, 3), "║item8     ║");  // three items: no marks
    EXPECT_EQ(t.row(t.list, 4), "║          ║");
}

// The text colour is checked on an unselected row, and a press that would otherwise take item 0
// must leave the index at -1.
TEST(ListBox, DisabledListDrawsDisabledTextAndTakesNoInput) {
    TenItems t;
    t.list.setEnabled(false);
    t.draw();
    EXPECT_EQ(t.cell(t.list, 1, 1).fg, t.scheme[SchemeEntry::DisabledText]);
    t.press(t.list, 1, 3);
    EXPECT_EQ(t.list.selectedIndex(), -1);
}

}  // namespace
}  // namespace velkaro::ui
