// Numbers typed into the setup page's boxes: reading a box text as a number, and turning a
// number into a whole number the way the trainer does (nearest, halves to the even neighbour).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace talverwick {

// Reads the number a box text stands for. The page supplies one that follows the user's
// regional rules; CLocaleNumberReader below reads the C form for the batch trainer and tests.
class BoxNumberReader {
public:
    virtual ~BoxNumberReader() = default;
    // The finite number written in `text` (UTF-8); nothing when the text is empty, is not a
    // number, is "nan" or "inf", or lies outside the range of a double.
    virtual std::optional<double> ReadNumber(std::string_view text) const = 0;
};

// Reads numbers in the C form: optional sign, digits with a period as decimal point, optional
// exponent ("-1.5", "+.5", "2e3"). Blanks and tabs before and after the number are allowed;
// nothing else is. Values too small for a double (such as "1e-400") count as out of range.
class CLocaleNumberReader final : public BoxNumberReader {
public:
    std::optional<double> ReadNumber(std::string_view text) const override;
};

// `x` rounded to the nearest whole number, a half going to the even neighbour (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2). Not-a-number and infinities come back unchanged.
double RoundHalfEven(double x);

// `x` rounded half to even, when the result lies within the 32-bit signed range.
std::optional<std::int32_t> WholeNumber32(double x);

} // namespace talverwick
