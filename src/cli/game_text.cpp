/*
 * Converts between the game's one-byte characters and UTF-8, character by character, giving up on
 * the whole text at the first one without a byte.
 */
#include "cli/game_text.hpp"

#include <cstdio>

#include "text/code_page.hpp"

namespace velkaro::cli {

std::string gameTextToUtf8(std::string_view bytes) {
    std::string out;
    // A plain char may be signed, which would make bytes above 127 negative.
    for (char b : bytes) text::appendUtf8(out, text::codePageGlyph(static_cast<unsigned char>(b)));
    return out;
}

std::optional<std::string> utf8ToGameText(std::string_view utf8, std::string* why) {
    const auto chars = text::decodeUtf8(utf8);
    if (!chars) {
        if (why) *why = "the text is not UTF-8";
        return std::nullopt;
    }
    std::string out;
    for (char32_t ch : *chars) {
        const auto byte = text::codePageByte(ch);
        if (!byte) {
            if (why) {
                std::string shown;
                text::appendUtf8(shown, ch);
                // Even a full 32-bit value fits: "U+", eight digits and the NUL take 11.
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
                *why = "\"" + shown + "\" (" + code + ") is not a character of the game";
            }
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
    }
    return out;
}

}  // namespace velkaro::cli
