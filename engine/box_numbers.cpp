/*
 * Reads a number typed in a box in the C locale, whatever the user's locale, and rounds doubles to
 * 32-bit whole numbers. ReadNumber trims spaces and tabs and allows one leading plus. It then
 * accepts only text that from_chars consumes whole and that gives a finite value. WholeNumber32
 * rounds half to even before it checks the int32 range.
 */
#include "box_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace talverwick {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<double> CLocaleNumberReader::ReadNumber(std::string_view text) const {
    text = TrimBlanks(text);
    // from_chars takes a leading minus but no plus; a plus must be followed by the number.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // So "+-3" and "++3" are refused, while "+3" reads as 3.
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Trailing text such as "3x", an out-of-range value, or a parsed "inf" or "nan" gives no
    // value.
    if (error != std::errc{} || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

double RoundHalfEven(double x) {
    if (!std::isfinite(x)) {
        return x;
    }
    const double below = std::floor(x);
    const double fraction = x - below; // exact for every double
    if (fraction > 0.5) {
        return below + 1.0;
    }
    if (fraction < 0.5) {
        return below;
    }
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2, because its
    // floor, -3, is odd.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

std::optional<std::int32_t> WholeNumber32(double x) {
    const double whole = RoundHalfEven(x);
    constexpr double kLow = std::numeric_limits<std::int32_t>::min();
    constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
    // The negated test also refuses NaN, which fails every comparison; 2147483647.5 rounds to
    // 2147483648 and is refused.
    if (!(whole >= kLow && whole <= kHigh)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(whole);
}

} // namespace talverwick
