/*
 * Tests the training-file reader: ParseTrainingSet turns text into a TrainingSet, ReadTrainingFile
 * loads a file into a NetworkState, and ParseTrainingFileHeader reads only the four header
 * numbers; BareName and the start-range helpers are checked too. Good inputs are compared with the
 * AND set kAnd through ExpectAndSet. Bad inputs come from a parameter table, and each row must
 * give the exact message, line and item. File tests write into a TempDir, which creates a unique
 * folder and deletes it when it goes out of scope. The last test compares 90000 parsed decimals
 * bit for bit with std::from_chars.
 */
#include "training_file.h"

#include "bad_training_file.h"
#include "bare_name.h"
#include "random_start.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace talverwick {
namespace {

using test::BadFile;
using test::BadTrainingFile;
namespace fs = std::filesystem;

// A temporary folder that disappears with the test.
class TempDir {
public:
    // mkdtemp replaces the trailing six X characters inside the buffer itself and creates the
    // folder, so the pattern must be a writable string that is then taken as the path.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "talverwick-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    // remove_all deletes the folder together with every file Write put into it.
    ~TempDir() { fs::remove_all(path_); }
    // The temporary ofstream is closed at the end of its statement, so the file is complete before
    // its path is returned; binary mode keeps \r and \r\n exactly as given.
    std::string Write(const std::string& name, const std::string& text) const {
        const fs::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// Header: 1 output, second value 0, 2 inputs, 4 patterns. All four input rows follow, then the
// four desired outputs: 4 + 4*2 + 4*1 = 16 items.
const char* const kAnd = "1 0 2 4\n0 0\n0 1\n1 0\n1 1\n0\n0\n0\n1\n";

// Arrays are indexed from 1, and row 0 and column 0 exist but stay zero. PatternOrder holds
// NumPatterns + 1 entries, so 4 patterns give 5.
void ExpectAndSet(const TrainingSet& set) {
    EXPECT_EQ(set.NumOutputs, 1);
    EXPECT_EQ(set.NumInputs, 2);
    EXPECT_EQ(set.NumPatterns, 4);
    EXPECT_EQ(set.TotalResponses, 4);
    const double inputs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    const double desired[4] = {0, 0, 0, 1};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(set.InputPatterns(p, 1), inputs[p - 1][0]);
        EXPECT_EQ(set.InputPatterns(p, 2), inputs[p - 1][1]);
        EXPECT_EQ(set.DesiredOutputs(p, 1), desired[p - 1]);
        EXPECT_EQ(set.InputPatterns(p, 0), 0.0);
        EXPECT_EQ(set.DesiredOutputs(p, 0), 0.0);
    }
    for (int i = 0; i <= 2; ++i) {
        EXPECT_EQ(set.InputPatterns(0, i), 0.0);
    }
    EXPECT_EQ(set.DesiredOutputs(0, 1), 0.0);
    ASSERT_EQ(set.PatternOrder.size(), 5u);
}

// Both '/' and '\\' count as separators, and a path ending in a separator gives an empty name.
TEST(BareName, DropsEveryFolderBeforeTheName) {
    const struct {
        const char* path;
        const char* name;
    } rows[] = {
        {"and.net", "and.net"},
        {"nets/and.net", "and.net"},
        {"/home/a/b/xor.net", "xor.net"},
        {"C:\\nets\\and.net", "and.net"},
        {"nets/", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(BareName(row.path), row.name) << row.path;
    }
}

// Defaults are weights from 0 to 0.1 and thresholds from 0 to 0, both with either sign. Changing
// WeightSign breaks the round trip, which shows that WeightStartOf reads the sign back from the
// state.
TEST(StartRange, DefaultRangesGoIntoTheStateAndComeBack) {
    NetworkState state;
    SetWeightStart(state, kDefaultWeightStart);
    SetThresholdStart(state, kDefaultThresholdStart);
    EXPECT_EQ(state.MinStartWeight, 0.0);
    EXPECT_EQ(state.MaxStartWeight, 0.1);
    EXPECT_EQ(state.WeightSign, "Both");
    EXPECT_EQ(state.MinStartThreshold, 0.0);
    EXPECT_EQ(state.MaxStartThreshold, 0.0);
    EXPECT_EQ(state.ThresholdSign, "Both");
    EXPECT_EQ(WeightStartOf(state), kDefaultWeightStart);
    EXPECT_EQ(ThresholdStartOf(state), kDefaultThresholdStart);
    state.WeightSign = kSignPos;
    EXPECT_FALSE(WeightStartOf(state) == kDefaultWeightStart);
}

// Items may be split by spaces, tabs, commas, CRLF or a lone CR. A UTF-8 byte-order mark is
// skipped, and a comma followed by a line end is not an empty item. Numbers may carry '+', an
// exponent or a bare point, text after the sixteenth item is ignored, and a negative second header
// value is accepted.
TEST(TrainingFile, EveryLayoutGivesTheSameSet) {
    const std::string layouts[] = {
        kAnd,
        "1\n0\n2\n4\n0\n0\n0\n1\n1\n0\n1\n1\n0\n0\n0\n1\n",
        "1 0 2 4 0 0 0 1 1 0 1 1 0 0 0 1",
        "1,0,2,4,0,0,0,1,1,0,1,1,0,0,0,1\r\n",
        "1, 0,\t2 ,4\r\n0,0,\r\n0,1,\r\n1,0,\r\n1,1\r\n0\r\n0\r\n0\r\n1\r\n",
        "\xEF\xBB\xBF"
        "1 0 2 4\r0 0\r0 1\r1 0\r1 1\r0\r0\r0\r1\r",
        "+1 0e0 2.0 4 0 0 0 1 1 0 1 1 .0 0.0 -0 1e0 and anything after the last item",
        "1 -7 2 4 0 0 0 1 1 0 1 1 0 0 0 1",
    };
    for (const auto& text : layouts) {
        SCOPED_TRACE(text);
        TrainingSet set;
        // A set error means refusal. error->Message is evaluated only when the assertion fails,
        // that is, only when error holds a value.
        const auto error = ParseTrainingSet(text, "and.net", set);
        ASSERT_FALSE(error) << error->Message;
        ExpectAndSet(set);
    }
}

// Line and item are 1-based and count header items; an empty file reports 0 for both.
TEST_P(BadTrainingFile, IsRefusedWithPlaceAndReason) {
    const BadFile& bad = GetParam();
    TrainingSet set;
    const auto error = ParseTrainingSet(bad.text, "run1.net", set);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Message, bad.message);
    EXPECT_EQ(error->Line, bad.line);
    EXPECT_EQ(error->Item, bad.item);
}

// OnlyHeader: 4 patterns of (2 + 1) give 12 numbers, which 8 bytes cannot hold, so it is refused
// before any item is read and reported at item 4. HugeHeader: 32767 * (32767 + 32767) =
// 2147352578. Truncated pads its last line with spaces to pass that check, so the shortfall is
// found while reading. BinaryBytes is 16 bytes including the NUL, and its bytes print as '?'.
// Items over 4096 characters are quoted by their first 40 characters plus "...".
INSTANTIATE_TEST_SUITE_P(
    Table, BadTrainingFile,
    testing::Values(
        BadFile{"Empty", "", "run1.net: the file is empty; it holds no numbers.", 0, 0},
        BadFile{"OnlyBlanks", " \r\n\t\n", "run1.net: the file is empty; it holds no numbers.", 0,
                0},
        BadFile{"OnlyHeader", "1 0 2 4\n",
                "run1.net: the header promises 12 numbers (4 patterns of 2 inputs and 1 "
                "output), but the file is far too short to hold them (8 bytes).",
                1, 4},
        BadFile{"OnlyHeaderOfOneEach", "1 0 1 1",
                "run1.net: the header promises 2 numbers (1 pattern of 1 input and 1 output), "
                "but the file is far too short to hold them (7 bytes).",
                1, 4},
        BadFile{"Truncated", "1 0 2 4\n0 0\n0 1\n1 0\n1 1\n0\n0\n0          \n",
                "run1.net, line 9: the file ends after item 15, but its header promises 16 "
                "items.",
                9, 16},
        BadFile{"NotANumber", "1 0 2 4\n0 0\n0 0.5x\n1 0\n1 1\n0 0 0 1\n",
                "run1.net, line 3: item 8 \"0.5x\" is not a number.", 3, 8},
        BadFile{"Nan", "1 0 2 4 0 0 nan 1 1 0 1 1 0 0 0 1",
                "run1.net, line 1: item 7 \"nan\" is not a finite number.", 1, 7},
        BadFile{"Infinity", "1 0 2 4 0 0 0 1 1 0 1 1 0 0 0 -inf",
                "run1.net, line 1: item 16 \"-inf\" is not a finite number.", 1, 16},
        BadFile{"Overflow", "1 0 2 4 0 0 0 1 1 0 1 1 0 0 0 1e309",
                "run1.net, line 1: item 16 \"1e309\" is not a finite number.", 1, 16},
        BadFile{"EmptyItem", "1,0,2,4\n0,,0,1,1,0,1,1,0,0,0,1\n",
                "run1.net, line 2: item 6 is empty (two commas with nothing between them).", 2, 6},
        BadFile{"LeadingComma", ",1,0,2,4",
                "run1.net, line 1: item 1 is empty (two commas with nothing between them).", 1, 1},
        BadFile{"Quoted", "1 0 2 4 \"0\" 0 0 1 1 0 1 1 0 0 0 1",
                "run1.net, line 1: item 5 \"\"0\"\" is not a number.", 1, 5},
        BadFile{"HeaderNotWhole", "1.5 0 2 4 0 0 0 1 1 0 1 1 0 0 0 1",
                "run1.net, line 1: item 1 \"1.5\" (the number of output units) is not a whole "
                "number.",
                1, 1},
        BadFile{"ZeroOutputs", "0 0 2 4 0 0 0 1 1 0 1 1",
                "run1.net, line 1: item 1 \"0\" (the number of output units) must lie between 1 "
                "and 32767.",
                1, 1},
        BadFile{"NegativeInputs", "1 0 -1 4",
                "run1.net, line 1: item 3 \"-1\" (the number of input units) must lie between 1 "
                "and 32767.",
                1, 3},
        BadFile{"TooManyPatterns", "1 0\n2\n32768",
                "run1.net, line 3: item 4 \"32768\" (the number of patterns) must lie between 1 "
                "and 32767.",
                3, 4},
        BadFile{"SecondValueBeyond32Bits", "1 2147483648 2 4",
                "run1.net, line 1: item 2 \"2147483648\" (the second header number) must lie "
                "between -2147483648 and 2147483647.",
                1, 2},
        BadFile{"HugeHeaderOnTinyFile", "32767 0 32767 32767",
                "run1.net: the header promises 2147352578 numbers (32767 patterns of 32767 "
                "inputs and 32767 outputs), but the file is far too short to hold them (19 "
                "bytes).",
                1, 4},
        BadFile{"BinaryBytes", std::string("1 0 1 1 0 \x01\x02\xff\0 0", 16),
                "run1.net, line 1: item 6 \"????\" is not a number.", 1, 6},
        BadFile{"VeryLongItem", "1 0 1 1 " + std::string(5000, '1') + " 1",
                "run1.net, line 1: item 5 \"1111111111111111111111111111111111111111...\" is "
                "not a number (it is longer than 4096 characters).",
                1, 5}),
    test::BadFileName);

// 3002 characters stays under the 4096 limit, and underflow to zero is accepted, unlike the
// overflow 1e309 in the table.
TEST(TrainingFile, LongNumberWithinLimitIsRead) {
    TrainingSet set;
    const std::string tiny = "0." + std::string(3000, '0') + "1"; // underflows to zero
    const auto error = ParseTrainingSet("1 0 1 1 " + tiny + " 1", "x.net", set);
    ASSERT_FALSE(error) << error->Message;
    EXPECT_EQ(set.InputPatterns(1, 1), 0.0);
}

// Each refusal below must leave the AND set, its shape and the trained weight exactly as they
// were.
TEST(TrainingFile, RefusedReadKeepsPreviousSetAndShape) {
    TempDir dir;
    NetworkState state;
    ASSERT_FALSE(ReadTrainingFile(state, dir.Write("and.net", kAnd)));
    state.AllocateNetwork();
    state.Weights(1, 1).Weight = 0.25;

    // The first text is too short for its header, and the second has a bad item.
    for (const std::string bad : {"1 0 3 2 1 1 1", "2 0 2 4 0 0 0 1 1 0 1 x"}) {
        const auto error = ReadTrainingFile(state, dir.Write("bad.net", bad));
        ASSERT_TRUE(error);
        // rfind with position 0 is a starts-with test: messages begin with the bare file name, not
        // the folder.
        EXPECT_EQ(error->Message.rfind("bad.net", 0), 0u) << error->Message;
    }
    // A missing file is reported by its bare name, with the system's error text in parentheses.
    const auto missing = ReadTrainingFile(state, (dir.Path() / "missing.net").string());
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Message,
              "missing.net: the file cannot be opened (No such file or directory).");
    // A folder path is also refused; only the presence of an error is checked here.
    EXPECT_TRUE(ReadTrainingFile(state, dir.Path().string()));

    EXPECT_EQ(state.NumInputs, 2);
    EXPECT_EQ(state.NumPatterns, 4);
    EXPECT_EQ(state.InputPatterns(4, 2), 1.0);
    EXPECT_EQ(state.DesiredOutputs(4, 1), 1.0);
    EXPECT_TRUE(state.NetworkMatchesTrainingSet());
    EXPECT_EQ(state.Weights(1, 1).Weight, 0.25);
}

// three.net has 1 output, second value 9, 2 inputs and 3 patterns: inputs (1,1), (2,2), (3,3),
// then outputs 7, 8, 9. TotalResponses is 3 * 1 = 3 and PatternOrder has 3 + 1 entries.
TEST(TrainingFile, SecondReadReplacesSetButKeepsNetwork) {
    TempDir dir;
    NetworkState state;
    ASSERT_FALSE(ReadTrainingFile(state, dir.Write("and.net", kAnd)));
    state.AllocateNetwork();
    state.Weights(2, 1).Weight = -0.5;
    ASSERT_FALSE(ReadTrainingFile(state, dir.Write("three.net", "1 9 2 3 1 1 2 2 3 3 7 8 9")));
    EXPECT_EQ(state.NumPatterns, 3);
    EXPECT_EQ(state.HeaderSecondValue, 9);
    EXPECT_EQ(state.TotalResponses, 3);
    EXPECT_EQ(state.PatternOrder.size(), 4u);
    EXPECT_EQ(state.DesiredOutputs(3, 1), 9.0);
    // The weight survives because reading a training file replaces only the set.
    EXPECT_EQ(state.Weights(2, 1).Weight, -0.5);
}

TEST(TrainingFile, ExamplesAreReadable) {
    // TALVERWICK_EXAMPLES names the examples folder, and every .net file in it must parse.
    for (const auto& entry : fs::directory_iterator(TALVERWICK_EXAMPLES)) {
        if (entry.path().extension() != ".net") {
            continue; // the folder's README
        }
        NetworkState state;
        const auto error = ReadTrainingFile(state, entry.path().string());
        EXPECT_FALSE(error) << entry.path() << ": " << error->Message;
    }
}

// The header parser accepts commas and ignores text after the fourth number. Its range check here
// is the 16-bit -32768..32767, not the 1..32767 that ParseTrainingSet applies to counts. A short
// header reports item 3, the first missing item.
TEST(TrainingFileHeader, ReadsFourSixteenBitNumbers) {
    TrainingFileHeader header;
    ASSERT_FALSE(ParseTrainingFileHeader("2, -32768, 3, 7 garbage", "g.net", header));
    EXPECT_EQ(header.NumOutputs, 2);
    EXPECT_EQ(header.HeaderSecondValue, -32768);
    EXPECT_EQ(header.NumInputs, 3);
    EXPECT_EQ(header.NumPatterns, 7);

    const auto wide = ParseTrainingFileHeader("1 0 40000 4", "g.net", header);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->Message, "g.net, line 1: item 3 \"40000\" (the number of input units) must lie "
                             "between -32768 and 32767.");
    const auto text = ParseTrainingFileHeader("1 0 two 4", "g.net", header);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Message, "g.net, line 1: item 3 \"two\" is not a number.");
    const auto shortHeader = ParseTrainingFileHeader("1 0", "g.net", header);
    ASSERT_TRUE(shortHeader);
    EXPECT_EQ(shortHeader->Item, 3);
}

// Decimals of every form, with and without sign, up to 18 digits, the point anywhere.
std::string RandomDecimal(std::mt19937_64& random) {
    std::string text = random() % 4 == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 18);
    const int point = static_cast<int>(random() % static_cast<std::uint64_t>(digits + 1));
    for (int d = 0; d < digits; ++d) {
        if (d == point && d > 0) {
            text += '.';
        }
        text += static_cast<char>('0' + random() % 10);
    }
    return text;
}

// The fixed texts cover signs, bare points, exponents, 2^53 and the halfway value 2^53 + 1, and
// long mantissas that need correct rounding.
TEST(TrainingFile, DecimalsReadToTheBitsOfFromChars) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "0.1",
                                      "-0.000001",
                                      "0.30000000000000004",
                                      "0.5",
                                      ".5",
                                      "5.",
                                      "-.5",
                                      "00.5",
                                      "1e5",
                                      "2.5E-3",
                                      "9007199254740992",
                                      "9007199254740993",
                                      "4503599627370497.5",
                                      "123456789012345.6",
                                      "1234567890123456",
                                      "12345678901234567",
                                      "0.0000000000000001"};
    std::mt19937_64 random(5);
    // Three patterns of 30000 inputs: more than one read chunk, so items straddle chunks.
    constexpr int kInputs = 30000;
    constexpr int kPatterns = 3;
    // 3 * 30000 = 90000 items in all; the 19 fixed texts come first and the rest are random.
    while (texts.size() < kInputs * kPatterns) {
        texts.push_back(RandomDecimal(random));
    }
    std::string file = "1 0 " + std::to_string(kInputs) + " " + std::to_string(kPatterns) + "\n";
    for (std::size_t k = 0; k < texts.size(); ++k) {
        // Every seventh item ends a line with CRLF and the others are followed by ", ", so comma
        // and line separators mix.
        file += texts[k] + ((k + 1) % 7 == 0 ? "\r\n" : ", ");
    }
    // One desired output per pattern completes the set's item count.
    file += "0 1 0\n";
    TrainingSet set;
    const auto error = ParseTrainingSet(file, "decimals.net", set);
    ASSERT_FALSE(error) << error->Message;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const std::string& text = texts[k];
        double expected = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        // Item k lands in pattern k / 30000 + 1 and input k % 30000 + 1; for example, k = 30000
        // becomes pattern 2, input 1.
        const double read = set.InputPatterns(static_cast<std::int32_t>(k / kInputs) + 1,
                                              static_cast<std::int32_t>(k % kInputs) + 1);
        // Comparing the bit patterns catches any rounding difference and tells -0 apart from 0.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected))
            << text;
    }
}

} // namespace
} // namespace talverwick
