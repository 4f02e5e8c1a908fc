#pragma once
// Numbers in box texts: reading them the forgiving way the field boxes do,
// and stepping them with the arrow keys.

#include <string>
#include <string_view>

#include "text/key_codes.hpp"

namespace velkaro::text {


// The decimal number at the start of `text` after leading blanks; reading
// stops at the first character that cannot continue it. No number gives 0.
double NumericValue(std::string_view text);

// To the nearest integer, an exact half to the even neighbour (2.5 -> 2).
double roundHalfEven(double value);

// `value` rounded as above and limited to [low, high].
long long toLimitedInteger(double value, long long low, long long high);

// The text of a numeric box after an arrow key: Up adds and Down subtracts
// 10 (Shift), 100 (Ctrl), 1000 (Shift+Ctrl) or 1 (anything else, Alt
// included), in single precision; Up stops at `upper`, Down at `lower`.
// Other keys give the text back unchanged.
std::string StepNumericText(std::string_view text, int keyCode, int shiftState, double upper,
                            double lower);

// What a box's store makes of a number past the range of single precision,
// negative (`below`) and positive (`above`): stepping such a number starts
// from there, so a step never shows a text that reads back as something else.
struct PastSingle {
    double below;
    double above;
};
// The same, for a box whose store gives `past` beyond single precision. The
// form without it takes the stepping limits: `lower` below, `upper` above.
std::string StepNumericText(std::string_view text, int keyCode, int shiftState, double upper,
                            double lower, PastSingle past);

// A single-precision value as the boxes show it: whole numbers without a
// decimal point, otherwise up to seven significant digits.
std::string formatSingle(float value);

}  // namespace velkaro::text
