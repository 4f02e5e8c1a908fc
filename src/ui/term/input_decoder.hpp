#pragma once
// What curses reads, turned into the layer's events. Plain functions over
// plain values: the terminal's function-key codes come in a table built from
// its description, so the rules here are tested without a terminal.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/event.hpp"
#include "ui/geometry.hpp"

namespace velkaro::ui::term {

// One read: a character (get_wch gave OK) or a function-key code (KEY_CODE_YES).
struct RawInput {
    enum class Kind { Char, KeyCode };
    Kind kind = Kind::Char;
    int value = 0;

    static RawInput character(char32_t c) { return {Kind::Char, static_cast<int>(c)}; }
    static RawInput keyCode(int code) { return {Kind::KeyCode, code}; }
};

// Function-key codes of one terminal and the keys they stand for.
class KeyTable {
public:
    // A code already in the table keeps its first meaning.
    void add(int code, Key key, int shiftState = shift::None);
    const KeyEvent* find(int code) const;

private:
    struct Entry {
        int code;
        KeyEvent event;
    };
    std::vector<Entry> keys_;  // by code: a few hundred, filled once at start
};

// xterm reports modifiers as m = 1 + bits (1 Shift, 2 Alt, 4 Ctrl, 8 Meta);
// the layer's shift state uses 1 Shift, 2 Ctrl, 4 Alt. Meta is dropped.
int shiftOfXtermModifier(int m);

// A key with modifiers as terminfo names it (kUP5 is Ctrl+Up, kDN is
// Shift+Down; function keys have no such name) and the sequence xterm sends
// for it (ESC [ 1 ; 5 A, ESC [ 15 ; 2 ~).
struct ModifiedKey {
    std::string capName;  // empty if terminfo has none
    std::string xtermSequence;
    Key key = Key::None;
    int shift = shift::None;
};
// Cursor keys, Insert, Delete, PageUp, PageDown and F1 to F12, each with
// every combination of Shift, Alt and Ctrl.
std::vector<ModifiedKey> modifiedKeys();

// The event for one read; EventType::None when it means nothing to the layer.
// ESC itself gives Key::Escape: telling it from Alt+key is the reader's job,
// with decodeAfterEscape for what followed at once.
InputEvent decodeInput(RawInput in, const KeyTable& keys);

// The key an ESC and the read right after it make: that key with Alt added,
// except that a digit makes a function key (1 to 9 F1 to F9, 0 F10).
// EventType::None if `next` is no key of its own or another ESC; the reader
// then keeps `next` for its next read and reports a bare Escape.
InputEvent decodeAfterEscape(RawInput next, const KeyTable& keys);

// For skipping a sequence the terminal's keys do not include: after ESC and
// `[` come parameter and intermediate bytes up to a final byte.
inline bool isFinalByteOfSequence(char32_t c) { return c >= 0x40 && c <= 0x7E; }

// One mouse report from curses, at terminal cell (row, col).
struct MouseReport {
    int row = 0;
    int col = 0;
    bool pressed = false;
    bool released = false;
    bool clicked = false;  // press and release in one report
    bool wheelUp = false;
    bool wheelDown = false;
};

// The events of one report in desktop cells; `desktop` is where the desktop
// stands on the terminal. Presses and wheel turns outside it are dropped; a
// release outside it is moved to the nearest desktop cell, so that a press
// always gets its release.
std::vector<InputEvent> decodeMouse(const MouseReport& report, const Rect& desktop,
                                    std::int64_t timeMs);

// decodeMouse over a run of reports. Where a press and its release arrive
// in one read (a quick tap, a slow link) and only the release is handed
// over, a release inside the desktop with no press before it stands for
// both, at its cell. A lone release outside the desktop finishes nothing and
// is dropped.
class MouseDecoder {
public:
    std::vector<InputEvent> decode(const MouseReport& report, const Rect& desktop,
                                   std::int64_t timeMs);
    // The reports of one read, oldest first, all at `timeMs`: the presses of
    // a double click sent in one burst are 0 ms apart, so the second press
    // on the same cell is a double click like one 10 ms after the first.
    std::vector<InputEvent> decode(std::span<const MouseReport> burst, const Rect& desktop,
                                   std::int64_t timeMs);

private:
    bool pressOpen_ = false;  // a press went out and its release has not
};

}  // namespace velkaro::ui::term
