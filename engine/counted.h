// Counts in messages, with the noun in the singular for exactly one: "1 output", "2 outputs".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talverwick {

// `count` and then `singular` when the count is 1 (or -1), else `plural`.
inline std::string Counted(std::int64_t count, std::string_view singular, std::string_view plural) {
    const bool one = count == 1 || count == -1;
    return std::to_string(count) + " " + std::string(one ? singular : plural);
}

} // namespace talverwick
