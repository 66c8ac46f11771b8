// Hostile training files: odd counts, cut-off numbers, binary and NUL bytes, odd line ends,
// numbers at and beyond the reader's limits, items that straddle the reader's 1 MiB chunks,
// and a 1 GB line without a separator. Each is refused with a clear message, or read, within
// bounded memory.
#include "training_file.h"

#include "bad_training_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace talverwick {
namespace {

using test::BadFile;
using test::BadTrainingFile;
namespace fs = std::filesystem;

// The shared tail of the messages for header counts out of range, such as 0, -1, 32768 or
// 2147483648.
std::string Range(const char* what) {
    return std::string(" (") + what + ") must lie between 1 and 32767.";
}

// Items are counted from 1 across the whole file, the header's item 1 being the number of output
// units, item 3 of input units and item 4 of patterns; header 1 0 2 4 promises 4 + 4 * (2 + 1) =
// 16 items. Bytes that are not printable appear as ? and items over 40 characters are cut to 40
// followed by three dots. CR, LF and CR LF each end one line, so LF CR ends two; a file that ends
// short is reported at the line and item where the next item was due.
INSTANTIATE_TEST_SUITE_P(
    Hostile, BadTrainingFile,
    testing::Values(
        BadFile{"ZeroPatterns", "1 0 2 0 1 1 1",
                "run1.net, line 1: item 4 \"0\"" + Range("the number of patterns"), 1, 4},
        BadFile{"MinusOneOutputs", "-1 0 2 4 0 0 0 1 1 0 1 1",
                "run1.net, line 1: item 1 \"-1\"" + Range("the number of output units"), 1, 1},
        BadFile{"InputsOf32768", "1 0 32768 1 1 1",
                "run1.net, line 1: item 3 \"32768\"" + Range("the number of input units"), 1, 3},
        BadFile{"PatternsOf2147483648", "1 0 2 2147483648 0 0 0",
                "run1.net, line 1: item 4 \"2147483648\"" + Range("the number of patterns"), 1, 4},
        BadFile{"OutputsOf1e309", "1e309 0 2 4",
                "run1.net, line 1: item 1 \"1e309\" is not a finite number.", 1, 1},
        BadFile{"HeaderPaddedWithBlanksOnly", "1 0 2 4" + std::string(30, ' ') + "\n",
                "run1.net, line 2: the file ends after item 4, but its header promises 16 "
                "items.",
                2, 5},
        BadFile{"CutInsideHeader", "1 0 2",
                "run1.net, line 1: the file ends after item 3, but its header promises 4 "
                "items.",
                1, 4},
        BadFile{"CutInsideExponent", "1 0 2 4 0 0 0 1 1 0 1 1 0 0 0 1.5e",
                "run1.net, line 1: item 16 \"1.5e\" is not a number.", 1, 16},
        BadFile{"CutAfterExponentSign", "1 0 2 4 0 0 0 1 1 0 1 1 0 0 0 1e+",
                "run1.net, line 1: item 16 \"1e+\" is not a number.", 1, 16},
        BadFile{"CutAfterMinus", "1 0 2 4 0 0 0 1 1 0 1 1 0 0 0 -",
                "run1.net, line 1: item 16 \"-\" is not a number.", 1, 16},
        BadFile{"CutInsideByteOrderMark", "\xEF\xBB",
                "run1.net, line 1: item 1 \"??\" is not a number.", 1, 1},
        BadFile{"OnlyNulBytes", std::string(64, '\0'),
                "run1.net, line 1: item 1 \"????????????????????????????????????????...\" "
                "is not a number.",
                1, 1},
        BadFile{"NulInsideNumber",
                std::string("1 0 1 1 1\0"
                            "5 1",
                            13),
                "run1.net, line 1: item 5 \"1?5\" is not a number.", 1, 5},
        BadFile{"NulAsSeparator",
                std::string("1\0"
                            "0 1 1 5 1",
                            11),
                "run1.net, line 1: item 1 \"1?0\" is not a number.", 1, 1},
        BadFile{"Utf8Digits", "1 0 1 1 \xD9\xA3 1",
                "run1.net, line 1: item 5 \"??\" is not a number.", 1, 5},
        BadFile{"ControlCharacters", "1 0 1 1\n\x1B[2J\x07 1",
                "run1.net, line 2: item 5 \"?[2J?\" is not a number.", 2, 5},
        BadFile{"MinusOverflow", "1 0 1 1 -1e309 1",
                "run1.net, line 1: item 5 \"-1e309\" is not a finite number.", 1, 5},
        BadFile{"HugeExponent", "1 0 1 1 1e99999999999999999999 1",
                "run1.net, line 1: item 5 \"1e99999999999999999999\" is not a finite "
                "number.",
                1, 5},
        BadFile{"NumberOneBeyondLimit", "1 0 1 1 " + std::string(4097, '9') + " 1",
                "run1.net, line 1: item 5 \"9999999999999999999999999999999999999999...\" "
                "is not a number (it is longer than 4096 characters).",
                1, 5},
        BadFile{"CrOnlyLineEndsCountLines", "1 0 2 4\r0 0\r0 x\r1 0\r1 1\r0\r0\r0\r1\r",
                "run1.net, line 3: item 8 \"x\" is not a number.", 3, 8},
        BadFile{"CrLfCountsOnce", "1 0 2 4\r\n0 0\r\n0 x\r\n1 0 1 1 0 0 0 1",
                "run1.net, line 3: item 8 \"x\" is not a number.", 3, 8},
        BadFile{"LfCrCountsTwice", "1 0 2 4\n\r0 0 0 x 1 0 1 1 0 0 0 1",
                "run1.net, line 3: item 8 \"x\" is not a number.", 3, 8}),
    test::BadFileName);

// Items at the reader's limits are read: 1. with 4094 zeros is exactly 4096 characters, one fewer
// than NumberOneBeyondLimit, and values below the smallest double read as 0 instead of being
// refused as the box reader refuses 1e-400.
TEST(HostileTrainingFile, NumbersAtTheLimits_AreRead) {
    struct Row {
        const char* name;
        std::string item;
        double value;
    };
    const Row rows[] = {
        {"FourThousandNinetySixDigits", "1." + std::string(4094, '0'), 1.0},
        {"Underflow", "1e-400", 0.0},
        {"LongUnderflow", "0." + std::string(4093, '0') + "1", 0.0},
        {"Subnormal", "4.9e-324", 4.9e-324},
        {"LargestDouble", "1.7976931348623157e308", 1.7976931348623157e308},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TrainingSet set;
        // Header 1 0 1 1 asks for one pattern of one input and one output: six items, separated
        // here by CR alone.
        const auto error = ParseTrainingSet("1 0 1 1\r" + row.item + "\r2\r", "x.net", set);
        ASSERT_FALSE(error) << error->Message;
        EXPECT_EQ(set.InputPatterns(1, 1), row.value);
        // The output after the long item still reads as 2, so nothing of the long item runs into
        // it.
        EXPECT_EQ(set.DesiredOutputs(1, 1), 2.0);
    }
}

// A temporary folder that disappears with the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "talverwick-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place and creates the folder, so the pattern must be a
        // writable buffer.
        path_ = mkdtemp(pattern.data());
    }
    // remove_all takes the folder and every file written into it.
    ~TempDir() { fs::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes `head`, then a hole of zero bytes up to `size`, then `tail`. The hole takes no
    // disk space on file systems with sparse files.
    std::string WriteSparse(const std::string& name, const std::string& head, std::int64_t size,
                            const std::string& tail = "") const {
        const fs::path file = path_ / name;
        {
            std::ofstream out(file, std::ios::binary);
            out << head;
        }
        fs::resize_file(file, static_cast<std::uintmax_t>(size));
        // The tail is appended after the hole, so the file holds size + tail.size() bytes.
        std::ofstream(file, std::ios::binary | std::ios::app) << tail;
        return file.string();
    }

private:
    fs::path path_;
};

constexpr std::int64_t kMiB = std::int64_t{1} << 20;
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM"), -1 when it cannot be read.
std::int64_t StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind at position 0 is a starts-with test; the colon stops a field from matching a
        // longer name that begins the same way.
        if (line.rfind(field + ":", 0) == 0) {
            // Status lines read like "VmRSS:   1234 kB": strtoll skips the blanks and stops at the
            // unit.
            return std::strtoll(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

// Watches the process's peak resident memory from its creation on.
class PeakMemory {
public:
    PeakMemory() {
        std::ofstream("/proc/self/clear_refs") << "5"; // peak := current
        startKb_ = StatusKb("VmRSS");
    }
    bool Available() const { return startKb_ >= 0 && StatusKb("VmHWM") >= 0; }
    // Peak resident size now less the resident size at construction, turned from kilobytes into
    // bytes.
    std::int64_t GrowthBytes() const { return (StatusKb("VmHWM") - startKb_) * 1024; }

private:
    std::int64_t startKb_;
};

// The reader keeps at most one chunk and one item: a few MiB, whatever the file holds.
constexpr std::int64_t kMemoryBound = 64 * kMiB;

TEST(HostileTrainingFile, GigabyteLineWithoutSeparator_IsRefusedInBoundedMemory) {
    TempDir dir;
    // The line starts with 2 MiB of digits and goes on with NUL bytes to 1 GiB.
    const std::string head = "1 0 1 1\n" + std::string(2 * kMiB, '7');
    const std::string path = dir.WriteSparse("big.net", head, kGiB, "\n1\n");
    NetworkState state;
    // NumPatterns is set before the read and checked after, to show a refused file leaves it as it
    // was.
    state.NumPatterns = 5;
    const PeakMemory peak;
    const auto error = ReadTrainingFile(state, path);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message,
              "big.net, line 2: item 5 \"7777777777777777777777777777777777777777...\" "
              "is not a number (it is longer than 4096 characters).");
    EXPECT_EQ(state.NumPatterns, 5);
    ASSERT_TRUE(peak.Available()) << "/proc/self/status cannot be read";
    // A reader holding the whole line or file would grow by about a gigabyte, far past the 64 MiB
    // bound.
    EXPECT_LT(peak.GrowthBytes(), kMemoryBound);
}

TEST(HostileTrainingFile, GigabyteOfNulBytes_HeaderCheckRefusesInBoundedMemory) {
    TempDir dir;
    // With no head the first item is a gigabyte of NUL bytes, shown as ? in the message; the
    // header check and the full read must both refuse it, under one peak measurement.
    const std::string path = dir.WriteSparse("zeros.net", "", kGiB);
    const PeakMemory peak;
    TrainingFileHeader header;
    const auto error = ReadTrainingFileHeader(path, header);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message, "zeros.net, line 1: item 1 \"????????????????????????????????????????"
                              "...\" is not a number (it is longer than 4096 characters).");
    NetworkState state;
    EXPECT_TRUE(ReadTrainingFile(state, path));
    EXPECT_LT(peak.GrowthBytes(), kMemoryBound);
}

// Files whose items straddle the reader's 1 MiB chunks: the header, blanks up to `offset`
// bytes before the first chunk ends, then the body.
std::string AcrossChunk(const TempDir& dir, std::int64_t offset, const std::string& body) {
    // Header and blanks fill kMiB - offset bytes, so the body starts `offset` bytes before the 1
    // MiB mark; with offset 2000 a 4096-character item has 2000 bytes in the first chunk and 2096
    // in the next. The size given equals the text's length, so no hole is added.
    const std::string header = "1 0 1 1";
    const std::string blanks(static_cast<std::size_t>(kMiB - offset) - header.size(), ' ');
    return dir.WriteSparse("chunks.net", header + blanks + body,
                           static_cast<std::int64_t>(header.size() + blanks.size() + body.size()));
}

TEST(HostileTrainingFile, ItemsAcrossChunkBoundary_ReadLikeAnyOther) {
    TempDir dir;
    const std::string longest = "1.5" + std::string(4093, '0'); // 4096 characters
    NetworkState state;
    ASSERT_FALSE(ReadTrainingFile(state, AcrossChunk(dir, 2000, longest + " 2\n")));
    EXPECT_EQ(state.InputPatterns(1, 1), 1.5);
    EXPECT_EQ(state.DesiredOutputs(1, 1), 2.0);

    // One more digit makes 4097 characters, refused as item 5 even though the item spans the chunk
    // boundary.
    const auto tooLong = ReadTrainingFile(state, AcrossChunk(dir, 2000, "1" + longest + " 2"));
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->Item, 5);
    EXPECT_NE(tooLong->Message.find("longer than 4096 characters"), std::string::npos);

    // CR as the last byte of a chunk and LF as the first of the next: one line break.
    const auto crlf = ReadTrainingFile(state, AcrossChunk(dir, 1, "\r\nx 2"));
    ASSERT_TRUE(crlf);
    EXPECT_EQ(crlf->Message, "chunks.net, line 2: item 5 \"x\" is not a number.");
}

} // namespace
} // namespace talverwick
