#include "ui/term/narrow_glyphs.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace velkaro::ui::term {

namespace {

// Sorted by character.
constexpr std::array<std::pair<char32_t, char>, 45> kLineDrawing = {{
    {U'\u00A3', '}'},  // pound sign
    {U'\u00B0', 'f'},  // degree
    {U'\u00B1', 'g'},  // plus-minus
    {U'\u00B7', '~'},  // middle dot: the mark of control bytes
    {U'\u03C0', '{'},  // pi
    {U'\u2022', '~'},  // bullet
    {U'\u2190', ','},  // left arrow
    {U'\u2191', '-'},  // up arrow
    {U'\u2192', '+'},  // right arrow
    {U'\u2193', '.'},  // down arrow
    {U'\u2260', '|'},  // not equal
    {U'\u2264', 'y'},  // less or equal
    {U'\u2265', 'z'},  // greater or equal
    {U'\u2500', 'q'},  // single lines and their joints
    {U'\u2502', 'x'},  // │
    {U'\u250C', 'l'},  // ┌
    {U'\u2510', 'k'},  // ┐
    {U'\u2514', 'm'},  // └
    {U'\u2518', 'j'},  // ┘
    {U'\u251C', 't'},  // ├
    {U'\u2524', 'u'},  // ┤
    {U'\u252C', 'w'},  // ┬
    {U'\u2534', 'v'},  // ┴
    {U'\u253C', 'n'},  // ┼
    {U'\u2550', 'q'},  // double lines, drawn single
    {U'\u2551', 'x'},  // ║
    {U'\u2554', 'l'},  // ╔
    {U'\u2557', 'k'},  // ╗
    {U'\u255A', 'm'},  // ╚
    {U'\u255D', 'j'},  // ╝
    {U'\u2560', 't'},  // ╠
    {U'\u2563', 'u'},  // ╣
    {U'\u2566', 'w'},  // ╦
    {U'\u2569', 'v'},  // ╩
    {U'\u256C', 'n'},  // ╬
    {U'\u2588', '0'},  // full block
    {U'\u2591', 'a'},  // light shade
    {U'\u2592', 'a'},  // medium shade
    {U'\u2593', 'a'},  // dark shade
    {U'\u25A0', '0'},  // black square
    {U'\u25B2', '-'},  // triangles as arrows: up
    {U'\u25B6', '+'},  // right
    {U'\u25BA', '+'},  // right pointer
    {U'\u25BC', '.'},  // down
    {U'\u25C4', ','},  // left pointer
}};

static_assert(std::is_sorted(kLineDrawing.begin(), kLineDrawing.end()));

}  // namespace

NarrowGlyph narrowGlyph(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return {NarrowGlyph::Kind::Ascii, static_cast<char>(ch)};
    if (ch == U'\u2026') return {NarrowGlyph::Kind::Ascii, '~'};
    const auto it = std::lower_bound(kLineDrawing.begin(), kLineDrawing.end(), ch,
                                     [](const auto& e, char32_t c) { return e.first < c; });
    if (it != kLineDrawing.end() && it->first == ch)
        return {NarrowGlyph::Kind::LineDrawing, it->second};
    return {NarrowGlyph::Kind::Ascii, kNarrowPlaceholder};
}

}  // namespace velkaro::ui::term
