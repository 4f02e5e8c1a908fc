#pragma once
// How the numeric text fuzz target reads its input, shared with the seed
// writer: one control byte, then the text. Bits 0-1 of the control byte are
// the key (Up, Down, Enter, Left), bits 2-4 the shift state (1 Shift, 2 Ctrl,
// 4 Alt), bits 5-6 the limits (the field boxes', the byte boxes', the rack
// boxes', the projectile boxes').

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/key_codes.hpp"

namespace velkaro::text::fuzz {

struct StepCase {
    int keyCode = keycode::Up;
    int shiftState = shift::None;
    double upper = 32000;
    double lower = 0;
    std::string text;
};

inline constexpr std::array<int, 4> kStepKeys = {keycode::Up, keycode::Down,
                                                 keycode::Enter, keycode::Left};
struct StepLimits {
    double lower, upper;
};
inline constexpr std::array<StepLimits, 4> kStepLimits = {
    {{0, 32000}, {0, 255}, {-32000, 32000}, {0, 32000}}};

inline StepCase decodeStepCase(const std::uint8_t* data, std::size_t size) {
    StepCase c;
    if (size == 0) return c;
    const std::uint8_t control = data[0];
    c.keyCode = kStepKeys[control & 3u];
    c.shiftState = (control >> 2) & 7;
    const StepLimits limits = kStepLimits[(control >> 5) & 3u];
    c.lower = limits.lower;
    c.upper = limits.upper;
    c.text.assign(data + 1, data + size);
    return c;
}

// The input that decodes to this key (index into kStepKeys), shift, limits and text.
inline std::string encodeStepCase(unsigned key, unsigned shiftState, unsigned limits,
                                  std::string_view text) {
    std::string out(1, static_cast<char>((key & 3u) | (shiftState & 7u) << 2 | (limits & 3u) << 5));
    out += text;
    return out;
}

}  // namespace velkaro::text::fuzz
