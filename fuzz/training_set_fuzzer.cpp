// Fuzz target: the training-file reader on an arbitrary byte buffer.
//
// Fails on a crash, a sanitizer report or leak, a refusal whose message is not a clean sentence
// naming the file, an accepted set whose shape is inconsistent or larger than the input can
// hold (each number takes at least one character and one separator), or more memory held at
// once than a cap proportional to the input's size. An input without separators is also read
// as the one item of a tiny set, and must give exactly the number std::from_chars reads.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "allocation_cap.h"
#include "fuzz_check.h"
#include "training_file.h"

namespace talverwick::fuzz {
namespace {

// Whatever the input: the reader's room for one item beyond its chunk, names and messages.
constexpr std::size_t kFixedBytes = std::size_t{16} << 10;
// For each input byte: one byte of chunk buffer, and at most about 42 bytes for the two tables
// and the presentation order of a set the input can hold (row 0 and row padding included).
constexpr std::size_t kBytesPerInputByte = 48;

void CheckTable(const Table2D<double>& table, std::int32_t rows, std::int32_t cols) {
    Check(table.Rows() == rows && table.Cols() == cols, "table shape matches the header");
    for (std::int32_t c = 0; c <= cols; ++c) {
        Check(table(0, c) == 0.0, "row 0 is zero");
    }
    for (std::int32_t r = 1; r <= rows; ++r) {
        Check(table(r, 0) == 0.0, "column 0 is zero");
        for (std::int32_t c = 1; c <= cols; ++c) {
            Check(std::isfinite(table(r, c)), "every value read is finite");
        }
    }
}

void CheckSet(const TrainingSet& set, std::size_t inputSize) {
    const std::int64_t m = set.NumOutputs;
    const std::int64_t n = set.NumInputs;
    const std::int64_t p = set.NumPatterns;
    Check(m >= 1 && m <= kMaxCount && n >= 1 && n <= kMaxCount && p >= 1 && p <= kMaxCount,
          "counts lie within 1..32767");
    const std::int64_t values = p * (n + m);
    Check(2 * (4 + values) - 1 <= static_cast<std::int64_t>(inputSize),
          "the input is long enough to hold every number of the set");
    Check(set.TotalResponses == m * p, "TotalResponses is outputs times patterns");
    Check(set.PatternOrder.size() == static_cast<std::size_t>(p) + 1, "order has 0..patterns");
    CheckTable(set.InputPatterns, set.NumPatterns, set.NumInputs);
    CheckTable(set.DesiredOutputs, set.NumPatterns, set.NumOutputs);
}

// What one item stands for under the reader's rules: an optional plus, then what
// std::from_chars reads in general format; beyond the range of a double, what strtod reads in
// the C locale (underflow gives the nearest double). Nothing when it is not a finite number.
std::optional<double> ReferenceNumber(std::string_view item) {
    if (!item.empty() && item.front() == '+') {
        item.remove_prefix(1);
        if (!item.empty() && (item.front() == '+' || item.front() == '-')) {
            return std::nullopt;
        }
    }
    double value = 0.0;
    const char* const last = item.data() + item.size();
    const auto [stop, ec] = std::from_chars(item.data(), last, value, std::chars_format::general);
    if (item.empty() || stop != last) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range) {
        value = std::strtod(std::string(item).c_str(), nullptr);
    } else if (ec != std::errc{}) {
        return std::nullopt;
    }
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Reads `item` as the one input and the one desired output of a set: once followed by a
// separator, once at the very end of the text.
void CheckSingleItem(std::string_view item) {
    if (item.empty() || item.size() > 4096 || item.find_first_of(" \t\r\n,") != item.npos) {
        return;
    }
    const std::string text = "1 0 1 1 " + std::string(item) + " " + std::string(item);
    TrainingSet set;
    const std::optional<ReadError> error = ParseTrainingSet(text, "one.net", set);
    const std::optional<double> expected = ReferenceNumber(item);
    Check(error.has_value() != expected.has_value(),
          "an item is refused exactly when it is not a finite number");
    if (expected) {
        const auto bits = std::bit_cast<std::uint64_t>(*expected);
        Check(std::bit_cast<std::uint64_t>(set.InputPatterns(1, 1)) == bits &&
                  std::bit_cast<std::uint64_t>(set.DesiredOutputs(1, 1)) == bits,
              "the reader gives exactly the value from_chars reads");
    }
}

} // namespace
} // namespace talverwick::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talverwick;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TrainingSet set;
    std::optional<ReadError> error;
    {
        const fuzz::AllocationCap cap(size, fuzz::kFixedBytes, fuzz::kBytesPerInputByte);
        error = ParseTrainingSet(text, "fuzz.net", set);
    }
    if (error) {
        fuzz::CheckRefusal(*error, "fuzz.net");
    } else {
        fuzz::CheckSet(set, size);
    }
    fuzz::CheckSingleItem(text);
    return 0;
}
