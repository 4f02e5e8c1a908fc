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
    {U'\u2190', ','},  // arrows
    {U'\u2191', '-'},
    {U'\u2192', '+'},
    {U'\u2193', '.'},
    {U'\u2260', '|'},  // not equal
    {U'\u2264', 'y'},
    {U'\u2265', 'z'},
    {U'\u2500', 'q'},  // single lines
    {U'\u2502', 'x'},
    {U'\u250C', 'l'},
    {U'\u2510', 'k'},
    {U'\u2514', 'm'},
    {U'\u2518', 'j'},
    {U'\u251C', 't'},
    {U'\u2524', 'u'},
    {U'\u252C', 'w'},
    {U'\u2534', 'v'},
    {U'\u253C', 'n'},
    {U'\u2550', 'q'},  // double lines, drawn single
    {U'\u2551', 'x'},
    {U'\u2554', 'l'},
    {U'\u2557', 'k'},
    {U'\u255A', 'm'},
    {U'\u255D', 'j'},
    {U'\u2560', 't'},
    {U'\u2563', 'u'},
    {U'\u2566', 'w'},
    {U'\u2569', 'v'},
    {U'\u256C', 'n'},
    {U'\u2588', '0'},  // full block
    {U'\u2591', 'a'},  // shades
    {U'\u2592', 'a'},
    {U'\u2593', 'a'},
    {U'\u25A0', '0'},  // black square
    {U'\u25B2', '-'},  // triangles as arrows
    {U'\u25B6', '+'},
    {U'\u25BA', '+'},
    {U'\u25BC', '.'},
    {U'\u25C4', ','},
}};

static_assert(std::is_sorted(kLineDrawing.begin(), kLineDrawing.end()));

}  // namespace

NarrowGlyph narrowGlyph(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return {NarrowGlyph::Kind::Ascii, static_cast<char>(ch)};
    if (ch == U'\u2026') return {NarrowGlyph::Kind::Ascii, '~'};
    const auto it = std::lower_bound(kLineDrawing.begin(), kLineDrawing.end(), ch,
                                     [](const auto& e, char32_t c) { return e.first < c; });
    if (it != kLineDrawing.end() && it->first == ch) return {NarrowGlyph::Kind::LineDrawing, it->second};
    return {NarrowGlyph::Kind::Ascii, kNarrowPlaceholder};
}

}  // namespace velkaro::ui::term
