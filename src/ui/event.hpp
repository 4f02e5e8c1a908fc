#pragma once
// Input events as the forms layer sees them, whatever the backend.

#include <cstdint>
#include <functional>

#include "text/key_codes.hpp"

namespace velkaro::ui {

enum class Key {
    None,
    Char,  // a printable character, in KeyEvent::ch
    Enter,
    Escape,
    Tab,
    BackTab,
    Backspace,
    Delete,
    Insert,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// Shift-state bits and key codes, as KeyDown handlers receive them.
namespace shift = text::shift;
namespace keycode = text::keycode;

struct KeyEvent {
    Key key = Key::None;
    char32_t ch = 0;  // for Key::Char
    int shift = shift::None;

    bool is(Key k, int s = shift::None) const { return key == k && shift == s; }
    bool isChar(char32_t c) const { return key == Key::Char && ch == c; }
};

// The code a KeyDown handler receives for a key: 13 Enter, 27 Escape, 38 Up,
// 40 Down, letters as their upper-case character code.
int keyCodeOf(const KeyEvent& k);

enum class MouseAction { Press, Release, WheelUp, WheelDown };

struct MouseEvent {
    MouseAction action = MouseAction::Press;
    int row = 0;  // desktop cell
    int col = 0;
    std::int64_t timeMs = 0;  // for telling a double click
};

enum class EventType {
    None,     // nothing arrived within the wait
    Key,
    Mouse,
    Resize,
    Quit,     // the process was asked to end (SIGTERM, SIGHUP, SIGINT)
    End,      // the input source is exhausted (scripted runs)
};

struct InputEvent {
    EventType type = EventType::None;
    KeyEvent key;
    MouseEvent mouse;

    static InputEvent ofKey(Key k, int s = shift::None) {
        InputEvent e;
        e.type = EventType::Key;
        e.key = {k, 0, s};
        return e;
    }
    static InputEvent ofChar(char32_t c, int s = shift::None) {
        InputEvent e;
        e.type = EventType::Key;
        e.key = {Key::Char, c, s};
        return e;
    }
    static InputEvent ofMouse(MouseAction a, int row, int col, std::int64_t t) {
        InputEvent e;
        e.type = EventType::Mouse;
        e.mouse = {a, row, col, t};
        return e;
    }
    static InputEvent of(EventType t) {
        InputEvent e;
        e.type = t;
        return e;
    }
};

}  // namespace velkaro::ui
