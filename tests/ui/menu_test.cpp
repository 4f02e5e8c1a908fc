// Menus through the desktop: F10, Alt+letter, arrows over disabled items,
// cascades, access letters, mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/desktop.hpp"
#include "ui/headless_backend.hpp"

namespace velkaro::ui {
namespace {

// Runs the menus through the whole desktop instead of calling them directly. A test first queues
// keys, clicks and checks in the backend, then run() plays them in that order through the desktop;
// a check queued with then() sees the state between its neighbours. Each menu command adds its
// name to ran, which is how a test knows what was chosen. The bar mixes the cases that matter: a
// drop-down with a separator, a disabled item and a cascade, a disabled menu, and a command on the
// bar itself.
struct MenuFixture : ::testing::Test {
    // Declared before desktop, which is built on it.
    HeadlessBackend backend;
    Desktop desktop{backend};
    Form* main = nullptr;
    std::vector<std::string> ran;

    void SetUp() override {
        main = &desktop.addForm(std::make_unique<Form>("Main", "Main", Rect{2, 9, 21, 64}));
        auto& bar = main->setMenuBar(std::make_unique<MenuBar>());
        // The name is captured by value because the parameter is gone by the time the command
        // runs.
        auto cmd = [this](std::string n) { return [this, n] { ran.push_back(n); }; };
        auto& file = bar.add("File", "&File");
        file.add("Open", "&Open...", cmd("Open"));
        file.separator("s1");
        file.add("Save", "&Save...", cmd("Save")).enabled = false;
        auto& transfer = file.add("Transfer", "&Transfer");
        transfer.add("ToUser", "&Standard to User", cmd("ToUser"));
        transfer.add("ToStd", "&User to Standard", cmd("ToStd"));
        file.add("Exit", "E&xit", cmd("Exit"));
        auto& weapons = bar.add("Weapons", "&Weapons");
        weapons.add("Choose", "&Choose", cmd("Choose"));
        // Only the top menu is disabled; its item stays enabled, so the tests show that the menu
        // cannot be entered at all.
        weapons.enabled = false;
        auto& options = bar.add("Options", "&Options");
        options.add("Laser", "&Laser", cmd("Laser"));
        bar.add("About", "&About", cmd("About"));
        desktop.setMainForm(*main);
        desktop.show(*main);
    }

    void run() { desktop.run(); }
};

// Opening File highlights its first item, so Enter needs no arrow key before it.
TEST_F(MenuFixture, F10OpensFileAndEnterRunsTheHighlightedItem) {
    backend.key(Key::F10).key(Key::Enter);
    run();
    EXPECT_EQ(ran, std::vector<std::string>{"Open"});
    EXPECT_FALSE(desktop.menus().isOpen());
}

// If the separator and Save took a step each, two Downs would stop on Save instead of Exit.
TEST_F(MenuFixture, DownSkipsSeparatorsAndDisabledItems) {
    // Open -> (separator, disabled Save) -> Transfer -> Exit
    backend.key(Key::F10).key(Key::Down).key(Key::Down).key(Key::Enter);
    run();
    EXPECT_EQ(ran, std::vector<std::string>{"Exit"});
}

TEST_F(MenuFixture, UpWrapsToTheLastItem) {
    backend.key(Key::F10).key(Key::Up).key(Key::Enter);
    run();
    EXPECT_EQ(ran, std::vector<std::string>{"Exit"});
}

// Both ways into the cascade highlight its first item, so one Down reaches "User to Standard".
// Left goes back to File with Transfer still highlighted, which is why the next Down lands on
// Exit.
TEST_F(MenuFixture, CascadeOpensWithRightOrEnterAndLeftClosesIt) {
    backend.key(Key::F10).key(Key::Down).key(Key::Right).key(Key::Down).key(Key::Enter);
    backend.key(Key::F10).key(Key::Down).key(Key::Enter).key(Key::Left).key(Key::Down).key(Key::Enter);
    run();
    EXPECT_EQ(ran, (std::vector<std::string>{"ToStd", "Exit"}));
}

// An empty expected list means the keys must run nothing.
struct LetterCase {
    std::vector<InputEvent> keys;
    std::vector<std::string> expected;
};

// A letter is looked up in the innermost open menu: t opens the cascade from File, and u is then
// found inside it.
TEST_F(MenuFixture, AccessLettersInEitherCaseAndAltLetters) {
    const std::vector<LetterCase> cases = {
        {{InputEvent::ofChar('f', shift::Alt), InputEvent::ofChar('x')}, {"Exit"}},
        {{InputEvent::ofChar('f', shift::Alt), InputEvent::ofChar('X')}, {"Exit"}},
        {{InputEvent::ofChar('f', shift::Alt), InputEvent::ofChar('t'), InputEvent::ofChar('u')}, {"ToStd"}},
        // A disabled item's letter does nothing; the menu stays open until Esc.
        {{InputEvent::ofChar('f', shift::Alt), InputEvent::ofChar('s'), InputEvent::ofKey(Key::Escape)}, {}},
        // Alt+A runs the command on the bar itself.
        {{InputEvent::ofChar('a', shift::Alt)}, {"About"}},
        // A disabled top-level menu cannot be opened.
        {{InputEvent::ofChar('w', shift::Alt), InputEvent::ofChar('c')}, {}},
        {{InputEvent::ofChar('o', shift::Alt), InputEvent::ofChar('l')}, {"Laser"}},
    };
    for (const auto& c : cases) {
        ran.clear();
        for (const auto& e : c.keys) backend.event(e);
        run();
        // The remainder keeps the index in range: a case of one key names that key twice.
        EXPECT_EQ(ran, c.expected) << "case starting " << char(c.keys[0].key.ch)
                                   << " then " << char(c.keys[1 % c.keys.size()].key.ch);
        // The cases share one desktop, so a menu left open by one would take the next one's keys.
        desktop.menus().close();
    }
}

// Top indexes count disabled menus too: Weapons is 1, so Right goes from 0 to 2. About is 3 and
// counts as open though it has no drop-down.
TEST_F(MenuFixture, RightAndLeftSkipDisabledTopMenus) {
    backend.key(Key::F10).key(Key::Right);
    backend.then([this](const CellGrid&) { EXPECT_EQ(desktop.menus().openTopIndex(), 2); });
    backend.key(Key::Left);
    backend.then([this](const CellGrid&) { EXPECT_EQ(desktop.menus().openTopIndex(), 0); });
    backend.key(Key::Left);  // wraps to About, a command on the bar
    backend.then([this](const CellGrid&) { EXPECT_EQ(desktop.menus().openTopIndex(), 3); });
    backend.key(Key::Enter);
    run();
    EXPECT_EQ(ran, std::vector<std::string>{"About"});
}

// Depth counts the drop-down as 1 and the cascade as 2, and each Esc takes off one.
TEST_F(MenuFixture, EscClosesOneLevel) {
    backend.key(Key::F10).key(Key::Down).key(Key::Right);
    backend.then([this](const CellGrid&) { EXPECT_EQ(desktop.menus().depth(), 2); });
    backend.key(Key::Escape);
    backend.then([this](const CellGrid&) { EXPECT_EQ(desktop.menus().depth(), 1); });
    backend.key(Key::Escape);
    run();
    EXPECT_FALSE(desktop.menus().isOpen());
    EXPECT_TRUE(ran.empty());
}

// The two colours are set apart so that a disabled caption can be told from an enabled one. Save
// is on row 7 because Open is on 5 and the separator takes 6.
TEST_F(MenuFixture, DropDownDrawsCaptionsAndDisabledColour) {
    desktop.scheme.set(SchemeEntry::DisabledText, vga::Black);
    desktop.scheme.set(SchemeEntry::MenuText, vga::White);
    backend.key(Key::F10);
    backend.then([](const CellGrid& g) {
        // The bar is on the row below the title; the drop-down below it.
        EXPECT_NE(g.rowText(3).find("File  Weapons  Options  About"), std::string::npos);
        EXPECT_NE(g.rowText(5).find("Open..."), std::string::npos);
        const int col = g.find(7, "Save...");
        ASSERT_GE(col, 0);
        EXPECT_EQ(g.at(7, 12).ch, U'S');
        EXPECT_EQ(g.at(7, 12).fg, vga::Black);   // disabled
        EXPECT_EQ(g.at(5, 12).ch, U'O');
    });
    run();
}

TEST_F(MenuFixture, MouseOpensTheBarItemAndChoosesAnItem) {
    // Bar row is 3; "File" starts at column 11.
    backend.click(3, 11);
    // Queued between the clicks, to show that the first alone leaves the menu open.
    backend.then([this](const CellGrid&) { EXPECT_TRUE(desktop.menus().isOpen()); });
    backend.click(5, 13);  // "Open..."
    run();
    EXPECT_EQ(ran, std::vector<std::string>{"Open"});
}

// Row 20, column 60 is inside the form but clear of the menu, so the click closes it without
// running a command.
TEST_F(MenuFixture, ClickOutsideClosesTheMenu) {
    backend.click(3, 11).click(20, 60);
    run();
    EXPECT_FALSE(desktop.menus().isOpen());
    EXPECT_TRUE(ran.empty());
}

}  // namespace
}  // namespace velkaro::ui
