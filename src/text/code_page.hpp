#pragma once
// The game's character set: bytes below 0x80 are ASCII, the upper half is
// the DOS code page the game draws with. Used wherever bytes of names meet
// text of the user's (the screen, typed characters, dumps and patches).

#include <optional>
#include <string>
#include <string_view>

namespace velkaro::text {

// The character a byte of game text stands for; control bytes map to
// themselves (callers that show them pick a placeholder).
char32_t codePageGlyph(unsigned char byte);
// The byte of a character, or nothing for a character the code page lacks.
std::optional<unsigned char> codePageByte(char32_t ch);

void appendUtf8(std::string& out, char32_t ch);
// The characters of well-formed UTF-8, or nothing.
std::optional<std::u32string> decodeUtf8(std::string_view in);

}  // namespace velkaro::text
