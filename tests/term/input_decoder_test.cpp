/*
 * Checks how raw terminal input becomes UI events: xterm modifier numbers, the list of modified
 * keys, single characters and key codes, input that follows Esc, and mouse reports. Key tests pass
 * a RawInput and a small KeyTable to the decoder, then compare the event with an expected one
 * after describe() has turned both into text. The mouse test compares event fields instead,
 * because describe() covers key events alone. The tests share no mutable state, so each builds its
 * own table and they can run in any order.
 */
#include "ui/term/input_decoder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace velkaro::ui::term {
namespace {

// Codes a terminal might hand out; the decoder knows them only by the table.
constexpr int kUp = 0x103;
constexpr int kShiftUp = 0x151;
constexpr int kCtrlDown = 0x220;
constexpr int kF4 = 0x10C;

// The modifier belongs to the table entry: kShiftUp and kUp both map to Key::Up and differ in the
// shift stored with them, so the decoder needs no arithmetic on the codes.
KeyTable sampleTable() {
    KeyTable t;
    t.add(kUp, Key::Up);
    t.add(kShiftUp, Key::Up, shift::Shift);
    t.add(kCtrlDown, Key::Down, shift::Ctrl);
    t.add(kF4, Key::F4);
    return t;
}

// Events that are not keys collapse to "none", which is how the tables below spell input that
// gives no key. The character is printed for Key::Char alone, so a stray ch on a named key would
// go unnoticed here.
std::string describe(const InputEvent& e) {
    if (e.type != EventType::Key) return "none";
    std::string s = "key " + std::to_string(static_cast<int>(e.key.key));
    if (e.key.key == Key::Char) s += " ch " + std::to_string(static_cast<unsigned>(e.key.ch));
    return s + " shift " + std::to_string(e.key.shift);
}

// Expected strings go through the same describe() as the results, so the tables do not depend on
// the numeric values of Key or the shift bits.
std::string key(Key k, int s = shift::None) { return describe(InputEvent::ofKey(k, s)); }
std::string chr(char32_t c, int s = shift::None) { return describe(InputEvent::ofChar(c, s)); }

TEST(ShiftOfXtermModifier, ConvertsXtermBitsToLayerBits) {
    struct Case {
        int m;
        int expected;
    };
    // xterm sends one plus a bit field: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta. So 6 is 1 + 5, Shift and
    // Ctrl, while 9 is 1 + 8, Meta, which has no bit here. 0 is below the valid range; a bare
    // subtraction would give -1 with every bit set, yet None is expected.
    const Case cases[] = {
        {1, shift::None},
        {2, shift::Shift},
        {3, shift::Alt},
        {4, shift::Shift | shift::Alt},
        {5, shift::Ctrl},
        {6, shift::Shift | shift::Ctrl},
        {7, shift::Alt | shift::Ctrl},
        {8, shift::Shift | shift::Alt | shift::Ctrl},
        {9, shift::None},  // Meta alone
        {0, shift::None},
    };
    for (const Case& c : cases) EXPECT_EQ(shiftOfXtermModifier(c.m), c.expected) << "m=" << c.m;
}

TEST(ModifiedKeys, NamesAndSequencesAgreeWithXterm) {
    struct Case {
        const char* cap;
        const char* sequence;
        Key key;
        int shiftState;
    };
    // The number in the sequence is the xterm modifier from the test above: kDN7 carries 7, which
    // is 1 + 2 + 4, hence Alt and Ctrl. A row with Key::None names a capability that must be
    // absent from the list.
    const Case cases[] = {
        {"kUP", "\x1b[1;2A", Key::Up, shift::Shift},
        {"kUP3", "\x1b[1;3A", Key::Up, shift::Alt},
        {"kUP5", "\x1b[1;5A", Key::Up, shift::Ctrl},
        {"kUP6", "\x1b[1;6A", Key::Up, shift::Shift | shift::Ctrl},
        {"kDN5", "\x1b[1;5B", Key::Down, shift::Ctrl},
        {"kDN7", "\x1b[1;7B", Key::Down, shift::Alt | shift::Ctrl},
        {"kLFT4", "\x1b[1;4D", Key::Left, shift::Shift | shift::Alt},
        {"kRIT5", "\x1b[1;5C", Key::Right, shift::Ctrl},
        {"kHOM5", "\x1b[1;5H", Key::Home, shift::Ctrl},
        {"kDC5", "\x1b[3;5~", Key::Delete, shift::Ctrl},
        {"kNXT", "\x1b[6;2~", Key::PageDown, shift::Shift},
        {"kEND2", "", Key::None, 0},  // terminfo has no such name: Shift is kEND
    };
    const auto all = modifiedKeys();
    for (const Case& c : cases) {
        const ModifiedKey* found = nullptr;
        for (const ModifiedKey& m : all)
            if (m.capName == c.cap) found = &m;
        if (c.key == Key::None) {
            EXPECT_EQ(found, nullptr) << c.cap;
            continue;
        }
        // Stops the test before the null pointer is read below.
        ASSERT_NE(found, nullptr) << c.cap;
        EXPECT_EQ(found->xtermSequence, c.sequence) << c.cap;
        EXPECT_EQ(found->key, c.key) << c.cap;
        EXPECT_EQ(found->shift, c.shiftState) << c.cap;
    }
    // Function keys have no terminfo name, only xterm's sequence.
    const auto hasSequence = [&](const char* seq, Key k, int s) {
        for (const ModifiedKey& m : all)
            if (m.xtermSequence == seq) return m.capName.empty() && m.key == k && m.shift == s;
        return false;
    };
    EXPECT_TRUE(hasSequence("\x1b[1;2R", Key::F3, shift::Shift));
    EXPECT_TRUE(hasSequence("\x1b[15;5~", Key::F5, shift::Ctrl));
    EXPECT_TRUE(hasSequence("\x1b[24;3~", Key::F12, shift::Alt));
    // Three modifiers make 2 * 2 * 2 - 1 = 7 combinations besides none, so 22 keys give 154
    // entries. Adding a key to the list changes the first factor.
    EXPECT_EQ(all.size(), 22u * 7u);
}

TEST(DecodeInput, CharactersAndControlCodes) {
    const KeyTable t = sampleTable();
    struct Case {
        int ch;
        std::string expected;
    };
    // Codes 1 to 26 stand for Ctrl and a letter, counted from 'a': 17 gives 'a' + 16 = 'q'. Codes
    // 8, 9, 10 and 13 are the exceptions, being Backspace, Tab and Enter, so they must be matched
    // before the letter rule.
    const Case cases[] = {
        {'a', chr(U'a')},
        {'Z', chr(U'Z')},
        {' ', chr(U' ')},
        {0xE9, chr(U'\u00E9')},    // é
        {0x2500, chr(U'\u2500')},  // beyond Latin-1
        {13, key(Key::Enter)},
        {10, key(Key::Enter)},
        {9, key(Key::Tab)},
        {8, key(Key::Backspace)},
        {127, key(Key::Backspace)},
        {27, key(Key::Escape)},
        {1, chr(U'a', shift::Ctrl)},
        {17, chr(U'q', shift::Ctrl)},  // Ctrl+Q
        {19, chr(U's', shift::Ctrl)},  // Ctrl+S, not flow control
        {26, chr(U'z', shift::Ctrl)},
        {0, chr(U' ', shift::Ctrl)},
        {28, "none"},
        {0x85, "none"},  // C1 control
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(decodeInput(RawInput::character(static_cast<char32_t>(c.ch)), t)),
                  c.expected)
            << "char " << c.ch;
}

TEST(DecodeInput, KeyCodesComeFromTheTable) {
    const KeyTable t = sampleTable();
    EXPECT_EQ(describe(decodeInput(RawInput::keyCode(kUp), t)), key(Key::Up));
    EXPECT_EQ(describe(decodeInput(RawInput::keyCode(kShiftUp), t)), key(Key::Up, shift::Shift));
    EXPECT_EQ(describe(decodeInput(RawInput::keyCode(kCtrlDown), t)), key(Key::Down, shift::Ctrl));
    EXPECT_EQ(describe(decodeInput(RawInput::keyCode(0x999), t)), "none");
    // A key code is not a character even where the numbers meet.
    EXPECT_EQ(describe(decodeInput(RawInput::keyCode('a'), t)), "none");
}

// A second add() for the same code is ignored and does not overwrite, so the order of adding sets
// the priority. find() returns null for a code never added.
TEST(KeyTable, FirstMeaningOfACodeStays) {
    KeyTable t;
    t.add(kShiftUp, Key::Up, shift::Shift);
    t.add(kShiftUp, Key::Up, shift::Ctrl);
    ASSERT_NE(t.find(kShiftUp), nullptr);
    EXPECT_EQ(t.find(kShiftUp)->shift, shift::Shift);
    EXPECT_EQ(t.find(kUp), nullptr);
}

TEST(DecodeAfterEscape, WhatFollowsEscGetsAltDigitsAreFunctionKeys) {
    const KeyTable t = sampleTable();
    struct Case {
        RawInput next;
        std::string expected;
    };
    // Alt is added to whatever shift the input already has, so code 17 ends up with Ctrl and Alt.
    // Digits are the exception: they become function keys without Alt, and '0' stands for F10.
    const Case cases[] = {
        {RawInput::character('f'), chr(U'f', shift::Alt)},
        {RawInput::character('F'), chr(U'F', shift::Alt)},
        // A digit is a function key, for terminals that cannot send them.
        {RawInput::character('1'), key(Key::F1)},
        {RawInput::character('6'), key(Key::F6)},
        {RawInput::character('9'), key(Key::F9)},
        {RawInput::character('0'), key(Key::F10)},
        {RawInput::character(13), key(Key::Enter, shift::Alt)},
        {RawInput::character(17), chr(U'q', shift::Ctrl | shift::Alt)},
        {RawInput::keyCode(kUp), key(Key::Up, shift::Alt)},
        {RawInput::keyCode(kCtrlDown), key(Key::Down, shift::Ctrl | shift::Alt)},
        {RawInput::keyCode(kF4), key(Key::F4, shift::Alt)},
        // Left for the reader's next read: another Esc, or no key at all.
        {RawInput::character(27), "none"},
        {RawInput::keyCode(0x999), "none"},
        {RawInput::character(28), "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(decodeAfterEscape(c.next, t)), c.expected) << "next " << c.next.value;
}

struct MouseCase {
    const char* name;
    MouseReport report;
    std::vector<InputEvent> expected;
};

TEST(DecodeMouse, TranslatesToDesktopCellsAndSplitsClicks) {
    // Top row, left column, height, width: the desktop covers terminal rows 2 to 26 and columns 10
    // to 89. Translation subtracts the origin, so terminal cell (26, 89) becomes desktop cell (24,
    // 79).
    const Rect desktop{2, 10, 25, 80};  // centred in a 100x29 terminal
    const std::int64_t t = 5000;
    auto ev = [&](MouseAction a, int row, int col) { return InputEvent::ofMouse(a, row, col, t); };
    MouseReport press;
    press.row = 2;
    press.col = 10;
    press.pressed = true;
    MouseReport release;
    release.row = 26;
    release.col = 89;
    release.released = true;
    MouseReport click;
    click.row = 5;
    click.col = 20;
    click.clicked = true;
    MouseReport wheel;
    wheel.row = 12;
    wheel.col = 50;
    wheel.wheelDown = true;
    // Copied from the wheel-down report, so that flag has to be cleared before the other is set.
    MouseReport wheelUp = wheel;
    wheelUp.wheelDown = false;
    wheelUp.wheelUp = true;
    MouseReport pressOutside = press;
    pressOutside.row = 1;
    MouseReport wheelOutside = wheel;
    wheelOutside.col = 95;
    // A release outside is moved to the nearest desktop cell, where a press or wheel turn is
    // dropped: row 0 - 2 becomes 0 and column 99 - 10 = 89 becomes 79. This way a drag that leaves
    // the desktop still ends.
    MouseReport releaseOutside;
    releaseOutside.row = 0;
    releaseOutside.col = 99;
    releaseOutside.released = true;

    const MouseCase cases[] = {
        {"press at the top-left cell", press, {ev(MouseAction::Press, 0, 0)}},
        {"release at the bottom-right cell", release, {ev(MouseAction::Release, 24, 79)}},
        {"click", click, {ev(MouseAction::Press, 3, 10), ev(MouseAction::Release, 3, 10)}},
        {"wheel down", wheel, {ev(MouseAction::WheelDown, 10, 40)}},
        {"wheel up", wheelUp, {ev(MouseAction::WheelUp, 10, 40)}},
        {"press outside", pressOutside, {}},
        {"wheel outside", wheelOutside, {}},
        {"release outside, moved in", releaseOutside, {ev(MouseAction::Release, 0, 79)}},
    };
    for (const MouseCase& c : cases) {
        const auto got = decodeMouse(c.report, desktop, t);
        // Equal sizes must hold before the loop indexes both vectors. For the dropped reports this
        // check is the whole test.
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].type, EventType::Mouse) << c.name;
            EXPECT_EQ(got[i].mouse.action, c.expected[i].mouse.action) << c.name;
            EXPECT_EQ(got[i].mouse.row, c.expected[i].mouse.row) << c.name;
            EXPECT_EQ(got[i].mouse.col, c.expected[i].mouse.col) << c.name;
            EXPECT_EQ(got[i].mouse.timeMs, t) << c.name;
        }
    }
}

}  // namespace
}  // namespace velkaro::ui::term
