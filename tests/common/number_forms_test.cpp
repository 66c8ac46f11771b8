/*
 * Checks each text form from number_forms and the two box-text readers against tables of value,
 * locale and expected text, with every row run as its own named parameterized test. F2 rounding is
 * also checked against an independent long double oracle, over every thousandth from -200 to 200
 * and over many random values. The last test sets the default locale and checks that the overloads
 * without a locale follow it, with a guard putting the default back.
 */
#include "number_forms.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using talverwick::F2Form;
using talverwick::GForm;
using talverwick::NForm;
using talverwick::ParseBoxNumber;
using talverwick::ParseBoxWholeNumber;
using talverwick::ScientificForm;
using talverwick::ShortestForm;
using talverwick::StandardForm;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The enumerator's value indexes formNames in FormCaseName, so the two lists must keep the same
// order.
enum class Form { Std, Sci, F2, N, G, Shortest };

// One value in one form and locale ("C", "en_US", "de_DE", ...) with the text it must give.
struct FormCase {
    Form form;
    const char* locale;
    double value; // N rows hold whole numbers
    const char* expected;
};

// The rows show that -0.0 prints with no sign in every form, while -0.001 keeps its minus in Std
// and F2. F2 always shows a sign, drops a zero whole part and never groups. N prints without group
// separators in every locale.
const FormCase kFormCases[] = {
    // Standard form.
    {Form::Std, "en_US", 1234.5, "1,234.50"},
    {Form::Std, "en_US", 0, "0.00"},
    {Form::Std, "en_US", -0.0, "0.00"},
    {Form::Std, "en_US", 12, "12.00"},
    {Form::Std, "en_US", 1500, "1,500.00"},
    {Form::Std, "en_US", -1234.5, "-1,234.50"},
    {Form::Std, "en_US", -0.001, "-0.00"},
    {Form::Std, "en_US", 0.125, "0.13"},       // exact half, away from zero
    {Form::Std, "en_US", 2.675, "2.67"},       // binary value below the half
    {Form::Std, "en_US", 999.995, "1,000.00"}, // binary value above the half; carry makes a group
    {Form::Std, "en_US", 1e20, "100,000,000,000,000,000,000.00"},
    {Form::Std, "C", 1234567.891, "1,234,567.89"},
    {Form::Std, "de_DE", 1234.5, "1.234,50"},
    {Form::Std, "de_DE", -1234567.125, "-1.234.567,13"},
    {Form::Std, "es_ES", 1234, "1234,00"}, // a lone group stays unseparated
    {Form::Std, "es_ES", 12345, "12.345,00"},
    {Form::Std, "hi_IN", 1234567, "12,34,567.00"}, // groups of three, then two
    {Form::Std, "en_US", kInf, "Infinity"},
    // Scientific form.
    {Form::Sci, "en_US", 0.0123, "1.23E-02"},
    {Form::Sci, "en_US", 0, "0.00E+00"},
    {Form::Sci, "en_US", -0.0, "0.00E+00"},
    {Form::Sci, "en_US", 12.345, "1.23E+01"},
    {Form::Sci, "en_US", 0.000123, "1.23E-04"},
    {Form::Sci, "en_US", 1e100, "1.00E+100"},
    {Form::Sci, "en_US", -0.427, "-4.27E-01"},
    {Form::Sci, "en_US", 1.125, "1.13E+00"}, // exact half, away from zero
    {Form::Sci, "en_US", 9.995, "9.99E+00"}, // binary value below the half
    {Form::Sci, "en_US", 9.996, "1.00E+01"}, // carry moves the exponent
    {Form::Sci, "C", 5e-324, "4.94E-324"},
    {Form::Sci, "C", 1.7976931348623157e308, "1.80E+308"},
    {Form::Sci, "de_DE", 0.0123, "1,23E-02"},
    {Form::Sci, "en_US", -kInf, "-Infinity"},
    // Form F2.
    {Form::F2, "en_US", 0.5, "+.50"},
    {Form::F2, "en_US", 0, "+.00"},
    {Form::F2, "en_US", -0.0, "+.00"},
    {Form::F2, "en_US", -1.234, "-1.23"},
    {Form::F2, "en_US", 12.375, "+12.38"},
    {Form::F2, "en_US", 1234.5, "+1234.50"},
    {Form::F2, "en_US", -0.001, "-.00"},
    {Form::F2, "en_US", -0.004, "-.00"},
    {Form::F2, "en_US", 0.004, "+.00"},
    {Form::F2, "en_US", 0.125, "+.13"},
    {Form::F2, "en_US", -0.125, "-.13"},
    {Form::F2, "en_US", 2.675, "+2.67"},
    {Form::F2, "en_US", -0.005, "-.01"}, // binary value above the half
    {Form::F2, "en_US", 0.996, "+1.00"},
    {Form::F2, "C", 1e20, "+100000000000000000000.00"},
    {Form::F2, "de_DE", 0.5, "+,50"},
    {Form::F2, "de_DE", -1234.5, "-1234,50"},
    {Form::F2, "C", kNaN, "NaN"},
    // Form N.
    {Form::N, "en_US", 7, "7"},
    {Form::N, "en_US", 12, "12"},
    {Form::N, "en_US", 0, "0"},
    {Form::N, "en_US", -3, "-3"},
    {Form::N, "de_DE", 1234567, "1234567"},
    // Form G.
    {Form::G, "en_US", 0.5, "0.5"},
    {Form::G, "en_US", 0.1, "0.1"},
    {Form::G, "en_US", 0, "0"},
    {Form::G, "en_US", -0.0, "0"},
    {Form::G, "en_US", -2.5, "-2.5"},
    {Form::G, "en_US", 0.00001, "1E-05"},
    {Form::G, "en_US", 0.0001, "0.0001"},
    {Form::G, "en_US", 0.000123, "0.000123"},
    {Form::G, "en_US", 1.5e-7, "1.5E-07"},
    {Form::G, "en_US", 1000, "1000"},
    {Form::G, "en_US", 123456789012345, "123456789012345"},
    {Form::G, "en_US", 1e15, "1E+15"},
    {Form::G, "en_US", 999999999999999.9, "1E+15"},               // rounds up to 1E+15
    {Form::G, "en_US", 1000000000000005, "1.00000000000001E+15"}, // exact half, away from zero
    {Form::G, "en_US", 1e100, "1E+100"},
    {Form::G, "en_US", 0.30000000000000004, "0.3"},
    {Form::G, "en_US", 1.0 / 3, "0.333333333333333"},
    {Form::G, "en_US", 2.0 / 3, "0.666666666666667"},
    {Form::G, "C", 5e-324, "4.94065645841247E-324"},
    {Form::G, "de_DE", 0.5, "0,5"},
    {Form::G, "de_DE", -1.5e-7, "-1,5E-07"},
    {Form::G, "C", kInf, "Infinity"},
    // Shortest form: slider positions divided by 100.
    {Form::Shortest, "en_US", 5 / 100.0, "0.05"},
    {Form::Shortest, "en_US", 200 / 100.0, "2"},
    {Form::Shortest, "en_US", 37 / 100.0, "0.37"},
    {Form::Shortest, "en_US", -25 / 100.0, "-0.25"},
    {Form::Shortest, "de_DE", 50 / 100.0, "0,5"},
};

QLocale LocaleNamed(const char* name) {
    return QLocale(QString::fromLatin1(name));
}

QString Render(const FormCase& row) {
    const QLocale locale = LocaleNamed(row.locale);
    switch (row.form) {
    case Form::Std:
        return StandardForm(row.value, locale);
    case Form::Sci:
        return ScientificForm(row.value, locale);
    case Form::F2:
        return F2Form(row.value, locale);
    case Form::N:
        // N rows hold whole numbers, so the cast loses nothing.
        return NForm(static_cast<qint64>(row.value), locale);
    case Form::G:
        return GForm(row.value, locale);
    case Form::Shortest:
        return ShortestForm(row.value, locale);
    }
    // Reached only for a value outside the enumeration.
    return {};
}

// Row names such as "F2_en_US_m1p234" (value -1.234): form, locale, value.
std::string FormCaseName(const testing::TestParamInfo<FormCase>& info) {
    static const char* const formNames[] = {"Std", "Sci", "F2", "N", "G", "Shortest"};
    char buffer[64];
    // to_chars writes the shortest text that reads back as the same double: 1e20 gives "1e+20",
    // which becomes "1ep20", and 5e-324 becomes "5em324". Minus signs become m, and both points
    // and plus signs become p.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, info.param.value).ptr;
    std::string value;
    for (const char* c = buffer; c != end; ++c) {
        value += *c == '-' ? 'm' : (*c == '.' || *c == '+') ? 'p' : *c;
    }
    return std::string(formNames[static_cast<int>(info.param.form)]) + "_" + info.param.locale +
           "_" + value;
}

// Shown beside each row's test name: the value to 17 significant digits, then the expected text.
void PrintTo(const FormCase& row, std::ostream* out) {
    *out << std::setprecision(17) << row.value << " -> " << row.expected;
}

class NumberFormTest : public testing::TestWithParam<FormCase> {};

TEST_P(NumberFormTest, FormatValue_GivesExpectedText) {
    EXPECT_EQ(Render(GetParam()).toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, NumberFormTest, testing::ValuesIn(kFormCases), FormCaseName);

// Independent F2 result: |value| * 100 is exact in a 64-bit long double significand.
std::string F2Oracle(double value) {
    // A 53-bit significand times 100 needs at most 60 bits, so with 64 bits the product is exact
    // and no rounding happens before the cents are chosen.
    const long double hundredfold = std::fabs(static_cast<long double>(value)) * 100.0L;
    const long double whole = std::floor(hundredfold);
    // Rounds half away from zero on the exact product. The double nearest 2.675 lies just below
    // it, so the product is just below 267.5 and gives 267 cents.
    const auto cents = static_cast<unsigned long long>(whole) + (hundredfold - whole >= 0.5L);
    // Below 100 cents the whole part is left out, so 50 cents gives "+.50".
    const std::string integer = cents >= 100 ? std::to_string(cents / 100) : std::string();
    // Adding 100 and dropping the leading 1 pads to two digits: 5 cents gives "105", then "05".
    const std::string fraction = std::to_string(100 + cents % 100).substr(1);
    // -0.0 is not below zero, so it gets "+", as the table expects.
    return (value < 0 ? "-" : "+") + integer + "." + fraction;
}

TEST(F2Rounding, ThousandthsAndRandomValues_MatchExactOracle) {
    if (std::numeric_limits<long double>::digits < 64) {
        GTEST_SKIP() << "the oracle needs a 64-bit long double significand";
    }
    std::vector<double> values;
    // 400001 values, from -200 to 200 in steps of 0.001.
    for (int n = -200000; n <= 200000; ++n) {
        values.push_back(n / 1000.0);
    }
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 100000; ++i) {
        // The top 53 random bits give a significand in [1, 2).
        const double significand = 1.0 + static_cast<double>(random() >> 11) * 0x1p-53;
        // The exponent runs from -12 to 39, so magnitudes range from 2^-12 up to just under 2^40.
        const double magnitude = std::ldexp(significand, static_cast<int>(random() % 52) - 12);
        values.push_back((random() & 1) != 0 ? -magnitude : magnitude);
    }
    const QLocale c = QLocale::c();
    int mismatches = 0;
    for (const double value : values) {
        const std::string text = F2Form(value, c).toStdString();
        // Every mismatch is counted, but only the first ten are reported.
        if (text != F2Oracle(value) && ++mismatches <= 10) {
            ADD_FAILURE() << "value " << value << " gave " << text << ", expected "
                          << F2Oracle(value);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// One box text in one locale, with what both readers must make of it.
struct ParseCase {
    const char* name;
    const char* locale;
    QString text;
    std::optional<double> number;
    std::optional<qint32> whole;
};

std::vector<ParseCase> ParseCases() {
    // "0.1" plus 997 zeros gives 1000 characters, which is accepted; TooLongText adds one more and
    // is refused.
    const QString zeros(997, QLatin1Char('0'));
    // The whole-number reader rounds halves to even (1.5 and 2.5 both give 2, -0.5 gives 0) and
    // refuses results outside qint32: "2147483647.5" rounds to 2147483648, and "-2147483648.5"
    // rounds to the lowest qint32 value. That value is written as -2147483647 - 1 because
    // 2147483648 does not fit an int literal.
    return {
        {"Decimal", "en_US", "0.5", 0.5, 0},
        {"HalfRoundsToEvenUp", "en_US", "1.5", 1.5, 2},
        {"HalfRoundsToEvenDown", "en_US", "2.5", 2.5, 2},
        {"NegativeHalfRoundsToZero", "en_US", "-0.5", -0.5, 0},
        {"AboveHalfRoundsUp", "en_US", "2.5000001", 2.5000001, 3},
        {"NegativeZero", "en_US", "-0", -0.0, 0},
        {"BlanksAround", "en_US", "  5  ", 5, 5},
        {"Exponent", "en_US", "1.5e3", 1500, 1500},
        {"GroupSeparators", "en_US", "1,234.5", std::nullopt, std::nullopt},
        {"CommaAsDecimalInEnglish", "en_US", "5,5", std::nullopt, std::nullopt},
        {"Empty", "en_US", "", std::nullopt, std::nullopt},
        {"OnlyBlanks", "en_US", "   ", std::nullopt, std::nullopt},
        {"Letters", "en_US", "abc", std::nullopt, std::nullopt},
        {"NotANumber", "C", "nan", std::nullopt, std::nullopt},
        {"Infinity", "C", "inf", std::nullopt, std::nullopt},
        {"MinusInfinity", "C", "-inf", std::nullopt, std::nullopt},
        {"Overflow", "C", "1e400", std::nullopt, std::nullopt},
        {"Underflow", "C", "1e-400", std::nullopt, std::nullopt},
        {"LargestWhole", "C", "2147483647.4", 2147483647.4, 2147483647},
        {"HalfAboveLargestWhole", "C", "2147483647.5", 2147483647.5, std::nullopt},
        {"SmallestWhole", "C", "-2147483648.5", -2147483648.5, -2147483647 - 1},
        {"BelowSmallestWhole", "C", "-2147483649", -2147483649.0, std::nullopt},
        {"LongestText", "C", "0.1" + zeros, 0.1, 0},
        {"TooLongText", "C", "0.1" + zeros + "0", std::nullopt, std::nullopt},
        {"TenThousandDigits", "C", QString(10000, QLatin1Char('1')), std::nullopt, std::nullopt},
        {"GermanComma", "de_DE", "0,5", 0.5, 0},
        {"GermanGroupSeparators", "de_DE", "1.234,5", std::nullopt, std::nullopt},
        {"GermanPeriodAsDecimal", "de_DE", "5.5", 5.5, 6},
    };
}

// Shown beside each row's test name: the text, or its length when it is long.
void PrintTo(const ParseCase& row, std::ostream* out) {
    // Long texts such as the 10000-digit row would flood the test output.
    if (row.text.size() > 20) {
        *out << row.text.size() << " characters";
    } else {
        *out << "[" << row.text.toStdString() << "]";
    }
}

class BoxTextTest : public testing::TestWithParam<ParseCase> {};

TEST_P(BoxTextTest, ReadBoxText_GivesNumberAndWholeNumber) {
    const ParseCase& row = GetParam();
    const QLocale locale = LocaleNamed(row.locale);
    EXPECT_EQ(ParseBoxNumber(row.text, locale), row.number);
    EXPECT_EQ(ParseBoxWholeNumber(row.text, locale), row.whole);
}

INSTANTIATE_TEST_SUITE_P(Table, BoxTextTest, testing::ValuesIn(ParseCases()),
                         [](const testing::TestParamInfo<ParseCase>& info) {
                             return std::string(info.param.name);
                         });

// One box text read on desktops with a decimal period (C, en_US) and with a decimal comma
// (de_DE grouping with a period, fr_FR grouping with a narrow no-break space).
struct SeparatorCase {
    const char* name;
    const char* locale;
    QString text;
    std::optional<double> number;
};

// The German rows show a period taken as a decimal point unless it could be a thousands group:
// "1.000", "10.000" and "-1.500" are refused, while "1.00", "1.0000", "0.250" and ".250" are
// accepted. In French a narrow, no-break or plain space between digits is refused, while narrow
// spaces around the text are ignored.
std::vector<SeparatorCase> SeparatorCases() {
    const QString narrowSpace(QChar(0x202F));
    return {
        {"C_Period", "C", "0.25", 0.25},
        {"C_CommaIsNoDecimal", "C", "0,25", std::nullopt},
        {"C_ThreeDecimals", "C", "1.000", 1.0},
        {"C_GroupedThousand", "C", "1,000", std::nullopt},
        {"English_Period", "en_US", "2.5", 2.5},
        {"English_ThreeDecimals", "en_US", "1.000", 1.0},
        {"English_CommaIsNoDecimal", "en_US", "2,5", std::nullopt},
        {"English_GroupedThousand", "en_US", "1,000", std::nullopt},
        {"English_GroupedWithDecimals", "en_US", "1,000.5", std::nullopt},
        {"German_Comma", "de_DE", "0,25", 0.25},
        {"German_Period", "de_DE", "0.25", 0.25},
        {"German_CommaOneDecimal", "de_DE", "2,5", 2.5},
        {"German_PeriodOneDecimal", "de_DE", "2.5", 2.5},
        {"German_ZeroWholeThreeDecimals", "de_DE", "0.250", 0.25},
        {"German_NoWholeThreeDecimals", "de_DE", ".250", 0.25},
        {"German_NegativeZeroWholeThreeDecimals", "de_DE", "-0.250", -0.25},
        {"German_CommaThreeDecimals", "de_DE", "1,000", 1.0},
        {"German_PeriodFourDecimals", "de_DE", "1.0000", 1.0},
        {"German_PeriodTwoDecimals", "de_DE", "1.00", 1.0},
        {"German_AmbiguousThousand", "de_DE", "1.000", std::nullopt},
        {"German_AmbiguousTenThousand", "de_DE", "10.000", std::nullopt},
        {"German_AmbiguousNegative", "de_DE", "-1.500", std::nullopt},
        {"German_AmbiguousWithExponent", "de_DE", "1.000e2", std::nullopt},
        {"German_TwoPeriodGroups", "de_DE", "1.000.000", std::nullopt},
        {"German_GroupedWithDecimals", "de_DE", "1.000,5", std::nullopt},
        {"German_BothSeparatorsOtherOrder", "de_DE", "1,000.5", std::nullopt},
        {"German_TwoCommas", "de_DE", "1,0,0", std::nullopt},
        {"German_Exponent", "de_DE", "2,5E-3", 0.0025},
        {"French_Comma", "fr_FR", "0,25", 0.25},
        {"French_Period", "fr_FR", "0.25", 0.25},
        {"French_PeriodThreeDecimals", "fr_FR", "1.000", 1.0},
        {"French_CommaThreeDecimals", "fr_FR", "1,000", 1.0},
        {"French_GroupedThousand", "fr_FR", "1" + narrowSpace + "000", std::nullopt},
        {"French_GroupedWithNoBreakSpace", "fr_FR", "1" + QString(QChar(0xA0)) + "000",
         std::nullopt},
        {"French_GroupedWithBlank", "fr_FR", "1 000", std::nullopt},
        {"French_NarrowSpacesAround", "fr_FR", narrowSpace + "2,5" + narrowSpace, 2.5},
    };
}

void PrintTo(const SeparatorCase& row, std::ostream* out) {
    *out << row.locale << " [" << row.text.toStdString() << "]";
}

class DecimalSeparatorTest : public testing::TestWithParam<SeparatorCase> {};

TEST_P(DecimalSeparatorTest, ReadBoxText_TakesDecimalSeparatorOrPeriodButNoGroupSeparator) {
    const SeparatorCase& row = GetParam();
    const QLocale locale = LocaleNamed(row.locale);
    // A system without this locale would give a different one and test other separators, so a
    // mismatch stops the row here.
    ASSERT_EQ(locale.name().toStdString(), std::string(row.locale));
    EXPECT_EQ(ParseBoxNumber(row.text, locale), row.number);
}

INSTANTIATE_TEST_SUITE_P(Table, DecimalSeparatorTest, testing::ValuesIn(SeparatorCases()),
                         [](const testing::TestParamInfo<SeparatorCase>& info) {
                             return std::string(info.param.name);
                         });

// Pins the separators that the French and German rows rely on.
TEST(DecimalSeparator, FrenchLocale_GroupsWithNarrowNoBreakSpace) {
    EXPECT_EQ(LocaleNamed("fr_FR").groupSeparator(), QString(QChar(0x202F)));
    EXPECT_EQ(LocaleNamed("de_DE").groupSeparator(), QStringLiteral("."));
}

// Puts the default locale back when a test ends.
class DefaultLocaleGuard {
public:
    // saved_ is built from the default locale before this body replaces it, so the destructor puts
    // back the earlier default.
    explicit DefaultLocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocaleGuard() { QLocale::setDefault(saved_); }
    DefaultLocaleGuard(const DefaultLocaleGuard&) = delete;
    DefaultLocaleGuard& operator=(const DefaultLocaleGuard&) = delete;

private:
    QLocale saved_;
};

// The overloads without a locale argument must use the German default: a comma as decimal, a
// period between groups.
TEST(DefaultLocale, SetDefaultGerman_FormsAndParsingFollowIt) {
    const DefaultLocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(StandardForm(1234.5).toStdString(), "1.234,50");
    EXPECT_EQ(ScientificForm(0.0123).toStdString(), "1,23E-02");
    EXPECT_EQ(F2Form(0.5).toStdString(), "+,50");
    EXPECT_EQ(GForm(0.25).toStdString(), "0,25");
    EXPECT_EQ(ParseBoxNumber("0,5"), 0.5);
    EXPECT_EQ(ParseBoxWholeNumber("2,5"), 2);
}

} // namespace
