// Hostile box texts for the batch trainer's C-locale reader: refused or read as the C rules
// say, whatever their length, never a crash.
#include "box_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace talverwick {
namespace {

// The texts run to ten thousand characters: a 1 with a point and 9998 zeros reads as 1, but ten
// thousand ones make a value beyond the largest double and are refused.
TEST(HostileBoxText, CLocaleReader_RefusesOrReadsAsTheRulesSay) {
    struct Row {
        const char* name;
        std::string text;
        std::optional<double> value;
    };
    // Strings holding NUL bytes are built with an explicit length, since a literal alone would end
    // at the first NUL and leave only "5".
    const Row rows[] = {
        {"Overflow", "1e400", {}},
        {"NegativeOverflow", "-1e400", {}},
        {"HugeExponent", "1e99999999999999999999", {}},
        {"MinusZero", "-0", -0.0},
        {"BlanksAround", "  5  ", 5.0},
        {"CommaDecimal", "5,5", {}},
        {"TenThousandDigits", std::string(10000, '1'), {}},
        {"TenThousandCharactersOfOne", "1." + std::string(9998, '0'), 1.0},
        {"TenThousandBlanksAroundFive", std::string(5000, ' ') + "5" + std::string(4999, ' '), 5.0},
        {"NulInside",
         std::string("5\0"
                     "5",
                     3),
         {}},
        {"NulAfter", std::string("5\0", 2), {}},
        {"InvalidUtf8", "5\xFF", {}},
        {"NoBreakSpace",
         "\xC2\xA0"
         "5",
         {}},
        {"UnicodeMinus",
         "\xE2\x88\x92"
         "5",
         {}},
    };
    const CLocaleNumberReader reader;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<double> value = reader.ReadNumber(row.text);
        EXPECT_EQ(value, row.value);
        // EXPECT_EQ counts -0 equal to 0, so a zero result's sign is checked apart; MinusZero is
        // the only row read as zero.
        if (value && *value == 0.0) {
            EXPECT_EQ(std::signbit(*value), std::signbit(*row.value));
        }
    }
}

} // namespace
} // namespace talverwick
