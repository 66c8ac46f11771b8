// Fuzz target: the header check of the generalization page on an arbitrary byte buffer.
//
// Fails on a crash, a sanitizer report or leak, a refusal that is not a clean sentence naming
// the file, a header number outside -32768..32767, memory beyond the reader's fixed buffers, or
// a header refused by the check although the whole-file reader accepts the file with a second
// header number that fits 16 bits.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "allocation_cap.h"
#include "fuzz_check.h"
#include "training_file.h"

namespace talverwick::fuzz {
namespace {

// The header check keeps a chunk no larger than the input, room for one item beyond it, names
// and messages.
constexpr std::size_t kFixedBytes = std::size_t{16} << 10;
constexpr std::size_t kBytesPerInputByte = 1;

bool Is16Bit(std::int32_t value) {
    return value >= -32768 && value <= 32767;
}

} // namespace
} // namespace talverwick::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talverwick;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TrainingFileHeader header;
    std::optional<ReadError> error;
    {
        const fuzz::AllocationCap cap(size, fuzz::kFixedBytes, fuzz::kBytesPerInputByte);
        error = ParseTrainingFileHeader(text, "fuzz.net", header);
    }
    if (!error) {
        fuzz::Check(fuzz::Is16Bit(header.NumOutputs) && fuzz::Is16Bit(header.HeaderSecondValue) &&
                        fuzz::Is16Bit(header.NumInputs) && fuzz::Is16Bit(header.NumPatterns),
                    "header numbers lie within -32768..32767");
        return 0;
    }
    fuzz::CheckRefusal(*error, "fuzz.net");
    TrainingSet set;
    if (!ParseTrainingSet(text, "fuzz.net", set)) {
        fuzz::Check(!fuzz::Is16Bit(set.HeaderSecondValue),
                    "a file the reader accepts passes the header check");
    }
    return 0;
}
