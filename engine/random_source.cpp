/*
 * Implements the Mersenne-twister sources. Next scales the engine's top bits into [0, 1), and
 * Reseed seeds the engine from the subclass's NextSeed. StateText and RestoreStateText pass the
 * whole engine state as text in the classic locale. IsMersenneStateText checks a text's shape
 * before any restore is tried. The clock source mixes clock readings with the system random device
 * for every seed, while the seeded source derives each seed from its fixed seed and a reseed
 * count. ParseSeed reads a seed from digits alone.
 */
#include "random_source.h"

#include <charconv>
#include <chrono>
#include <locale>
#include <sstream>

namespace talverwick {

void MersenneRandomSource::Reseed() {
    engine_.seed(NextSeed());
}

float MersenneRandomSource::Next() {
    // The top 24 bits give every float of the form k / 2^24, all below 1.
    return static_cast<float>(engine_() >> 40) * (1.0f / 16777216.0f);
}

std::string MersenneRandomSource::StateText() const {
    std::ostringstream text;
    // The classic locale keeps digit grouping out of the numbers, so the text reads back the same
    // whatever the process locale.
    text.imbue(std::locale::classic());
    text << engine_;
    return text.str();
}

bool IsMersenneStateText(std::string_view text) {
    // 312 state words plus the trailing position make 313 numbers.
    constexpr std::size_t kWords = std::mt19937_64::state_size + 1;
    std::size_t words = 0;
    std::uint64_t word = 0;
    const char* c = text.data();
    const char* const end = text.data() + text.size();
    while (words < kWords) {
        const auto [stop, error] = std::from_chars(c, end, word);
        if (error != std::errc{} || stop == c) {
            return false;
        }
        ++words;
        c = stop;
        // A text that ends after a number leaves the loop here; if fewer than kWords numbers were
        // read, the count test below fails.
        if (c == end) {
            break;
        }
        // Anything but a single blank between numbers is refused, including a trailing blank or a
        // doubled one.
        if (*c != ' ') {
            return false;
        }
        ++c;
    }
    // word still holds the last number read, the position in the state, which must not exceed 312.
    return words == kWords && c == end && word <= std::mt19937_64::state_size;
}

bool MersenneRandomSource::RestoreStateText(std::string_view text) {
    if (!IsMersenneStateText(text)) {
        return false;
    }
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    // The state is read into a separate engine and assigned only on success, so a failed read
    // leaves engine_ unchanged.
    std::mt19937_64 restored;
    in >> restored;
    if (!in) {
        return false;
    }
    engine_ = restored;
    return true;
}

namespace {
std::uint64_t ClockSeed() {
    std::random_device device;
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto wall =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const std::uint64_t entropy = (std::uint64_t{device()} << 32) ^ device();
    // XOR joins the monotonic ticks, the wall time times a fixed multiplier, and 64 bits built
    // from two device draws.
    return ticks ^ (wall * 0x9E3779B97F4A7C15ull) ^ entropy;
}
} // namespace

ClockRandomSource::ClockRandomSource() : MersenneRandomSource(ClockSeed()) {}

std::uint64_t ClockRandomSource::NextSeed() {
    return ClockSeed();
}

SeededRandomSource::SeededRandomSource(std::uint64_t seed)
    : MersenneRandomSource(seed), seed_(seed) {}

std::uint64_t SeededRandomSource::NextSeed() {
    // splitmix64 of (seed, reseed count): distinct, repeatable sequences.
    std::uint64_t z = seed_ + (++reseeds_) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t seed = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    // from_chars takes no sign and no blanks, so "-1", " 5" and "5x" are all refused, and a value
    // above the 64-bit range gives an error.
    if (text.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return seed;
}

} // namespace talverwick
