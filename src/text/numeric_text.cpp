/*
 * Reads numbers from free text, rounds and limits them, and steps a text up or down by a key
 * press. A step goes from NumericValue into single precision, is added or subtracted, held to a
 * limit and printed by formatSingle. Text without a leading number counts as 0, and whatever
 * follows the number is ignored.
 */
#include "text/numeric_text.hpp"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace velkaro::text {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

double NumericValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t firstDigit = i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    // A whole number of up to 15 digits, and every step to it, is exact in a
    // double: strtod would give the same. Most boxes hold one.
    const bool more = i < text.size() && (text[i] == '.' || text[i] == 'e' || text[i] == 'E');
    if (digits > 0 && digits <= 15 && !more) {
        double whole = 0;
        for (std::size_t k = firstDigit; k < i; ++k) whole = whole * 10 + (text[k] - '0');
        return negative ? -whole : whole;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    // An exponent counts only when digits follow it ("12e" is 12).
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) ++j;
            i = j;
        }
    }
    // strtod needs a terminated string, which a view does not promise. Passing just the scanned
    // part also keeps it from accepting forms such as "inf" or hexadecimal.
    const std::string number(text.substr(start, i - start));
    return std::strtod(number.c_str(), nullptr);
}

double roundHalfEven(double value) {
    const int previous = std::fegetround();
    // nearbyint follows the thread's current rounding mode, so it is set for the call and then put
    // back. 2.5 gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(previous);
    return r;
}

long long toLimitedInteger(double value, long long low, long long high) {
    if (std::isnan(value)) return 0;
    const double r = roundHalfEven(value);
    // Limits are applied before the cast, which is undefined for values a long long cannot hold:
    // with 0 to 255, an infinite value gives 255.
    if (r < static_cast<double>(low)) return low;
    if (r > static_cast<double>(high)) return high;
    return static_cast<long long>(r);
}

std::string formatSingle(float value) {
    if (value == 0.0f) return "0";  // no "-0"
    char buf[64];
    // Whole numbers are printed in full, where "%.7g" would turn 16777216 into "1.677722e+07".
    // Seven digits hide the single-precision error of fractions, so 0.1f shows as "0.1".
    if (std::isfinite(value) && std::fabs(value) < 1e15f && value == std::trunc(value)) {
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
    } else {
        std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    }
    return buf;
}

std::string StepNumericText(std::string_view text, int keyCode, int shiftState, double upper,
                            double lower) {
    // The limits themselves stand in for numbers too large for a float.
    return StepNumericText(text, keyCode, shiftState, upper, lower, {lower, upper});
}

std::string StepNumericText(std::string_view text, int keyCode, int shiftState, double upper,
                            double lower, PastSingle past) {
    if (keyCode != keycode::Up && keyCode != keycode::Down) return std::string(text);
    float step = 1.0f;
    // Compared as a whole, not bit by bit: any combination with Alt steps by 1.
    if (shiftState == shift::Shift) step = 10.0f;
    else if (shiftState == shift::Ctrl) step = 100.0f;
    else if (shiftState == (shift::Shift | shift::Ctrl)) step = 1000.0f;
    const double read = NumericValue(text);
    // No float holds it, and "inf" would read back as 0.
    const bool beyond = std::fabs(read) > static_cast<double>(std::numeric_limits<float>::max());
    float v = static_cast<float>(beyond ? (read < 0 ? past.below : past.above) : read);
    if (keyCode == keycode::Up) {
        v = v + step;
        // Only the limit in the direction of the step is applied. With limits 0 and 255, Up turns
        // "300" into 255 but "-5" into -4, and Down turns "300" into 299.
        if (v > static_cast<float>(upper)) v = static_cast<float>(upper);
    } else {
        v = v - step;
        if (v < static_cast<float>(lower)) v = static_cast<float>(lower);
    }
    return formatSingle(v);
}

}  // namespace velkaro::text
