/*
 * Decodes the first character of each byte string under the "C" locale, checks its value and
 * length, and encodes the valid ones back to the same bytes.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/name_text.hpp"

namespace velkaro::platform {
namespace {

// Whatever the C library's locale: the program's names are UTF-8 on Windows.
TEST(Win32NameText, NamesAreUtf8InEveryLocale) {
    std::setlocale(LC_CTYPE, "C");
    struct Case {
        std::string bytes;
        char32_t ch;
        std::size_t length;
    };
    // Malformed input gives kNoCharacter with length 1, so a caller can step on by one byte. The
    // cases are a cut-off sequence, an overlong zero, an encoded surrogate, a byte UTF-8 never
    // uses and a sequence broken by "A".
    for (const Case& c : {Case{"A", U'A', 1}, Case{"\xC3\xA9t\xC3\xA9", U'é', 2},
                          Case{"\xE3\x82\xB2", U'ゲ', 3}, Case{"\xF0\x9F\x98\x80", U'\U0001F600', 4},
                          Case{"\xC3", kNoCharacter, 1}, Case{"\xC0\x80", kNoCharacter, 1},
                          Case{"\xED\xA0\x80", kNoCharacter, 1}, Case{"\xFF", kNoCharacter, 1},
                          Case{"\xE3\x82" "A", kNoCharacter, 1}}) {
        const NameCharacter got = nameCharacterAt(c.bytes);
        EXPECT_EQ(got.ch, c.ch) << c.bytes;
        EXPECT_EQ(got.length, c.length) << c.bytes;
        if (c.ch != kNoCharacter) {
            EXPECT_EQ(nameBytesOf(c.ch), c.bytes.substr(0, c.length));
        }
    }
    EXPECT_EQ(nameBytesOf(0), std::nullopt);
    EXPECT_EQ(nameBytesOf(0xD800), std::nullopt);
}

}  // namespace
}  // namespace velkaro::platform
