#pragma once
// What ReadConsoleInputW reports, turned into the layer's events. Plain
// values in and out, so that the rules are tested without a console.

#include <cstdint>
#include <optional>

#include "ui/event.hpp"
#include "ui/geometry.hpp"

namespace velkaro::ui::wincon {

// The fields of a KEY_EVENT_RECORD that matter here.
struct ConsoleKey {
    bool down = true;
    std::uint16_t virtualKey = 0;  // VK_*
    char16_t ch = 0;               // uChar.UnicodeChar: 0 for keys without one
    std::uint32_t state = 0;       // dwControlKeyState
};

// dwControlKeyState bits (wincon.h).
namespace keystate {
inline constexpr std::uint32_t RightAlt = 0x0001;
inline constexpr std::uint32_t LeftAlt = 0x0002;
inline constexpr std::uint32_t RightCtrl = 0x0004;
inline constexpr std::uint32_t LeftCtrl = 0x0008;
inline constexpr std::uint32_t Shift = 0x0010;
}  // namespace keystate

// Keys as the terminal build reports them, so that every form acts alike on
// both: a typed character comes without Shift (the character says it),
// Ctrl+letter is the lower-case letter with Ctrl, Alt+letter the character
// with Alt, Shift+Tab is BackTab. AltGr (Ctrl with the right Alt) typing a
// character is that character alone. Characters outside the BMP come as two
// events, one surrogate each: `pendingHigh` holds the first meanwhile.
class KeyDecoder {
public:
    std::optional<InputEvent> decode(const ConsoleKey& key);

private:
    char16_t pendingHigh_ = 0;
};

// The fields of a MOUSE_EVENT_RECORD that matter here.
struct ConsoleMouse {
    int row = 0;  // console cell
    int col = 0;
    std::uint32_t buttons = 0;  // dwButtonState
    std::uint32_t flags = 0;    // dwEventFlags
};

namespace mouseflag {
inline constexpr std::uint32_t Moved = 0x0001;
inline constexpr std::uint32_t DoubleClick = 0x0002;
inline constexpr std::uint32_t Wheeled = 0x0004;
inline constexpr std::uint32_t LeftButton = 0x0001;  // in `buttons`
}  // namespace mouseflag

// Presses and releases of the left button and wheel turns, in desktop cells.
// The console reports button states, not changes: the decoder keeps the last
// one. A double click is a second press; the layer tells it by its time.
// Presses and turns outside the desktop are dropped; the release of a press
// made on it comes at the nearest desktop cell.
class MouseDecoder {
public:
    // One event at most: every change of the buttons is a report of its own.
    std::optional<InputEvent> decode(const ConsoleMouse& m, const Rect& desktop,
                                     std::int64_t timeMs);

private:
    bool down_ = false;      // the left button, as last reported
    bool pressOpen_ = false;  // a press went out and its release has not
};

}  // namespace velkaro::ui::wincon
