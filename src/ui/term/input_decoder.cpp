/*
 * Turns raw terminal reads into input events. decodeInput maps characters by their code and looks
 * function-key codes up in a KeyTable that must be filled beforehand; decodeAfterEscape wraps it
 * for the read that follows an ESC. Mouse reports pass through the stateless decodeMouse, then
 * through MouseDecoder, which remembers between reports whether a press is open and pairs releases
 * with presses. modifiedKeys supplies names and sequences for the keys with modifiers.
 */
#include "ui/term/input_decoder.hpp"

#include <algorithm>
#include <array>

namespace velkaro::ui::term {

// Keeps keys_ sorted by code, which the binary search in find depends on. The first entry for a
// code wins; a later add of the same code is ignored.
void KeyTable::add(int code, Key key, int shiftState) {
    const auto at = std::ranges::lower_bound(keys_, code, {}, &Entry::code);
    if (at == keys_.end() || at->code != code)
        keys_.insert(at, {code, KeyEvent{key, 0, shiftState}});
}

// The pointer leads into keys_, so copy the event before another add, which may shift the entries.
const KeyEvent* KeyTable::find(int code) const {
    const auto at = std::ranges::lower_bound(keys_, code, {}, &Entry::code);
    return at == keys_.end() || at->code != code ? nullptr : &at->event;
}

// xterm sends 1 plus a bit mask: 6 is 1 + 5, so Shift and Ctrl. Values of 1 or less mean no
// modifier, and bits above the third are ignored.
int shiftOfXtermModifier(int m) {
    const int bits = m - 1;
    if (bits <= 0) return shift::None;
    int s = shift::None;
    if (bits & 1) s |= shift::Shift;
    if (bits & 2) s |= shift::Alt;
    if (bits & 4) s |= shift::Ctrl;
    return s;
}

std::vector<ModifiedKey> modifiedKeys() {
    // xterm sends a modified key as CSI 1 ; m final, or CSI number ; m ~.
    struct Base {
        const char* cap;  // terminfo's name for it with Shift; none for F keys
        const char* number;
        char final;
        Key key;
    };
    static constexpr std::array<Base, 22> bases = {{
        {"kUP", "1", 'A', Key::Up},      {"kDN", "1", 'B', Key::Down},
        {"kRIT", "1", 'C', Key::Right},  {"kLFT", "1", 'D', Key::Left},
        {"kHOM", "1", 'H', Key::Home},   {"kEND", "1", 'F', Key::End},
        {"kIC", "2", '~', Key::Insert},  {"kDC", "3", '~', Key::Delete},
        {"kPRV", "5", '~', Key::PageUp}, {"kNXT", "6", '~', Key::PageDown},
        {"", "1", 'P', Key::F1},         {"", "1", 'Q', Key::F2},
        {"", "1", 'R', Key::F3},         {"", "1", 'S', Key::F4},
        {"", "15", '~', Key::F5},        {"", "17", '~', Key::F6},
        {"", "18", '~', Key::F7},        {"", "19", '~', Key::F8},
        {"", "20", '~', Key::F9},        {"", "21", '~', Key::F10},
        {"", "23", '~', Key::F11},       {"", "24", '~', Key::F12},
    }};
    std::vector<ModifiedKey> out;
    out.reserve(bases.size() * 7);
    for (const Base& b : bases) {
        // 2 to 8 are all the combinations of Shift, Alt and Ctrl, seven per key. For Key::Up, m =
        // 5 gives kUP5 and ESC [ 1 ; 5 A with Ctrl; for Key::Delete, m = 3 gives kDC3 and ESC [ 3
        // ; 3 ~ with Alt.
        for (int m = 2; m <= 8; ++m) {
            const char digit = static_cast<char>('0' + m);
            ModifiedKey& k = out.emplace_back();
            // terminfo leaves the 2 off: kUP is Shift+Up, kUP5 Ctrl+Up.
            k.capName = b.cap;
            if (!k.capName.empty() && m > 2) k.capName += digit;
            k.xtermSequence.append("\x1b[").append(b.number) += ';';
            k.xtermSequence += digit;
            k.xtermSequence += b.final;
            k.key = b.key;
            k.shift = shiftOfXtermModifier(m);
        }
    }
    return out;
}

namespace {

constexpr int kEsc = 27;

// The switch comes before the Ctrl range because Backspace, Tab and Enter share their codes with
// Ctrl+H, I, J and M and must win. Of the rest, code 3 becomes 'a' + 2, Ctrl+C.
InputEvent decodeChar(char32_t c) {
    switch (c) {
        case 8:
        case 127: return InputEvent::ofKey(Key::Backspace);
        case 9: return InputEvent::ofKey(Key::Tab);
        case 10:
        case 13: return InputEvent::ofKey(Key::Enter);
        case kEsc: return InputEvent::ofKey(Key::Escape);
        case 0: return InputEvent::ofChar(U' ', shift::Ctrl);
        default: break;
    }
    if (c >= 1 && c <= 26) return InputEvent::ofChar(U'a' + (c - 1), shift::Ctrl);
    // Other C0 and all C1 control codes have no key of their own.
    if (c < 0x20 || (c >= 0x80 && c < 0xA0)) return {};
    return InputEvent::ofChar(c);
}

}  // namespace

InputEvent decodeInput(RawInput in, const KeyTable& keys) {
    if (in.kind == RawInput::Kind::Char) {
        // A negative value is no character, and the cast would turn it into a huge one.
        if (in.value < 0) return {};
        return decodeChar(static_cast<char32_t>(in.value));
    }
    const KeyEvent* k = keys.find(in.value);
    if (!k) return {};
    InputEvent e;
    e.type = EventType::Key;
    e.key = *k;
    return e;
}

InputEvent decodeAfterEscape(RawInput next, const KeyTable& keys) {
    // A second ESC gives no event, where decodeInput would have returned the Escape key.
    if (next.kind == RawInput::Kind::Char && next.value == kEsc) return {};
    // The file managers' stand-in for function keys a terminal cannot send:
    // Esc 1 to Esc 9 are F1 to F9, Esc 0 is F10.
    if (next.kind == RawInput::Kind::Char && next.value >= '0' && next.value <= '9') {
        const int n = next.value == '0' ? 10 : next.value - '0';
        return InputEvent::ofKey(static_cast<Key>(static_cast<int>(Key::F1) + n - 1));
    }
    InputEvent e = decodeInput(next, keys);
    // Alt joins the modifiers already there: ESC then byte 1 is Ctrl+Alt+A. A read that decodes to
    // nothing stays nothing.
    if (e.type == EventType::Key) e.key.shift |= shift::Alt;
    return e;
}

namespace {

bool onDesktop(const MouseReport& report, const Rect& desktop) {
    return desktop.contains({report.row, report.col});
}

}  // namespace

std::vector<InputEvent> decodeMouse(const MouseReport& report, const Rect& desktop,
                                    std::int64_t timeMs) {
    std::vector<InputEvent> out;
    // Besides having no cells to report, an empty desktop would give the clamps below an upper
    // bound under their lower one, which is undefined.
    if (desktop.empty()) return out;
    const Point cell{report.row - desktop.row, report.col - desktop.col};
    const bool inside = onDesktop(report, desktop);
    auto add = [&](MouseAction a) {
        out.push_back(InputEvent::ofMouse(a, cell.row, cell.col, timeMs));
    };
    if (inside) {
        if (report.wheelUp) add(MouseAction::WheelUp);
        if (report.wheelDown) add(MouseAction::WheelDown);
        // Press goes before release, so a click yields the pair in order. A report with both
        // pressed and clicked set still gives one press.
        if (report.pressed || report.clicked) add(MouseAction::Press);
        if (report.released || report.clicked) add(MouseAction::Release);
    } else if (report.released) {
        // A release beyond the edge is moved to the nearest cell, so a drag that leaves the
        // desktop still ends: row 25 on a desktop 20 high becomes 19. Presses and wheel turns out
        // there are dropped.
        const int row = std::clamp(cell.row, 0, desktop.height - 1);
        const int col = std::clamp(cell.col, 0, desktop.width - 1);
        out.push_back(InputEvent::ofMouse(MouseAction::Release, row, col, timeMs));
    }
    return out;
}

std::vector<InputEvent> MouseDecoder::decode(const MouseReport& report, const Rect& desktop,
                                             std::int64_t timeMs) {
    std::vector<InputEvent> out;
    for (const InputEvent& e : decodeMouse(report, desktop, timeMs)) {
        if (e.mouse.action == MouseAction::Press) {
            pressOpen_ = true;
        } else if (e.mouse.action == MouseAction::Release) {
            // A release with no open press gets one made up at the same cell, turning it into a
            // click. If the report itself lies off the desktop, the release is dropped instead,
            // although decodeMouse has clamped it inside.
            if (!pressOpen_) {
                if (!onDesktop(report, desktop)) continue;
                InputEvent press = e;
                press.mouse.action = MouseAction::Press;
                out.push_back(press);
            }
            pressOpen_ = false;
        }
        out.push_back(e);
    }
    return out;
}

std::vector<InputEvent> MouseDecoder::decode(std::span<const MouseReport> burst,
                                             const Rect& desktop, std::int64_t timeMs) {
    std::vector<InputEvent> out;
    // Reports go in order through the same state, so a press in one can be closed by a release in
    // a later one, or in a later burst.
    for (const MouseReport& report : burst)
        for (const InputEvent& e : decode(report, desktop, timeMs)) out.push_back(e);
    return out;
}

}  // namespace velkaro::ui::term
