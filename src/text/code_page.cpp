/*
 * Converts single characters between code page 437 bytes and Unicode, and strings from UTF-8 to
 * code points. Both byte directions share one table, where an entry's index plus 0x80 is its byte,
 * and pass ASCII straight through. The UTF-8 pair C3 A9 decodes to U+00E9, which codePageByte
 * finds at index 2 and returns as 0x82; codePageGlyph and appendUtf8 lead back.
 */
#include "text/code_page.hpp"

#include <array>

namespace velkaro::text {

namespace {
// Code page 437, bytes 0x80 to 0xFF.
constexpr std::array<char32_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
}  // namespace

char32_t codePageGlyph(unsigned char byte) {
    return byte >= 0x80 ? kCp437High[byte - 0x80] : char32_t{byte};
}

std::optional<unsigned char> codePageByte(char32_t ch) {
    if (ch < 0x80) return static_cast<unsigned char>(ch);
    for (std::size_t i = 0; i < kCp437High.size(); ++i)
        if (kCp437High[i] == ch) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// The low bits go out in groups of six, and the lead byte holds the rest together with the length:
// U+2592 becomes E2 96 92. `ch` must be a Unicode character, since nothing here refuses a
// surrogate.
void appendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// One bad sequence discards the whole result; empty input gives an empty string, not nullopt.
std::optional<std::u32string> decodeUtf8(std::string_view in) {
    std::u32string out;
    for (std::size_t i = 0; i < in.size();) {
        const auto lead = static_cast<unsigned char>(in[i]);
        // How many continuation bytes the lead announces; -1 for a stray continuation byte or a
        // lead of F8 and above.
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
                  : (lead & 0xF8) == 0xF0 ? 3 : -1;
        // A sequence cut off by the end fails too: with C3 as the last byte, i + 1 equals the
        // size.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= in.size())
            return std::nullopt;
        // Strips the length marker: the mask is 1F, 0F or 07 for one, two or three more bytes, so
        // C3 leaves 3.
        char32_t ch = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(in[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            ch = (ch << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 gives 0, below the 0x80 that two bytes must reach, and is refused.
        if (ch < kLeast[extra] || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
            return std::nullopt;
        out += ch;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace velkaro::text
