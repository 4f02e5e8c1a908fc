#pragma once
// How the input decoder fuzz target reads its input, shared with the seed
// writer. A header of four bytes places the desktop on the terminal (row and
// column signed, height and width unsigned); then come reads of five bytes
// each: a kind byte and a 32-bit little-endian value.
//   kind % 5 == 0: a character read        1: a function-key code read
//              2: ESC, then a character    3: ESC, then a function-key code
//              4: a mouse report: value bytes 0 and 1 are the row and column
//                 (signed), byte 2 the button bits (pressed, released,
//                 clicked, wheel up, wheel down)
// A short last read is dropped. The function-key codes of the table are
// kFirstKeyCode upwards, one per entry of tableKeys().

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/event.hpp"
#include "ui/geometry.hpp"
#include "ui/term/input_decoder.hpp"

namespace velkaro::ui::term::fuzz {

inline constexpr int kFirstKeyCode = 0x101;

enum class ReadKind : std::uint8_t { Char, KeyCode, EscChar, EscKeyCode, Mouse };
inline constexpr std::uint8_t kReadKinds = 5;

struct Read {
    ReadKind kind = ReadKind::Char;
    std::int32_t value = 0;
};

struct TableKey {
    Key key;
    int shift;
};

// Plain keys, then every modified key xterm sends.
inline std::vector<TableKey> tableKeys() {
    std::vector<TableKey> keys;
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Home, Key::End, Key::PageUp,
                  Key::PageDown, Key::Insert, Key::Delete, Key::BackTab, Key::Backspace, Key::Enter,
                  Key::F1, Key::F10, Key::F12})
        keys.push_back({k, shift::None});
    for (const ModifiedKey& m : modifiedKeys()) keys.push_back({m.key, m.shift});
    return keys;
}

inline KeyTable fuzzKeyTable() {
    KeyTable table;
    int code = kFirstKeyCode;
    for (const TableKey& k : tableKeys()) table.add(code++, k.key, k.shift);
    return table;
}

// A byte read as a signed value, -128 to 127.
inline int signedByte(std::uint32_t b) {
    b &= 0xFF;
    return b < 0x80 ? static_cast<int>(b) : static_cast<int>(b) - 0x100;
}

struct DecoderInput {
    Rect desktop;
    std::vector<Read> reads;
};

inline DecoderInput decodeDecoderInput(const std::uint8_t* data, std::size_t size) {
    DecoderInput in;
    if (size < 4) return in;
    in.desktop = {signedByte(data[0]), signedByte(data[1]), data[2], data[3]};
    for (std::size_t at = 4; at + 5 <= size; at += 5) {
        const auto v =
            static_cast<std::uint32_t>(data[at + 1] | data[at + 2] << 8 | data[at + 3] << 16) |
            std::uint32_t{data[at + 4]} << 24;
        in.reads.push_back(
            {static_cast<ReadKind>(data[at] % kReadKinds), static_cast<std::int32_t>(v)});
    }
    return in;
}

inline std::string encodeDecoderInput(const DecoderInput& in) {
    std::string out;
    for (int v : {in.desktop.row, in.desktop.col, in.desktop.height, in.desktop.width})
        out += static_cast<char>(static_cast<std::uint8_t>(v));
    for (const Read& r : in.reads) {
        out += static_cast<char>(r.kind);
        const auto v = static_cast<std::uint32_t>(r.value);
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return out;
}

// The value of a mouse read.
inline std::int32_t mouseValue(int row, int col, bool pressed, bool released, bool clicked,
                               bool wheelUp = false, bool wheelDown = false) {
    const unsigned bits = (pressed ? 1u : 0u) | (released ? 2u : 0u) | (clicked ? 4u : 0u) |
                          (wheelUp ? 8u : 0u) | (wheelDown ? 16u : 0u);
    return static_cast<std::int32_t>(
        static_cast<std::uint8_t>(row) |
        static_cast<std::uint32_t>(static_cast<std::uint8_t>(col)) << 8 | bits << 16);
}

inline MouseReport mouseReportOf(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    MouseReport r;
    r.row = signedByte(v);
    r.col = signedByte(v >> 8);
    const unsigned bits = (v >> 16) & 0xFF;
    r.pressed = bits & 1u;
    r.released = bits & 2u;
    r.clicked = bits & 4u;
    r.wheelUp = bits & 8u;
    r.wheelDown = bits & 16u;
    return r;
}

}  // namespace velkaro::ui::term::fuzz
