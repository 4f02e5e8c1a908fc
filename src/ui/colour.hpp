#pragma once
#include <cstdint>

namespace velkaro::ui {

// A colour of the 16-colour VGA text palette (not ANSI order: 1 is blue, 4 red).
using Colour = std::uint8_t;

namespace vga {
inline constexpr Colour Black = 0;
inline constexpr Colour Blue = 1;
inline constexpr Colour Green = 2;
inline constexpr Colour Cyan = 3;
inline constexpr Colour Red = 4;
inline constexpr Colour Magenta = 5;
inline constexpr Colour Brown = 6;
inline constexpr Colour LightGrey = 7;
inline constexpr Colour DarkGrey = 8;
inline constexpr Colour LightBlue = 9;
inline constexpr Colour LightGreen = 10;
inline constexpr Colour LightCyan = 11;
inline constexpr Colour LightRed = 12;
inline constexpr Colour LightMagenta = 13;
inline constexpr Colour Yellow = 14;
inline constexpr Colour White = 15;
}  // namespace vga

}  // namespace velkaro::ui
