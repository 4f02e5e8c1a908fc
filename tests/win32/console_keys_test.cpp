/*
 * Feeds raw Windows console records to the key and mouse decoders and compares what comes out with
 * the program's own input events. The key test is a table in which each row gets a fresh decoder,
 * so nothing carries over from one row to the next. The mouse test is one sequence through a
 * single decoder, and each step depends on the buttons left by the step before it, so its calls
 * can't be reordered.
 */
#include "ui/wincon/console_keys.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace velkaro::ui::wincon {
namespace {

using namespace keystate;

struct KeyCase {
    const char* name;
    std::vector<ConsoleKey> keys;  // the events of one key, in order
    // Empty when the keys must produce no event, as for a modifier pressed alone or an ordinary
    // key going up.
    std::optional<KeyEvent> expected;
};

TEST(ConsoleKeys, EachKeyAsTheTerminalBuildReportsIt) {
    const KeyCase cases[] = {
        {"a", {{true, 65, u'a', 0}}, KeyEvent{Key::Char, U'a', shift::None}},
        {"Shift+a is A alone", {{true, 65, u'A', Shift}}, KeyEvent{Key::Char, U'A', shift::None}},
        {"Alt+f", {{true, 70, u'f', LeftAlt}}, KeyEvent{Key::Char, U'f', shift::Alt}},
        {"Alt+f without a character", {{true, 70, 0, LeftAlt}},
         KeyEvent{Key::Char, U'f', shift::Alt}},
        {"Alt alone", {{true, 18, 0, LeftAlt}}, std::nullopt},
        {"Shift alone", {{true, 16, 0, Shift}}, std::nullopt},
        {"F5", {{true, 116, 0, 0}}, KeyEvent{Key::F5, 0, shift::None}},
        {"F1", {{true, 112, 0, 0}}, KeyEvent{Key::F1, 0, shift::None}},
        {"F10", {{true, 121, 0, 0}}, KeyEvent{Key::F10, 0, shift::None}},
        {"Shift+F5", {{true, 116, 0, Shift}}, KeyEvent{Key::F5, 0, shift::Shift}},
        {"Ctrl+Y", {{true, 89, 0x19, LeftCtrl}}, KeyEvent{Key::Char, U'y', shift::Ctrl}},
        {"Ctrl+Q right", {{true, 81, 0x11, RightCtrl}}, KeyEvent{Key::Char, U'q', shift::Ctrl}},
        {"Ctrl+Space", {{true, 32, u' ', LeftCtrl}}, KeyEvent{Key::Char, U' ', shift::Ctrl}},
        {"Alt+Backspace", {{true, 8, 8, LeftAlt}}, KeyEvent{Key::Backspace, 0, shift::Alt}},
        {"Ctrl+Backspace", {{true, 8, 0x7F, LeftCtrl}}, KeyEvent{Key::Backspace, 0, shift::None}},
        {"Shift+Up", {{true, 38, 0, Shift}}, KeyEvent{Key::Up, 0, shift::Shift}},
        {"Ctrl+Down", {{true, 40, 0, RightCtrl}}, KeyEvent{Key::Down, 0, shift::Ctrl}},
        {"Shift+Tab", {{true, 9, 9, Shift}}, KeyEvent{Key::BackTab, 0, shift::None}},
        {"Tab", {{true, 9, 9, 0}}, KeyEvent{Key::Tab, 0, shift::None}},
        {"Enter", {{true, 13, 13, 0}}, KeyEvent{Key::Enter, 0, shift::None}},
        {"Escape", {{true, 27, 27, 0}}, KeyEvent{Key::Escape, 0, shift::None}},
        {"Delete", {{true, 46, 0, 0}}, KeyEvent{Key::Delete, 0, shift::None}},
        {"PageDown", {{true, 34, 0, 0}}, KeyEvent{Key::PageDown, 0, shift::None}},
        {"AltGr+Q on a German keyboard", {{true, 81, u'@', RightAlt | LeftCtrl}},
         KeyEvent{Key::Char, U'@', shift::None}},
        {"é", {{true, 50, u'é', 0}}, KeyEvent{Key::Char, U'é', shift::None}},
        {"a key going up", {{false, 65, u'a', 0}}, std::nullopt},
        {"Alt+numpad 0233 when Alt goes up", {{false, 18, u'é', 0}},
         KeyEvent{Key::Char, U'é', shift::None}},
        {"a character outside the BMP", {{true, 0, 0xD83D, 0}, {true, 0, 0xDE00, 0}},
         KeyEvent{Key::Char, U'\U0001F600', shift::None}},
        {"a lone low surrogate", {{true, 0, 0xDE00, 0}}, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        KeyDecoder decoder;
        std::optional<InputEvent> got;
        // Each call overwrites got, so only the result of a row's last record is compared. The
        // character outside the BMP needs both records: 0xD83D gives 0x3D << 10 = 0xF400, 0xDE00
        // gives 0x200, and with 0x10000 that makes U+1F600.
        for (const ConsoleKey& k : c.keys) got = decoder.decode(k);
        // Stops the test on a mismatch, because the lines below dereference both optionals.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (!got) continue;
        EXPECT_EQ(got->type, EventType::Key) << c.name;
        EXPECT_EQ(got->key.key, c.expected->key) << c.name;
        EXPECT_EQ(got->key.ch, c.expected->ch) << c.name;
        EXPECT_EQ(got->key.shift, c.expected->shift) << c.name;
    }
}

TEST(ConsoleMouse, PressesReleasesAndTheWheelInDesktopCells) {
    // Top row 2, left column 10, 25 rows by 80 columns: console cell (5, 20) is desktop cell (3,
    // 10).
    const Rect desktop{2, 10, 25, 80};
    MouseDecoder mouse;
    auto decode = [&](int row, int col, std::uint32_t buttons, std::uint32_t flags = 0) {
        return mouse.decode({row, col, buttons, flags}, desktop, 1000);
    };
    // A failed ASSERT_TRUE leaves only this lambda, so a missing event is not dereferenced and the
    // later steps still run.
    auto expect = [](std::optional<InputEvent> e, MouseAction a, int row, int col) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->type, EventType::Mouse);
        EXPECT_EQ(e->mouse.action, a);
        EXPECT_EQ(e->mouse.row, row);
        EXPECT_EQ(e->mouse.col, col);
    };
    expect(decode(5, 20, 1), MouseAction::Press, 3, 10);
    EXPECT_FALSE(decode(6, 21, 1, mouseflag::Moved));  // a drag is no new press
    expect(decode(6, 21, 0), MouseAction::Release, 4, 11);
    // The second press of a double click: the layer tells it by its time.
    expect(decode(6, 21, 1, mouseflag::DoubleClick), MouseAction::Press, 4, 11);
    // Released off the desktop: at the nearest cell of it.
    expect(decode(0, 95, 0), MouseAction::Release, 0, 79);
    // Pressed off the desktop: neither the press nor its release.
    EXPECT_FALSE(decode(0, 0, 1));
    EXPECT_FALSE(decode(0, 0, 0));
    // For a wheel record the high word of the buttons is a signed distance: 0x0078 is +120, up,
    // and 0xFF88 is -120, down.
    expect(decode(10, 30, 0x00780000u, mouseflag::Wheeled), MouseAction::WheelUp, 8, 20);
    expect(decode(10, 30, 0xFF880000u, mouseflag::Wheeled), MouseAction::WheelDown, 8, 20);
    // Off the desktop the wheel gives no event; it isn't moved to the nearest cell as a release
    // is.
    EXPECT_FALSE(decode(0, 0, 0x00780000u, mouseflag::Wheeled));
}

}  // namespace
}  // namespace velkaro::ui::wincon
