// The name of a file without its folders.
#pragma once

#include <string>
#include <string_view>

namespace talverwick {

// What follows the last "/" or "\" of `path` ("nets/and.net" -> "and.net"); the whole path
// when it has neither.
inline std::string BareName(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace talverwick
