/*
 * Converts between the bytes of a file name and single characters with the C library's multibyte
 * functions, each call starting from a fresh conversion state so that none depends on the one
 * before.
 */
#include "platform/name_text.hpp"

#include <climits>
#include <cwchar>

namespace velkaro::platform {

NameCharacter nameCharacterAt(std::string_view bytes) {
    if (bytes.empty()) return {kNoCharacter, 1};
    std::mbstate_t state{};
    wchar_t wc = 0;
    const std::size_t n = std::mbrtowc(&wc, bytes.data(), bytes.size(), &state);
    // (size_t)-1: no character; -2: cut short; 0: the NUL byte.
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2))
        return {kNoCharacter, 1};
    if (n == 0) return {U'\0', 1};
    return {static_cast<char32_t>(wc), n};
}

std::optional<std::string> nameBytesOf(char32_t ch) {
    // Zero is refused because it would come out as a NUL byte, which no file name can hold; the
    // upper bound keeps the cast to wchar_t from changing the value.
    if (ch == 0 || ch > WCHAR_MAX) return std::nullopt;
    std::mbstate_t state{};
    char out[MB_LEN_MAX];
    const std::size_t n = std::wcrtomb(out, static_cast<wchar_t>(ch), &state);
    if (n == static_cast<std::size_t>(-1)) return std::nullopt;
    return std::string(out, n);
}

}  // namespace velkaro::platform
