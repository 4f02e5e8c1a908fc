/*
 * Translates a key event into the numeric code that KeyDown handlers receive.
 */
#include "ui/event.hpp"

namespace velkaro::ui {

int keyCodeOf(const KeyEvent& k) {
    switch (k.key) {
        case Key::Char:
            if (k.ch >= 'a' && k.ch <= 'z') return static_cast<int>(k.ch - 'a' + 'A');
            // Characters beyond ASCII have no key code and give 0; 'c' and 'C' both give 67.
            return k.ch < 0x80 ? static_cast<int>(k.ch) : 0;
        case Key::Enter: return keycode::Enter;
        case Key::Escape: return keycode::Escape;
        case Key::Tab:
        // Shift+Tab shares Tab's code; handlers tell them apart by the shift state.
        case Key::BackTab: return keycode::Tab;
        case Key::Backspace: return keycode::Backspace;
        case Key::Delete: return keycode::Delete;
        case Key::Insert: return keycode::Insert;
        case Key::Up: return keycode::Up;
        case Key::Down: return keycode::Down;
        case Key::Left: return keycode::Left;
        case Key::Right: return keycode::Right;
        case Key::Home: return keycode::Home;
        case Key::End: return keycode::End;
        case Key::PageUp: return keycode::PageUp;
        case Key::PageDown: return keycode::PageDown;
        case Key::None: return 0;
        default: break;
    }
    // Only function keys get here, by their distance from F1: F10 is F1 + 9. This needs F1 to F12
    // consecutive in Key, and a new key of another kind needs its own case above.
    return keycode::F1 + (static_cast<int>(k.key) - static_cast<int>(Key::F1));
}

}  // namespace velkaro::ui
