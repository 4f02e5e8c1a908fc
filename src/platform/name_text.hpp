#pragma once
// Names of files and folders as text. The file system holds a name as bytes;
// the user's locale (its LC_CTYPE) says which characters they are, UTF-8 in a
// UTF-8 locale. Names are kept as their bytes and read only to be shown, so a
// name that is no text in the locale still names its file.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velkaro::platform {

struct NameCharacter {
    // What the bytes stand for; kNoCharacter for a byte that starts none.
    char32_t ch = 0;
    std::size_t length = 1;  // bytes, at least 1
};

inline constexpr char32_t kNoCharacter = U'\uFFFD';

// The character at the start of `bytes` (not empty), as the locale reads it;
// a byte that starts no whole character is taken alone.
NameCharacter nameCharacterAt(std::string_view bytes);

// The bytes the locale writes a character of a name as; none where it has no
// such character (anything but ASCII in the C locale).
std::optional<std::string> nameBytesOf(char32_t ch);

}  // namespace velkaro::platform
