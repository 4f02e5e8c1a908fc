// NumericValue and StepNumericText on arbitrary text. The first byte picks
// the key, the shift state and the limits; the rest is the box's text.
// Besides not crashing: leading blanks never change a value, rounding stays
// within half a unit, limited integers stay within their limits, and a step
// never passes the limit it is checked against nor shows a text that does not
// read back as a number.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "text/fuzz/numeric_text_fuzz_input.hpp"
#include "text/numeric_text.hpp"

namespace {

using namespace velkaro;
using text::fuzz::StepCase;

void require(bool condition) {
    if (!condition) std::abort();
}

void values(std::string_view text) {
    const double v = text::NumericValue(text);
    require(!std::isnan(v));
    require(text::NumericValue(" " + std::string(text)) == v);
    if (std::isfinite(v)) {
        const double r = text::roundHalfEven(v);
        require(r == std::trunc(r) && std::fabs(r - v) <= 0.5);
    }
    for (const auto& [low, high] : {std::pair{0LL, 255LL}, std::pair{-32768LL, 32767LL},
                                    std::pair{-2147483648LL, 2147483647LL}}) {
        const long long n = text::toLimitedInteger(v, low, high);
        require(n >= low && n <= high);
    }
}

void step(const StepCase& c) {
    const std::string out =
        text::StepNumericText(c.text, c.keyCode, c.shiftState, c.upper, c.lower);
    const bool arrow = c.keyCode == text::keycode::Up || c.keyCode == text::keycode::Down;
    if (!arrow) {
        require(out == c.text);
        return;
    }
    // Whatever it stepped from, the text is a number that reads back.
    require(!out.empty() && out.find_first_not_of("0123456789.+-e") == std::string::npos);
    const double after = text::NumericValue(out);
    require(std::fabs(after) <= std::numeric_limits<float>::max());
    if (c.keyCode == text::keycode::Up) require(after <= c.upper);
    else require(after >= c.lower);
    const double read = text::NumericValue(c.text);
    if (std::fabs(read) > std::numeric_limits<float>::max()) return;
    const auto before = static_cast<float>(read);

    // Whole numbers of moderate size are exact in single precision.
    if (before != std::trunc(before) || std::fabs(before) > 1e6f) return;
    const int shift = c.shiftState;
    const double size = shift == text::shift::Shift                       ? 10
                        : shift == text::shift::Ctrl                      ? 100
                        : shift == (text::shift::Shift | text::shift::Ctrl) ? 1000
                                                                        : 1;
    double want = c.keyCode == text::keycode::Up ? before + size : before - size;
    if (c.keyCode == text::keycode::Up && want > c.upper) want = c.upper;
    if (c.keyCode == text::keycode::Down && want < c.lower) want = c.lower;
    require(out == std::to_string(static_cast<long long>(want)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const StepCase c = text::fuzz::decodeStepCase(data, size);
    values(c.text);
    step(c);
    return 0;
}
