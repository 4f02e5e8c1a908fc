// Names on Windows are UTF-16 on the disk and UTF-8 in the program
// (platform/win32_text.hpp), whatever the console's or the C library's locale.

#include "platform/name_text.hpp"

namespace velkaro::platform {

NameCharacter nameCharacterAt(std::string_view bytes) {
    if (bytes.empty()) return {kNoCharacter, 1};
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || bytes.size() < length) return {kNoCharacter, 1};
    char32_t ch = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) != 0x80) return {kNoCharacter, 1};
        ch = ch << 6 | (b & 0x3F);
    }
    // Overlong forms, surrogates and what lies past U+10FFFF are no characters.
    const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (ch < least || ch > 0x10FFFF || (ch >= 0xD800 && ch < 0xE000)) return {kNoCharacter, 1};
    return {ch, length};
}

std::optional<std::string> nameBytesOf(char32_t ch) {
    if (ch == 0 || ch > 0x10FFFF || (ch >= 0xD800 && ch < 0xE000)) return std::nullopt;
    std::string out;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | ch >> 6);
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | ch >> 12);
        out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ch >> 18);
        out += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
    return out;
}

}  // namespace velkaro::platform
