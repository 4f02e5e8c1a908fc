// Reading numbers from box texts and stepping them with the arrow keys.
#include "text/numeric_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/key_codes.hpp"

namespace velkaro::text {
namespace {

TEST(NumericValue, ReadsTheNumberAtTheStart) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"", 0},          {"   ", 0},        {"abc", 0},      {"12abc", 12},  {"  42", 42},
        {"-7", -7},       {"+5", 5},         {"2.5", 2.5},    {".5", 0.5},    {"-.5", -0.5},
        {"3.", 3},        {"1e3", 1000},     {"12e", 12},     {"1e+2x", 100}, {"-", 0},
        {"- 5", 0},       {"12 34", 12},     {"32000.4", 32000.4},            {"0x10", 0},
        {std::string("7\0", 2), 7},
    };
    for (const auto& [text, expected] : cases) EXPECT_DOUBLE_EQ(NumericValue(text), expected) << text;
}

TEST(NumericValue, WholeNumbersReadAsTheCLibraryReadsThem) {
    for (const char* text : {"0", "-0", "+0", "007", "-32768", "32000", "999999999999999",
                             "-999999999999999", "1000000000000000", "9007199254740993",
                             "123456789012345678901234567890", " \t-12", "255 ", "40,5"}) {
        const double read = NumericValue(text);
        const double expected = std::strtod(text, nullptr);
        EXPECT_EQ(read, expected) << text;
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << text;
    }
}

TEST(NumericValue, RoundsHalvesToTheEvenNeighbour) {
    const std::vector<std::pair<double, long long>> cases = {
        {2.5, 2}, {3.5, 4}, {0.4, 0}, {0.5, 0}, {1.5, 2}, {-0.5, 0}, {12.5, 12}, {13.5, 14},
        {254.5, 254}, {255.5, 255},  // limited
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(toLimitedInteger(value, 0, 255), expected) << value;
}

struct StepCase {
    std::string text;
    int key;
    int shift;
    double upper;
    std::string expected;
};

TEST(StepNumericText, StepsAndLimits) {
    const int up = keycode::Up, down = keycode::Down;
    const int S = shift::Shift, C = shift::Ctrl, A = shift::Alt;
    const std::vector<StepCase> cases = {
        {"5", up, 0, 32000, "6"},
        {"5", up, S, 32000, "15"},
        {"5", up, C, 32000, "105"},
        {"5", up, S | C, 32000, "1005"},
        {"5", up, A, 32000, "6"},          // Alt: 1
        {"5", up, S | A, 32000, "6"},      // any combination with Alt: 1
        {"5", up, S | C | A, 32000, "6"},
        {"31950", up, C, 32000, "32000"},  // stops at the upper limit
        {"500", down, S | C, 32000, "0"},  // stops at the lower limit
        {"40000", down, 0, 32000, "39999"},  // down does not apply the upper limit
        {"-7", up, 0, 32000, "-6"},        // up does not apply the lower limit
        {"250", up, S, 255, "255"},
        {"2.5", up, 0, 32000, "3.5"},      // single precision keeps the fraction
        {"", up, 0, 255, "1"},
        {"abc", down, 0, 255, "0"},
        {"12", 65, 0, 255, "12"},          // other keys: unchanged
        {"x12", 13, 0, 255, "x12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepNumericText(c.text, c.key, c.shift, c.upper, 0), c.expected)
            << c.text << " key " << c.key << " shift " << c.shift;
}

TEST(StepNumericText, WorksInSinglePrecision) {
    // 16777217 is not a single-precision number: adding 1 to 16777216 stays.
    EXPECT_EQ(StepNumericText("16777216", keycode::Up, 0, 1e9, 0), "16777216");
    EXPECT_EQ(StepNumericText("0.1", keycode::Up, 0, 32000, 0), "1.1");
}

// Past single precision a number steps from the value its box's store would
// give it (by default the stepping limits); no text is "inf" or "-inf".
TEST(StepNumericText, BeyondSinglePrecisionStepsFromTheStoredValue) {
    const int up = keycode::Up, down = keycode::Down;
    struct Case {
        const char* text;
        int key;
        PastSingle past;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"-1e40", up, {32000, 32000}, "32000"},
        {"-1e40", down, {32000, 32000}, "31999"},
        {"1e40", down, {-32768, 32767}, "32766"},
        {"-1e40", up, {-32768, 32767}, "-32767"},
        {"1e400", down, {-32768, 255}, "254"},
        {"-1e400", down, {-32768, 255}, "-32000"},
        {"3.5e38", up, {-1, 7}, "8"},
        {"3.4e38", up, {-1, 7}, "32000"},
        {"-3.4e38", down, {-1, 7}, "-32000"},
        {"-3.4e38", up, {-1, 7}, "-3.4e+38"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepNumericText(c.text, c.key, 0, 32000, -32000, c.past), c.expected) << c.text;
    EXPECT_EQ(StepNumericText("-1e40", up, 0, 255, 0), "1");
    EXPECT_EQ(StepNumericText("1e40", down, 0, 255, 0), "254");
}

}  // namespace
}  // namespace velkaro::text
