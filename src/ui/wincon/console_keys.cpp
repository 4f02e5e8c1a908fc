/*
 * Turns console key and mouse records into input events, or into nothing where a record has no
 * meaning by itself. Both decoders keep state between calls: the first half of a surrogate pair,
 * and whether the left button is down and its press was reported. Each therefore needs its records
 * in the order they came.
 */
#include "ui/wincon/console_keys.hpp"

#include <algorithm>

namespace velkaro::ui::wincon {

namespace {

// Virtual-key codes (winuser.h).
namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
              Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24,
              Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D, Delete = 0x2E,
              F1 = 0x70, F12 = 0x7B;
}  // namespace vk

int shiftOf(std::uint32_t state) {
    int s = shift::None;
    if (state & keystate::Shift) s |= shift::Shift;
    if (state & (keystate::LeftCtrl | keystate::RightCtrl)) s |= shift::Ctrl;
    if (state & (keystate::LeftAlt | keystate::RightAlt)) s |= shift::Alt;
    return s;
}

// Keys with names of their own; Key::None for the rest.
Key namedKey(int code) {
    switch (code) {
        case vk::Prior: return Key::PageUp;
        case vk::Next: return Key::PageDown;
        case vk::End: return Key::End;
        case vk::Home: return Key::Home;
        case vk::Left: return Key::Left;
        case vk::Up: return Key::Up;
        case vk::Right: return Key::Right;
        case vk::Down: return Key::Down;
        case vk::Insert: return Key::Insert;
        case vk::Delete: return Key::Delete;
        default: break;
    }
    // The function key codes are consecutive, and Key::F1 to Key::F12 must be too: 0x74 is 4 past
    // F1 and gives F5.
    if (code >= vk::F1 && code <= vk::F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - vk::F1));
    return Key::None;
}

}  // namespace

std::optional<InputEvent> KeyDecoder::decode(const ConsoleKey& key) {
    const int code = key.virtualKey;
    const int s = shiftOf(key.state);
    // Alt+numpad digits give their character when Alt goes up.
    if (!key.down) {
        if (code == vk::Menu && key.ch >= 0x20) return InputEvent::ofChar(key.ch);
        return std::nullopt;
    }
    if (code == vk::Shift || code == vk::Control || code == vk::Menu) return std::nullopt;
    const int alt = s & shift::Alt;
    switch (code) {
        case vk::Return: return InputEvent::ofKey(Key::Enter, alt);
        case vk::Escape: return InputEvent::ofKey(Key::Escape, alt);
        case vk::Back: return InputEvent::ofKey(Key::Backspace, alt);
        case vk::Tab:
            return (s & shift::Shift) ? InputEvent::ofKey(Key::BackTab, alt)
                                      : InputEvent::ofKey(Key::Tab, alt);
        default: break;
    }
    if (const Key named = namedKey(code); named != Key::None) return InputEvent::ofKey(named, s);

    const bool ctrl = s & shift::Ctrl;
    // Windows reports AltGr as Ctrl with Alt, so the two together are read as typing a character,
    // not as a Ctrl shortcut.
    const bool altGr = ctrl && alt;
    if (ctrl && !altGr) {
        // Taken from the key code, because the character of Ctrl+A is the control code 1. Shift is
        // dropped, so Ctrl+Shift+A is the same event as Ctrl+A.
        if (code >= 'A' && code <= 'Z')
            return InputEvent::ofChar(static_cast<char32_t>(U'a' + (code - 'A')), s & ~shift::Shift);
        if (code == vk::Space) return InputEvent::ofChar(U' ', shift::Ctrl);
        return std::nullopt;
    }
    char32_t ch = key.ch;
    // A character above U+FFFF comes as two records; the first half waits here for the second.
    // Key-up records return earlier and do not disturb it.
    if (ch >= 0xD800 && ch < 0xDC00) {
        pendingHigh_ = key.ch;
        return std::nullopt;
    }
    if (ch >= 0xDC00 && ch < 0xE000) {
        if (pendingHigh_ == 0) return std::nullopt;
        // For example, 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        ch = 0x10000 + ((static_cast<char32_t>(pendingHigh_) - 0xD800) << 10) + (ch - 0xDC00);
    }
    pendingHigh_ = 0;
    // Alt+letter where the console gives no character for it.
    if (ch == 0 && alt && code >= 'A' && code <= 'Z')
        ch = static_cast<char32_t>((s & shift::Shift) ? code : code - 'A' + 'a');
    if (ch < 0x20 || ch == 0x7F) return std::nullopt;
    return InputEvent::ofChar(ch, altGr ? shift::None : alt);
}

std::optional<InputEvent> MouseDecoder::decode(const ConsoleMouse& m, const Rect& desktop,
                                               std::int64_t timeMs) {
    const bool inside = desktop.contains({m.row, m.col});
    // Clamped so that a release outside the desktop still gets a cell on its edge: with 80 columns
    // from column 20, column 110 becomes 79. The inner max keeps the upper limit from falling
    // below 0, which std::clamp does not allow.
    const int row = std::clamp(m.row - desktop.row, 0, std::max(desktop.height - 1, 0));
    const int col = std::clamp(m.col - desktop.col, 0, std::max(desktop.width - 1, 0));
    auto event = [&](MouseAction a) { return InputEvent::ofMouse(a, row, col, timeMs); };
    if (m.flags & mouseflag::Wheeled) {
        if (!inside) return std::nullopt;
        // The high 16 bits are a signed distance: 0xFF88 is -120 and scrolls down.
        const auto delta = static_cast<std::int16_t>(m.buttons >> 16);
        return event(delta > 0 ? MouseAction::WheelUp : MouseAction::WheelDown);
    }
    const bool down = m.buttons & mouseflag::LeftButton;
    const bool was = down_;
    // Remembered for a press outside the desktop too, so dragging in with the button held does not
    // count as a press.
    down_ = down;
    if (down && (!was || (m.flags & mouseflag::DoubleClick))) {
        if (!inside) return std::nullopt;
        pressOpen_ = true;
        return event(MouseAction::Press);
    }
    // A release is reported only after a reported press, so the two come in pairs wherever the
    // button goes up.
    if (!down && was && pressOpen_) {
        pressOpen_ = false;
        return event(MouseAction::Release);
    }
    return std::nullopt;
}

}  // namespace velkaro::ui::wincon
