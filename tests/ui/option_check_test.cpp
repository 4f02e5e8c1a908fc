// Check boxes and option buttons in a form: toggling and selecting by key,
// mouse and access letter; option groups by container; drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/check_box.hpp"
#include "ui/form_harness.hpp"
#include "ui/label.hpp"
#include "ui/option_button.hpp"

namespace velkaro::ui {
namespace {

using testing::EventLog;
using testing::FormHarness;

// A Rect reads row, column, height, width, so the three boxes are 12, 3 and 7 cells wide. The mark
// and the space after it take four cells: a width of 3 leaves only "[ ]", and a width of 7 leaves
// three caption letters.
TEST(CheckBox, DrawsBoxAndCaptionCutToItsWidth) {
    FormHarness h;
    auto& a = h.form.add<CheckBox>("a", Rect{0, 0, 1, 12}, "&Empty");
    auto& b = h.form.add<CheckBox>("b", Rect{1, 0, 1, 3}, "Check1");
    auto& c = h.form.add<CheckBox>("c", Rect{2, 0, 1, 7}, "Longer");
    a.setValue(1);
    EXPECT_EQ(h.row(a, 0), "[X] Empty   ");
    EXPECT_EQ(h.row(b, 0), "[ ]");
    EXPECT_EQ(h.row(c, 0), "[ ] Lon");
    // The ampersand is not drawn. It makes the letter after it the access letter, so cell 4, the
    // 'E', has the access key colour and cell 5, the 'm', has the ordinary text colour.
    EXPECT_EQ(h.cell(a, 0, 4).fg, h.scheme[SchemeEntry::AccessKey]);
    EXPECT_EQ(h.cell(a, 0, 5).fg, vga::Black);
    EXPECT_EQ(h.cell(a, 0, 5).bg, vga::LightGrey);
}

TEST(CheckBox, SpaceMouseAndAccessLetterToggleAndClick) {
    FormHarness h;
    auto& box = h.form.add<CheckBox>("ch", Rect{0, 0, 1, 12}, "&Lasers");
    auto& other = h.form.add<CheckBox>("o", Rect{2, 0, 1, 12}, "Other");
    std::vector<int> valuesAtClick;
    // The handler reads value() itself, so the recorded numbers also show that the value has
    // already changed when click fires.
    box.events.click = [&] { valuesAtClick.push_back(box.value()); };
    h.form.setFocus(box);
    h.ch(' ');
    h.ch(' ');
    h.press(box, 0, 5);
    // The focus is moved away first, so that Alt+L has to bring it back as well as toggle the box.
    h.form.setFocus(other);
    h.ch('l', shift::Alt);
    EXPECT_EQ(h.form.focused(), &box);
    EXPECT_EQ(valuesAtClick, (std::vector<int>{1, 0, 1, 0}));
    // Enter is not a toggle key here. The check box leaves it untaken and key() returns false.
    EXPECT_FALSE(h.key(Key::Enter));
}

TEST(CheckBox, SetValueFiresNothing) {
    FormHarness h;
    auto& box = h.form.add<CheckBox>("ch", Rect{0, 0, 1, 3}, "");
    EventLog log;
    log.attach(box);
    box.setValue(1);
    EXPECT_EQ(box.value(), 1);
    // Only 0 and 1 ever show as values: after 7 the box still reads 1.
    box.setValue(7);
    EXPECT_EQ(box.value(), 1);
    box.setValue(0);
    EXPECT_EQ(box.value(), 0);
    EXPECT_EQ(log.clicks, 0);
}

TEST(CheckBox, FocusIsMarked) {
    FormHarness h;
    auto& box = h.form.add<CheckBox>("ch", Rect{0, 0, 1, 3}, "");
    h.form.setFocus(box);
    h.draw();
    // The caret stands at column 1, between the brackets, where the X would be drawn.
    EXPECT_EQ(h.caretIn(box), (Point{0, 1}));
    EXPECT_EQ(h.cell(box, 0, 0).fg, h.scheme[SchemeEntry::FocusMark]);
}

// Two frames of two buttons each, as in a Yes/No dialog.
struct TwoGroups : FormHarness {
    // The references are initialised in the order they are declared, so each frame must come
    // before the buttons added to it. The form itself is a member of the base class and already
    // exists by then. The buttons of both frames use the same rectangles although the frames start
    // at rows 0 and 3, because a child's position counts from its container.
    Frame& killed = form.add<Frame>("Frame1", Rect{0, 0, 3, 27}, "Killed");
    OptionButton& killedYes = form.addTo<OptionButton>(killed, "obKilledYes", Rect{0, 2, 1, 8}, "&Yes");
    OptionButton& killedNo = form.addTo<OptionButton>(killed, "obKilledNo", Rect{0, 14, 1, 7}, "&No");
    Frame& captured = form.add<Frame>("Frame2", Rect{3, 0, 3, 27}, "Captured");
    OptionButton& capturedYes = form.addTo<OptionButton>(captured, "obCapturedYes", Rect{0, 2, 1, 8}, "Yes");
    OptionButton& capturedNo = form.addTo<OptionButton>(captured, "obCapturedNo", Rect{0, 14, 1, 7}, "No");

    // Gives one digit per button in the order killedYes, killedNo, capturedYes, capturedNo. "1001"
    // means Yes in the first frame and No in the second.
    std::string states() const {
        std::string s;
        for (const OptionButton* o : {&killedYes, &killedNo, &capturedYes, &capturedNo})
            s += o->selected() ? '1' : '0';
        return s;
    }
};

// Each step changes one frame's pair of digits and must leave the other pair as it was, whether
// the selection comes from the space bar, the mouse or an access letter.
TEST(OptionButton, SelectingClearsOnlyItsOwnGroup) {
    TwoGroups g;
    g.killedNo.setSelected(true);
    g.capturedNo.setSelected(true);
    EXPECT_EQ(g.states(), "0101");
    g.form.setFocus(g.killedYes);
    g.ch(' ');
    EXPECT_EQ(g.states(), "1001");
    g.press(g.capturedYes, 0, 1);
    EXPECT_EQ(g.states(), "1010");
    EXPECT_EQ(g.form.focused(), &g.capturedYes);
    // The captions in the second frame have no ampersand, so the letter N can mean only killedNo,
    // even while the focus is in the other frame.
    g.ch('n', shift::Alt);  // access letter of killedNo
    EXPECT_EQ(g.states(), "0110");
    EXPECT_EQ(g.form.focused(), &g.killedNo);
}

TEST(OptionButton, ClearingOneLeavesTheOthersAlone) {
    TwoGroups g;
    g.killedYes.setSelected(true);
    g.capturedYes.setSelected(true);
    // Clearing the selected button selects no substitute: a group may be left with nothing
    // selected, hence "00" for the first frame.
    g.killedYes.setSelected(false);
    EXPECT_EQ(g.states(), "0010");
}

TEST(OptionButton, ArrowsMoveWithinTheGroupAndWrap) {
    struct Case {
        Key key;
        const char* focused;
        const char* states;
    };
    TwoGroups g;
    std::string clicks;
    for (OptionButton* o : {&g.killedYes, &g.killedNo, &g.capturedYes, &g.capturedNo})
        o->events.click = [&clicks, o] { clicks += o->name() + " "; };
    g.form.setFocus(g.killedYes);
    const std::vector<Case> steps = {
        {Key::Down, "obKilledNo", "0100"},
        {Key::Down, "obKilledYes", "1000"},  // wraps, stays in its frame
        {Key::Up, "obKilledNo", "0100"},
        {Key::Right, "obKilledYes", "1000"},
        {Key::Left, "obKilledNo", "0100"},
    };
    for (const Case& s : steps) {
        EXPECT_TRUE(g.key(s.key));
        EXPECT_EQ(g.form.focused()->name(), s.focused);
        EXPECT_EQ(g.states(), s.states);
    }
    // Each arrow gives exactly one click, from the button that is arrived at. Neither the button
    // being left nor the first setFocus adds a name.
    EXPECT_EQ(clicks, "obKilledNo obKilledYes obKilledNo obKilledYes obKilledNo ");
}

TEST(OptionButton, ArrowsSkipDisabledButtons) {
    // Buttons added straight to the form make up a group too, so no frame is needed here.
    FormHarness h;
    auto& a = h.form.add<OptionButton>("a", Rect{0, 0, 1, 10}, "A");
    auto& b = h.form.add<OptionButton>("b", Rect{1, 0, 1, 10}, "B");
    auto& c = h.form.add<OptionButton>("c", Rect{2, 0, 1, 10}, "C");
    b.setEnabled(false);
    h.form.setFocus(a);
    h.key(Key::Down);
    EXPECT_EQ(h.form.focused(), &c);
    EXPECT_TRUE(c.selected());
    EXPECT_FALSE(b.selected());
}

TEST(OptionButton, KeyDownSeesEnterFirst) {
    TwoGroups g;
    int saves = 0;
    // Returning true takes the key, and returning false passes it on. Enter is counted and goes no
    // further, while Down still reaches the button and moves the selection to killedNo.
    g.killedYes.events.keyDown = [&](int code, int) {
        if (code != keycode::Enter) return false;
        ++saves;
        return true;
    };
    g.form.setFocus(g.killedYes);
    g.key(Key::Enter);
    g.key(Key::Down);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(g.killedNo.selected());
}

TEST(OptionButton, SetSelectedFiresNothing) {
    TwoGroups g;
    EventLog log;
    log.attach(g.killedYes);
    g.killedYes.setSelected(true);
    g.killedYes.setSelected(false);
    EXPECT_EQ(log.clicks, 0);
}

TEST(OptionButton, DrawsTheMarkAndCaption) {
    TwoGroups g;
    g.killedYes.setSelected(true);
    EXPECT_EQ(g.row(g.killedYes, 0), "(•) Yes ");
    EXPECT_EQ(g.row(g.killedNo, 0), "( ) No ");
    EXPECT_EQ(g.cell(g.killedNo, 0, 4).fg, g.scheme[SchemeEntry::AccessKey]);
    // Only the frame is disabled, yet the button inside it must be drawn in the disabled colour.
    g.killed.setEnabled(false);
    g.draw();
    EXPECT_EQ(g.cell(g.killedYes, 0, 1).fg, g.scheme[SchemeEntry::DisabledText]);
}

}  // namespace
}  // namespace velkaro::ui
