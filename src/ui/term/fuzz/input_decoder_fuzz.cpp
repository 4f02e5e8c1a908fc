// The terminal input decoder on arbitrary reads (characters, function-key
// codes, ESC pairs, mouse reports), each key then typed into a line editor
// as a text box would. Besides not crashing: a character event never carries
// a control code, a function-key code means exactly what the table says, a
// key after ESC has Alt but a digit after ESC is the function key F1 to F10,
// mouse events land on desktop cells, every release the mouse decoder hands
// on follows a press of its own, and the editor's caret and selection stay
// inside its text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/line_editor.hpp"
#include "ui/term/fuzz/input_decoder_fuzz_input.hpp"
#include "ui/term/input_decoder.hpp"

namespace {

using namespace velkaro::ui;
using namespace velkaro::ui::term;

// Aborts rather than using assert, so the checks also hold in builds with NDEBUG, and the fuzzer
// sees a crash.
void require(bool condition) {
    if (!condition) std::abort();
}

// Built on first use and then shared by all runs, as the table does not depend on the fuzz input.
const KeyTable& table() {
    static const KeyTable keys = fuzz::fuzzKeyTable();
    return keys;
}

void checkKey(const InputEvent& e) {
    if (e.type == EventType::None) return;
    require(e.type == EventType::Key);
    const KeyEvent& k = e.key;
    require((k.shift & ~(shift::Shift | shift::Ctrl | shift::Alt)) == 0);
    // Without Ctrl, a character must lie outside C0 (below 0x20), DEL and C1 (0x80 to 0x9F).
    if (k.key == Key::Char && (k.shift & shift::Ctrl) == 0)
        require(k.ch >= 0x20 && k.ch != 0x7F && !(k.ch >= 0x80 && k.ch < 0xA0));
    // Ctrl characters come from bytes 0 to 26, so only the space and the lower-case letters can
    // carry it.
    if (k.key == Key::Char && (k.shift & shift::Ctrl) != 0)
        require(k.ch == U' ' || (k.ch >= U'a' && k.ch <= U'z'));
    (void)keyCodeOf(k);
}

void checkKeyCode(const InputEvent& e, std::int32_t code, bool afterEscape) {
    const KeyEvent* known = table().find(code);
    // Checked both ways: a code in the table must give a key, and one outside it must not.
    require((e.type == EventType::Key) == (known != nullptr));
    if (!known) return;
    require(e.key.key == known->key);
    require(e.key.shift == (afterEscape ? known->shift | shift::Alt : known->shift));
}

void checkMouse(const MouseReport& report, const Rect& desktop) {
    const auto events = decodeMouse(report, desktop, 0);
    // One report yields at most a wheel up, a wheel down, a press and a release, even with all its
    // button bits set.
    require(events.size() <= 4);
    for (const InputEvent& e : events) {
        require(e.type == EventType::Mouse);
        require(e.mouse.row >= 0 && e.mouse.row < desktop.height);
        require(e.mouse.col >= 0 && e.mouse.col < desktop.width);
    }
    if (desktop.empty()) require(events.empty());
}

// pressOpen belongs to the caller because a press and its release may arrive in different reads. A
// second press before the release is accepted, but a second release needs a new press.
void checkDecodedMouse(const std::vector<InputEvent>& events, const Rect& desktop,
                       bool& pressOpen) {
    for (const InputEvent& e : events) {
        require(e.type == EventType::Mouse);
        require(e.mouse.row >= 0 && e.mouse.row < desktop.height);
        require(e.mouse.col >= 0 && e.mouse.col < desktop.width);
        if (e.mouse.action == MouseAction::Press) pressOpen = true;
        if (e.mouse.action == MouseAction::Release) {
            require(pressOpen);
            pressOpen = false;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::DecoderInput in = fuzz::decodeDecoderInput(data, size);
    LineEditor editor;
    // The header's desktop size doubles as editor settings: a limit of 0 to 39, where 0 skips the
    // length check below, and a field width of at least 1. Height 29 gives a field of 30, height
    // 60 one of 1.
    editor.maxLength = static_cast<std::size_t>(in.desktop.width) % 40;
    const int fieldWidth = 1 + in.desktop.height % 30;
    // Decoder and flag live for the whole input, so the fuzzer can build sequences of reports that
    // depend on each other.
    MouseDecoder mouse;
    bool pressOpen = false;

    for (const fuzz::Read& r : in.reads) {
        InputEvent e;
        switch (r.kind) {
            case fuzz::ReadKind::Char:
                e = decodeInput({RawInput::Kind::Char, r.value}, table());
                break;
            case fuzz::ReadKind::KeyCode:
                e = decodeInput({RawInput::Kind::KeyCode, r.value}, table());
                checkKeyCode(e, r.value, false);
                break;
            case fuzz::ReadKind::EscChar:
                e = decodeAfterEscape({RawInput::Kind::Char, r.value}, table());
                if (r.value == 27) require(e.type == EventType::None);
                // Digits are the one case where a key after ESC comes without Alt. '0' counts as
                // 10 and so means F10, which needs F1 to F10 to be consecutive in Key.
                if (r.value >= '0' && r.value <= '9') {
                    const int n = r.value == '0' ? 10 : r.value - '0';
                    require(e.type == EventType::Key && e.key.shift == shift::None &&
                            e.key.key == static_cast<Key>(static_cast<int>(Key::F1) + n - 1));
                } else if (e.type == EventType::Key) {
                    require((e.key.shift & shift::Alt) != 0);
                }
                break;
            case fuzz::ReadKind::EscKeyCode:
                e = decodeAfterEscape({RawInput::Kind::KeyCode, r.value}, table());
                checkKeyCode(e, r.value, true);
                break;
            case fuzz::ReadKind::Mouse:
                // The same report goes through the stateless decoder and then the stateful one,
                // whose result must also pair presses with releases.
                checkMouse(fuzz::mouseReportOf(r.value), in.desktop);
                checkDecodedMouse(mouse.decode(fuzz::mouseReportOf(r.value), in.desktop, 0),
                                  in.desktop, pressOpen);
                // Continues the loop over reads: mouse events never reach the key checks or the
                // editor.
                continue;
        }
        checkKey(e);
        if (e.type != EventType::Key) continue;
        editor.handleKey(e.key, fieldWidth);
        require(editor.caret() >= 0 &&
                static_cast<std::size_t>(editor.caret()) <= editor.text().size());
        // Start plus length is compared, so a selection that begins inside the text but runs past
        // its end is caught too.
        require(editor.selectionStart() >= 0 &&
                static_cast<std::size_t>(editor.selectionStart() + editor.selectionLength()) <=
                    editor.text().size());
        if (editor.maxLength != 0) require(editor.text().size() <= editor.maxLength);
        const int first = editor.firstVisible(fieldWidth);
        require(first >= 0 && static_cast<std::size_t>(first) <= editor.text().size());
    }
    return 0;
}
