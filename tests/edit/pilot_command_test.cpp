// The score as the pilot dialog's box shows and reads it.
#include <gtest/gtest.h>

#include <limits>

#include "edit/pilot_command.hpp"

namespace velkaro::edit {
namespace {

// Checks both directions of the score's text: a number gets a leading space or a minus sign, and a
// text is read back as a 32-bit value.
TEST(PilotScore, ShownWithARoomForTheSignAndReadRoundedAndLimited) {
    EXPECT_EQ(scoreText(7), " 7");
    EXPECT_EQ(scoreText(0), " 0");
    EXPECT_EQ(scoreText(-7), "-7");
    using Limits = std::numeric_limits<std::int32_t>;
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Words after the number are
    // ignored.
    const struct {
        const char* text;
        std::int32_t score;
    } cases[] = {{" 9000", 9000}, {"-12", -12},          {"2.5", 2},
                 {"3.5", 4},      {"1e20", Limits::max()}, {"-1e20", Limits::min()},
                 {"", 0},         {"12 points", 12}};
    for (const auto& c : cases) EXPECT_EQ(scoreOf(c.text), c.score) << c.text;
}

}  // namespace
}  // namespace velkaro::edit
