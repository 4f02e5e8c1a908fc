// Selecting in the main window's field boxes: focus puts the caret at the
// end with nothing selected, a selection is replaced by typing, and the
// number boxes step with the arrows whatever was selected.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/app_harness.hpp"

namespace velkaro::mainwin {
namespace {

using testsupport::AppHarness;
using ui::Key;
namespace shift = ui::shift;

struct FieldSelection : ::testing::Test {
    AppHarness h;
    void SetUp() override {
        h.makeOverlay("XW.OVL", "1.2");
        h.open("xw.ovl");
        ASSERT_TRUE(h.a().state.fileLoaded());
    }
    void check(std::function<void()> f) {
        h.backend.then([f](const ui::CellGrid&) { f(); });
    }
};

TEST_F(FieldSelection, FocusSelectsNothingAndTypingReplacesASelection) {
    ui::TextBox& hull = *h.a().ship.tbHull;
    // List, short name, long name, cockpit file, power, hull.
    for (int i = 0; i < 5; ++i) h.backend.key(Key::Tab);
    check([&] {
        ASSERT_EQ(h.a().ship.form->focused(), &hull);
        EXPECT_EQ(hull.caret(), static_cast<int>(hull.text().size()));
        EXPECT_EQ(hull.selectionLength(), 0);
    });
    h.backend.ctrl('a').type("1600");
    check([&] { EXPECT_EQ(hull.text(), "1600"); });
    h.backend.key(Key::Left, shift::Shift).key(Key::Left, shift::Shift).type("25");
    check([&] { EXPECT_EQ(hull.text(), "1625"); });
    h.backend.key(Key::Left).ctrl('u');
    check([&] { EXPECT_EQ(hull.text(), "5"); });
    h.run();
}

TEST_F(FieldSelection, ArrowsStepANumberBoxAsBeforeWithOrWithoutASelection) {
    ui::TextBox& hull = *h.a().ship.tbHull;
    for (int i = 0; i < 5; ++i) h.backend.key(Key::Tab);
    h.backend.ctrl('a').type("1600");
    h.backend.ctrl('a').key(Key::Up);
    check([&] {
        EXPECT_EQ(hull.text(), "1601");
        EXPECT_EQ(hull.selectionLength(), 0);
    });
    h.backend.key(Key::Home, shift::Shift).key(Key::Up, shift::Shift);
    check([&] { EXPECT_EQ(hull.text(), "1611"); });
    h.backend.key(Key::Down, shift::Ctrl).key(Key::Down, shift::Shift | shift::Ctrl);
    check([&] { EXPECT_EQ(hull.text(), "511"); });
    // Typing after a step goes after the stepped text: nothing was left selected.
    h.backend.type("0");
    check([&] { EXPECT_EQ(hull.text(), "5110"); });
    h.run();
}

}  // namespace
}  // namespace velkaro::mainwin
