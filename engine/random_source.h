// The program's one pseudo-random generator, behind a seam so tests can fix its sequence.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace talverwick {

// Uniform values r with 0 <= r < 1, in single precision.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Starts a new sequence from a new seed; the random starts call it before each draw of
    // weights and of thresholds.
    virtual void Reseed() = 0;
    // The next value in [0, 1).
    virtual float Next() = 0;
    // The generator's whole state as one line of text, so that a saved network continues
    // the very same sequence when it is opened again. Empty when the generator cannot tell it.
    virtual std::string StateText() const { return {}; }
    // Puts back a state that StateText gave. False, and nothing changed, when `text` is not
    // such a state.
    virtual bool RestoreStateText(std::string_view text) {
        (void)text;
        return false;
    }
};

// True when `text` is a state a MersenneRandomSource gives and takes: 313 whole numbers
// separated by single blanks, the last (the position in the state) at most 312.
bool IsMersenneStateText(std::string_view text);

// A 64-bit Mersenne twister; its seeds come from `NextSeed`.
class MersenneRandomSource : public RandomSource {
public:
    void Reseed() override;
    float Next() override;
    std::string StateText() const override;
    bool RestoreStateText(std::string_view text) override;

protected:
    explicit MersenneRandomSource(std::uint64_t seed) : engine_(seed) {}
    virtual std::uint64_t NextSeed() = 0;

private:
    std::mt19937_64 engine_;
};

// Seeded from the clock mixed with the system's random device, at start and at every Reseed.
class ClockRandomSource final : public MersenneRandomSource {
public:
    ClockRandomSource();

protected:
    std::uint64_t NextSeed() override;
};

// A repeatable sequence: the n-th Reseed seeds with a value derived from `seed` and n.
class SeededRandomSource final : public MersenneRandomSource {
public:
    explicit SeededRandomSource(std::uint64_t seed);

protected:
    std::uint64_t NextSeed() override;

private:
    std::uint64_t seed_;
    std::uint64_t reseeds_ = 0;
};

// A seed written as a whole number from 0 to 18446744073709551615 (digits only), or nothing.
std::optional<std::uint64_t> ParseSeed(std::string_view text);

} // namespace talverwick
