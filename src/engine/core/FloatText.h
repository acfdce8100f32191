#pragma once
// Floats to text and back without std::to_chars / std::from_chars, which not every standard
// library we build with has for floating point. The text is the one std::to_chars gives:
// the fewest significant digits that read back to the same float, plain or with an exponent
// (whichever is shorter, plain on a tie): 0.1f is "0.1", 1e6f is "1e+06", 123456.f is
// "123456".
#include <string>
#include <string_view>

namespace engine {

std::string ShortestFloat(float value);

// The whole text as a float, as std::from_chars reads it: an optional '-', digits with an
// optional point and exponent, or inf / nan; no spaces, no '+', no hexadecimal. False
// (and `out` untouched) for anything else, or a value out of a float's range.
bool ParseFloat(std::string_view text, float& out);

}  // namespace engine
