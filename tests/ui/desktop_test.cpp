// Forms on the desktop: focus order, default and cancel buttons, access keys,
// the active form, message boxes, hiding everything for a picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/command_button.hpp"
#include "ui/desktop.hpp"
#include "ui/headless_backend.hpp"
#include "ui/label.hpp"

namespace velkaro::ui {
namespace {

// Each test queues input on the headless backend and then lets desktop.run() or messageBox()
// consume it. The button handlers write to log, so one vector comparison checks both which events
// fired and in what order.
struct FormFixture : ::testing::Test {
    // Declared before desktop because desktop is constructed from it; members are built in
    // declaration order and destroyed in reverse, so the backend outlives the desktop.
    HeadlessBackend backend;
    Desktop desktop{backend};
    std::vector<std::string> log;

    Form& makeForm(const std::string& name, Rect r) {
        return desktop.addForm(std::make_unique<Form>(name, name + " caption", r));
    }
    // A click logs the bare name and gaining focus logs "focus " plus the name, which keeps the
    // two apart in one log. The handlers copy name because they run long after this function has
    // returned.
    CommandButton& button(Form& f, const std::string& name, Rect r, const std::string& caption,
                          int tab) {
        auto& b = f.add<CommandButton>(name, r, caption);
        b.tabIndex = tab;
        b.events.click = [this, name] { log.push_back(name); };
        b.events.gotFocus = [this, name] { log.push_back("focus " + name); };
        return b;
    }
};

// By tab index the order is a (0), h (1), c (2), b (3). Showing the form focuses a, the three Tabs
// go to c, b and round to a again, and BackTab wraps backwards to b.
TEST_F(FormFixture, TabFollowsTabIndexNotCreationOrder) {
    Form& f = makeForm("F", {2, 2, 12, 40});
    button(f, "c", {0, 0, 3, 10}, "&Cc", 2);
    button(f, "a", {3, 0, 3, 10}, "&Aa", 0);
    auto& hidden = button(f, "h", {6, 0, 3, 10}, "&Hh", 1);
    hidden.setVisible(false);  // skipped
    button(f, "b", {9, 0, 3, 10}, "&Bb", 3);
    desktop.show(f);
    backend.key(Key::Tab).key(Key::Tab).key(Key::Tab).key(Key::BackTab);
    desktop.run();
    EXPECT_EQ(log, (std::vector<std::string>{"focus a", "focus c", "focus b", "focus a", "focus b"}));
}

TEST_F(FormFixture, EnterPressesFocusedButtonElseDefaultAndEscTheCancelButton) {
    Form& f = makeForm("F", {2, 2, 12, 40});
    auto& ok = button(f, "ok", {0, 0, 3, 10}, "&OK", 1);
    auto& cancel = button(f, "cancel", {3, 0, 3, 10}, "&Cancel", 2);
    auto& other = button(f, "other", {6, 0, 3, 10}, "Ot&her", 0);
    f.defaultButton = &ok;
    f.cancelButton = &cancel;
    desktop.show(f);
    // Drops the "focus other" entry that showing the form has just logged.
    log.clear();
    // Focus is on "other": Enter presses it, Esc the cancel button.
    backend.key(Key::Enter).key(Key::Escape).key(Key::Char);
    desktop.run();
    EXPECT_EQ(log, (std::vector<std::string>{"other", "cancel"}));
    // A disabled default button is not pressed.
    log.clear();
    other.setEnabled(false);
    ok.setEnabled(false);
    // Moves the focus off the disabled "other". The next in tab order, ok, is disabled too, so the
    // focus lands on cancel; the clear that follows removes that focus entry so that only the
    // press is compared.
    f.ensureFocus();
    log.clear();
    backend.key(Key::Enter);
    desktop.run();
    EXPECT_EQ(log, (std::vector<std::string>{"cancel"}));  // Enter on the focused Cancel
}

TEST_F(FormFixture, KeyDownHandlerTakesKeysBeforeTheDefaultButton) {
    Form& f = makeForm("F", {2, 2, 12, 40});
    auto& ok = button(f, "ok", {0, 0, 3, 10}, "&OK", 1);
    auto& target = button(f, "target", {3, 0, 3, 10}, "&Target", 0);
    f.defaultButton = &ok;
    std::vector<std::pair<int, int>> keys;
    // Returning true takes the key, false passes it on. Each key is recorded before that decision,
    // so keys the handler declines show up as well.
    target.events.keyDown = [&](int code, int shiftState) {
        keys.emplace_back(code, shiftState);
        return code == 38;  // takes Up only
    };
    desktop.show(f);
    log.clear();
    backend.key(Key::Up, shift::Shift).key(Key::Down, shift::Ctrl | shift::Shift)
        .key(Key::Up, shift::Alt | shift::Ctrl).key(Key::Escape);
    desktop.run();
    // The second number adds up the shift keys: 1 for Shift, 2 for Ctrl, 4 for Alt. So Ctrl+Shift
    // gives 3 and Alt+Ctrl gives 6.
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{38, 1}, {40, 3}, {38, 6}, {27, 0}}));
}

TEST_F(FormFixture, AltLetterPressesTheControlWithThatAccessKey) {
    Form& f = makeForm("F", {2, 2, 12, 40});
    button(f, "ok", {0, 0, 3, 10}, "&OK", 0);
    button(f, "cancel", {3, 0, 3, 10}, "&Cancel", 1);
    desktop.show(f);
    log.clear();
    // Letter case does not matter: 'c' finds "&Cancel" and 'O' finds "&OK". The control takes the
    // focus first and is pressed second, hence two log entries per key.
    backend.alt('c').alt('O');
    desktop.run();
    EXPECT_EQ(log, (std::vector<std::string>{"focus cancel", "cancel", "focus ok", "ok"}));
}

TEST_F(FormFixture, ActiveFormIsTheLastShownOrClickedAndF6Cycles) {
    Form& a = makeForm("A", {1, 0, 8, 30});
    Form& b = makeForm("B", {1, 40, 8, 30});
    button(a, "a1", {0, 0, 3, 10}, "&A1", 0);
    button(b, "b1", {0, 0, 3, 10}, "&B1", 0);
    desktop.show(a);
    desktop.show(b);
    EXPECT_EQ(desktop.activeForm(), &b);
    backend.click(3, 5);  // inside A
    // The callback takes its turn in the input queue, so it runs after the click and before F6.
    // Checking only after run() would miss that A had been active.
    backend.then([&](const CellGrid&) { EXPECT_EQ(desktop.activeForm(), &a); });
    backend.key(Key::F6);
    desktop.run();
    EXPECT_EQ(desktop.activeForm(), &b);
    // As "a1" is still the last entry, returning to B with F6 logs no new focus event for b1.
    EXPECT_EQ(log.back(), "a1");  // the click also pressed the button under it
}

// The order of shown forms goes a, b after the first two shows, b alone after the hide, then b, a,
// and a, b once b is shown again. Hiding and showing everything must bring back that last order.
TEST_F(FormFixture, HideKeepsFocusAndHideAllRestoresOrder) {
    Form& a = makeForm("A", {1, 0, 8, 30});
    Form& b = makeForm("B", {1, 40, 8, 30});
    button(a, "a1", {0, 0, 3, 10}, "&A1", 0);
    auto& a2 = button(a, "a2", {3, 0, 3, 10}, "&A2", 1);
    desktop.show(a);
    a.setFocus(a2);
    desktop.show(b);
    desktop.hide(a);
    desktop.show(a);
    EXPECT_EQ(a.focused(), &a2);
    desktop.show(b);
    desktop.hideAllForms();
    EXPECT_TRUE(desktop.shownForms().empty());
    desktop.showAllForms();
    EXPECT_EQ(desktop.shownForms(), (std::vector<Form*>{&a, &b}));
}

TEST_F(FormFixture, LoadRunsOnceBeforeFirstShowOrFirstGet) {
    Form& f = makeForm("F", {2, 2, 12, 40});
    f.add<Label>("l", Rect{0, 0, 1, 10}, "x");
    int loads = 0;
    // Set before the first get(), which can already trigger the load. The total of 1 covers the
    // get, both shows and the hide between them.
    f.onLoad = [&] { ++loads; };
    f.get<Label>("l").setCaption("y");
    desktop.show(f);
    desktop.hide(f);
    desktop.show(f);
    EXPECT_EQ(loads, 1);
}

// The input is held as whole events rather than keys, so a case can also end in Quit or supply no
// input at all.
struct BoxCase {
    int kind;
    std::vector<InputEvent> keys;
    int expected;
};

TEST_F(FormFixture, MessageBoxResults) {
    const int yesNo = msgbox::YesNo | msgbox::DefaultButton2;
    const int exitKind = yesNo | msgbox::Information;
    // With DefaultButton2 the focus starts on No, so Left reaches Yes and Tab wraps round to it.
    // Letters match in either case, and adding Information leaves the results as they are.
    const std::vector<BoxCase> cases = {
        {msgbox::OkOnly, {InputEvent::ofKey(Key::Enter)}, msgbox::Ok},
        {msgbox::OkOnly, {InputEvent::ofKey(Key::Escape)}, msgbox::Ok},
        {yesNo, {InputEvent::ofKey(Key::Enter)}, msgbox::No},  // No is the default
        {exitKind, {InputEvent::ofKey(Key::Enter)}, msgbox::No},
        {exitKind, {InputEvent::ofKey(Key::Left), InputEvent::ofKey(Key::Enter)}, msgbox::Yes},
        {exitKind, {InputEvent::ofKey(Key::Tab), InputEvent::ofChar(' ')}, msgbox::Yes},
        {exitKind, {InputEvent::ofChar('y')}, msgbox::Yes},
        {exitKind, {InputEvent::ofChar('N')}, msgbox::No},
        {exitKind, {InputEvent::ofKey(Key::Escape)}, msgbox::No},
        {exitKind, {}, msgbox::No},  // input ends: the default, never consent
        {exitKind, {InputEvent::of(EventType::Quit)}, msgbox::No},
    };
    // The Quit case comes last, so no other box is opened after quitting was requested, and the
    // check after the loop sees the request still standing.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (const auto& k : cases[i].keys) backend.event(k);
        EXPECT_EQ(desktop.messageBox("text", cases[i].kind, "title"), cases[i].expected)
            << "case " << i;
    }
    EXPECT_TRUE(desktop.quitRequested());
}

TEST_F(FormFixture, MessageBoxSplitsLinesAtCarriageReturnAndShowsTitle) {
    // Queued ahead of Enter, so it sees the box while it is on screen. The searches include the
    // leading spaces, which shows that they survive the split at the carriage return.
    backend.then([](const CellGrid& g) {
        EXPECT_TRUE(g.contains("About..."));
        int first = -1, second = -1;
        for (int r = 0; r < g.rows(); ++r) {
            if (g.rowText(r).find("   Velkaro  ") != std::string::npos) first = r;
            if (g.rowText(r).find("         v 3.0") != std::string::npos) second = r;
        }
        EXPECT_GE(first, 0);
        EXPECT_EQ(second, first + 1);
        EXPECT_TRUE(g.contains("[  OK  ]"));
    });
    backend.key(Key::Enter);
    EXPECT_EQ(desktop.messageBox("   Velkaro  \r         v 3.0", msgbox::OkOnly, "About..."),
              msgbox::Ok);
}

TEST_F(FormFixture, MessageBoxTakesMouseClicksOnItsButtons) {
    // This view is never shown; it only supplies the bounds of the box opened below, so text, kind
    // and title must be the same in both places.
    MessageBoxView view("Are you sure?", msgbox::YesNo | msgbox::DefaultButton2, "t");
    backend.then([&](const CellGrid& g) {
        const Rect b = view.bounds();
        const int row = b.bottom() - 2;
        const int col = g.find(row, "[ Yes  ]");
        // On failure this leaves the callback, so no click is sent to a column derived from -1.
        ASSERT_GE(col, 0);
        // The click can only be queued from here, because the button's column is known once the
        // box is drawn. Two cells past the bracket is the Y of "[ Yes  ]".
        backend.click(row, col + 2);
    });
    EXPECT_EQ(desktop.messageBox("Are you sure?", msgbox::YesNo | msgbox::DefaultButton2, "t"),
              msgbox::Yes);
}

}  // namespace
}  // namespace velkaro::ui
