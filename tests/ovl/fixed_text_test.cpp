/*
 * Checks text fields of a fixed number of bytes: shorter text is filled up, longer text is cut,
 * and raw bytes are kept unchanged.
 */
#include "ovl/fixed_text.hpp"

#include <gtest/gtest.h>

namespace velkaro::ovl {
namespace {

TEST(FixedText, AssignmentFillsWithBlanksOrCuts) {
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"", "     "}, {"XW", "XW   "}, {"XWCP1", "XWCP1"}, {"XWCP12", "XWCP1"}, {"A B", "A B  "},
    };
    for (const auto& c : cases) {
        FixedText<5> field;
        field = c.text;
        EXPECT_EQ(field.str(), c.stored) << c.text;
        EXPECT_EQ(FixedText<5>(c.text).str(), c.stored) << c.text;
    }
}

TEST(FixedText, FillByteCanBeChosen) {
    FixedText<6> name("X-W", '\0');
    // The length 6 is needed, as the string would otherwise end at the first zero byte.
    EXPECT_EQ(name.str(), std::string("X-W\0\0\0", 6));
}

TEST(FixedText, KeepsStoredBytesExactly) {
    const std::array<std::uint8_t, 4> stored = {'A', 0x00, ' ', 0xFF};
    FixedText<4> field = FixedText<4>::fromBytes(stored);
    EXPECT_EQ(field.bytes(), stored);
    EXPECT_EQ(field.str(), std::string("A\0 \xFF", 4));
    // Equality covers the filler too: these stored bytes differ from "A" followed by blanks.
    EXPECT_NE(field, FixedText<4>("A"));
    EXPECT_EQ(FixedText<4>().str(), std::string(4, '\0'));
}

}  // namespace
}  // namespace velkaro::ovl
