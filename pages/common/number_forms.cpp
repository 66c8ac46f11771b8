#include "number_forms.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace talverwick {
namespace {

// Significant digits of form G.
constexpr int kGeneralDigits = 15;
// Form G writes magnitudes from 1E-04 up to (not including) 1E+15 plainly.
constexpr int kGeneralPlainMinExponent = -4;
constexpr int kGeneralPlainMaxExponent = 14;

// The exact decimal expansion of a finite, non-negative double.
struct ExactDecimal {
    std::string digits; // integer digits (at least one) followed by every fraction digit
    int pointPosition;  // how many of the digits stand before the decimal point
};

// A magnitude rounded to a fixed count of decimals.
struct FixedDigits {
    std::string integer;  // without leading zeros; empty when the integer part is 0
    std::string fraction; // exactly the requested count of digits
};

// A magnitude rounded to a count of significant digits: d.ddd times 10 to the exponent.
struct SignificantDigits {
    std::string digits;
    int exponent;
};

// How the locale groups the integer digits of a number.
struct Grouping {
    QString separator;
    int primary = 0;       // digits in the rightmost group; 0 when the locale does not group
    int secondary = 0;     // digits in each further group
    int minimumDigits = 0; // fewest integer digits that are grouped at all
};

// "NaN", "Infinity" or "-Infinity" for a value that is not finite, else nothing.
std::optional<QString> NonFiniteText(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    }
    return std::nullopt;
}

// Every decimal digit of a finite magnitude, without rounding.
ExactDecimal ExpandExactly(double magnitude) {
    // A double m * 2^e (m of 53 bits below 1) has at most 53 - e fraction digits, 1074 at most.
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    const int fractionDigits = std::clamp(53 - binaryExponent, 0, 1074);
    // 309 integer digits for the largest double, or "0." and 1074 decimals for the smallest.
    std::array<char, 1100> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, fractionDigits);
    Q_ASSERT(result.ec == std::errc());
    const std::string text(buffer.data(), result.ptr);
    const auto point = text.find('.');
    if (point == std::string::npos) {
        return {text, static_cast<int>(text.size())};
    }
    return {text.substr(0, point) + text.substr(point + 1), static_cast<int>(point)};
}

// Adds one to a string of decimal digits; true when that added a leading digit ("99" -> "100").
bool IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// The first `count` digits from `first`, padded with zeros, rounded half away from zero.
std::string RoundDigitsAt(const std::string& digits, std::size_t first, std::size_t count) {
    std::string kept = first < digits.size() ? digits.substr(first, count) : std::string();
    kept.resize(count, '0');
    const std::size_t next = first + count;
    // The expansion is exact, so a first dropped digit of 5 or more means "half or above".
    if (next < digits.size() && digits[next] >= '5') {
        IncrementDigits(kept);
    }
    return kept;
}

// A finite magnitude rounded to `decimals` fraction digits, halves away from zero.
FixedDigits RoundToDecimals(double magnitude, int decimals) {
    const ExactDecimal exact = ExpandExactly(magnitude);
    const std::string kept =
        RoundDigitsAt(exact.digits, 0, static_cast<std::size_t>(exact.pointPosition + decimals));
    const std::size_t integerLength = kept.size() - static_cast<std::size_t>(decimals);
    const std::size_t firstNonZero = std::min(kept.find_first_not_of('0'), integerLength);
    return {kept.substr(firstNonZero, integerLength - firstNonZero), kept.substr(integerLength)};
}

// A finite magnitude rounded to `count` significant digits, halves away from zero.
SignificantDigits RoundToSignificant(double magnitude, int count) {
    const ExactDecimal exact = ExpandExactly(magnitude);
    const std::size_t first = exact.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return {std::string(static_cast<std::size_t>(count), '0'), 0};
    }
    SignificantDigits rounded{
        RoundDigitsAt(exact.digits, first, static_cast<std::size_t>(count)),
        exact.pointPosition - static_cast<int>(first) - 1,
    };
    if (rounded.digits.size() > static_cast<std::size_t>(count)) { // 9.995 -> 10.00: carry
        rounded.digits.pop_back();
        ++rounded.exponent;
    }
    return rounded;
}

// "E", the exponent's sign and at least two digits: "E-05", "E+100".
QString ExponentText(int exponent) {
    const QString digits = QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
    return (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + digits;
}

// The locale's grouping, read from how it writes a long positive whole number.
Grouping LocaleGrouping(const QLocale& locale) {
    QLocale probe = locale;
    probe.setNumberOptions(QLocale::DefaultNumberOptions); // C omits separators by default
    Grouping grouping;
    grouping.separator = probe.groupSeparator();
    if (grouping.separator.isEmpty()) {
        return grouping;
    }
    const QStringList groups =
        probe.toString(Q_INT64_C(1234567890123456789)).split(grouping.separator);
    if (groups.size() < 2) {
        return grouping;
    }
    grouping.primary = static_cast<int>(groups.last().size());
    grouping.secondary = static_cast<int>(groups.size() > 2 ? groups.at(groups.size() - 2).size()
                                                            : grouping.primary);
    // Some locales leave a lone group unseparated: "1234" but "12.345".
    qint64 power = 1;
    for (int i = 0; i < grouping.primary; ++i) {
        power *= 10;
    }
    grouping.minimumDigits = grouping.primary + 1;
    while (grouping.minimumDigits < 18 && !probe.toString(power).contains(grouping.separator)) {
        ++grouping.minimumDigits;
        power *= 10;
    }
    return grouping;
}

// Integer digits with the locale's group separators ("1234567" -> "1,234,567").
QString GroupDigits(const std::string& digits, const QLocale& locale) {
    const Grouping grouping = LocaleGrouping(locale);
    const int length = static_cast<int>(digits.size());
    if (grouping.primary <= 0 || length < grouping.minimumDigits) {
        return QString::fromLatin1(digits);
    }
    QStringList groups;
    int end = length;
    int size = grouping.primary;
    while (end > 0) {
        const int start = std::max(0, end - size);
        groups.prepend(QString::fromLatin1(digits.data() + start, end - start));
        end = start;
        size = grouping.secondary;
    }
    return groups.join(grouping.separator);
}

// Form G of a non-zero magnitude, from its 15 significant digits without trailing zeros.
QString GeneralMagnitude(const SignificantDigits& rounded, const QLocale& locale) {
    const std::string& digits = rounded.digits;
    const int exponent = rounded.exponent;
    if (exponent < kGeneralPlainMinExponent || exponent > kGeneralPlainMaxExponent) {
        QString mantissa = QString::fromLatin1(digits.substr(0, 1));
        if (digits.size() > 1) {
            mantissa += locale.decimalPoint() + QString::fromLatin1(digits.substr(1));
        }
        return mantissa + ExponentText(exponent);
    }
    if (exponent < 0) {
        const std::string zeros(static_cast<std::size_t>(-exponent - 1), '0');
        return QStringLiteral("0") + locale.decimalPoint() + QString::fromLatin1(zeros + digits);
    }
    std::string integer = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
    integer.resize(static_cast<std::size_t>(exponent) + 1, '0');
    const std::size_t fractionStart = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= fractionStart) {
        return QString::fromLatin1(integer);
    }
    return QString::fromLatin1(integer) + locale.decimalPoint() +
           QString::fromLatin1(digits.substr(fractionStart));
}

// A box text taken apart: the number in the C form, and how its digits were written.
struct BoxNumberText {
    std::string plain;            // sign, digits, "." and exponent, ready for std::from_chars
    qsizetype wholeDigits = 0;    // digits before the decimal separator
    bool wholeIsZero = true;      // every digit before the decimal separator is 0 (or none)
    bool periodSeparator = false; // the decimal separator written was a period
    qsizetype fractionDigits = 0; // digits after the decimal separator
};

// Reads `text` from `position` on, moving past what it recognises.
class BoxTextScanner {
public:
    BoxTextScanner(QStringView text, const QLocale& locale)
        : text_(text), zeroDigit_(locale.zeroDigit()) {}

    bool AtEnd() const { return position_ == text_.size(); }

    // Moves past `token` when the text goes on with it.
    bool Take(const QString& token) {
        if (token.isEmpty() || !text_.mid(position_).startsWith(token)) {
            return false;
        }
        position_ += token.size();
        return true;
    }

    // The value of the digit at the position (ASCII or the locale's own digits), moving past it.
    std::optional<char> TakeDigit() {
        if (AtEnd()) {
            return std::nullopt;
        }
        const QChar c = text_.at(position_);
        int value = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            value = c.unicode() - u'0';
        } else if (zeroDigit_.size() == 1 && c.unicode() >= zeroDigit_.at(0).unicode() &&
                   c.unicode() <= zeroDigit_.at(0).unicode() + 9) {
            value = c.unicode() - zeroDigit_.at(0).unicode();
        }
        if (value < 0) {
            return std::nullopt;
        }
        ++position_;
        return static_cast<char>('0' + value);
    }

    // A sign ("+", "-" or the locale's own); '-' or '+' when one was taken.
    std::optional<char> TakeSign(const QLocale& locale) {
        if (Take(QStringLiteral("-")) || Take(locale.negativeSign())) {
            return '-';
        }
        if (Take(QStringLiteral("+")) || Take(locale.positiveSign())) {
            return '+';
        }
        return std::nullopt;
    }

private:
    QStringView text_;
    QString zeroDigit_;
    qsizetype position_ = 0;
};

// A sign, digits with at most one decimal separator (the locale's or a period) and at least
// one digit, then an optional exponent: "e" or "E", a sign and digits. Group separators and
// anything else refuse the text.
std::optional<BoxNumberText> ScanBoxNumber(QStringView text, const QLocale& locale) {
    BoxNumberText number;
    BoxTextScanner scan(text, locale);
    if (scan.TakeSign(locale) == '-') {
        number.plain += '-';
    }
    while (const std::optional<char> digit = scan.TakeDigit()) {
        number.plain += *digit;
        ++number.wholeDigits;
        number.wholeIsZero = number.wholeIsZero && *digit == '0';
    }
    const bool localeSeparator = scan.Take(locale.decimalPoint());
    number.periodSeparator = !localeSeparator && scan.Take(QStringLiteral("."));
    if (localeSeparator || number.periodSeparator) {
        number.periodSeparator =
            number.periodSeparator || locale.decimalPoint() == QStringLiteral(".");
        number.plain += '.';
        while (const std::optional<char> digit = scan.TakeDigit()) {
            number.plain += *digit;
            ++number.fractionDigits;
        }
    }
    if (number.wholeDigits + number.fractionDigits == 0) {
        return std::nullopt;
    }
    if (scan.Take(QStringLiteral("e")) || scan.Take(QStringLiteral("E"))) {
        number.plain += 'e';
        if (scan.TakeSign(locale) == '-') {
            number.plain += '-';
        }
        qsizetype exponentDigits = 0;
        while (const std::optional<char> digit = scan.TakeDigit()) {
            number.plain += *digit;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    if (!scan.AtEnd()) {
        return std::nullopt;
    }
    return number;
}

// Where the locale groups digits with a period, "1.000" may mean one thousand or one: a
// period followed by exactly three digits after a whole part other than 0 is not read at all.
bool IsAmbiguousGrouping(const BoxNumberText& number, const QLocale& locale) {
    return locale.groupSeparator() == QStringLiteral(".") && number.periodSeparator &&
           number.fractionDigits == 3 && number.wholeDigits > 0 && !number.wholeIsZero;
}

// Round half to even, exact for every double.
double RoundHalfToEven(double value) {
    const double lower = std::floor(value);
    const double excess = value - lower; // exact: these are the fraction bits of value
    if (excess > 0.5 || (excess == 0.5 && std::fmod(lower, 2.0) != 0.0)) {
        return lower + 1.0;
    }
    return lower;
}

} // namespace

QString StandardForm(double value, const QLocale& locale) {
    if (const auto text = NonFiniteText(value)) {
        return *text;
    }
    const FixedDigits rounded = RoundToDecimals(std::fabs(value), 2);
    const std::string integer = rounded.integer.empty() ? std::string("0") : rounded.integer;
    return (value < 0 ? QStringLiteral("-") : QString()) + GroupDigits(integer, locale) +
           locale.decimalPoint() + QString::fromLatin1(rounded.fraction);
}

QString ScientificForm(double value, const QLocale& locale) {
    if (const auto text = NonFiniteText(value)) {
        return *text;
    }
    const SignificantDigits rounded = RoundToSignificant(std::fabs(value), 3);
    return (value < 0 ? QStringLiteral("-") : QString()) +
           QString::fromLatin1(rounded.digits.substr(0, 1)) + locale.decimalPoint() +
           QString::fromLatin1(rounded.digits.substr(1)) + ExponentText(rounded.exponent);
}

QString F2Form(double value, const QLocale& locale) {
    if (const auto text = NonFiniteText(value)) {
        return *text;
    }
    const FixedDigits rounded = RoundToDecimals(std::fabs(value), 2);
    return (value < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           QString::fromLatin1(rounded.integer) + locale.decimalPoint() +
           QString::fromLatin1(rounded.fraction);
}

QString NForm(qint64 value, const QLocale& /*locale*/) {
    return QString::number(value);
}

QString GForm(double value, const QLocale& locale) {
    if (const auto text = NonFiniteText(value)) {
        return *text;
    }
    if (value == 0) {
        return QStringLiteral("0"); // negative zero included
    }
    SignificantDigits rounded = RoundToSignificant(std::fabs(value), kGeneralDigits);
    rounded.digits.erase(rounded.digits.find_last_not_of('0') + 1);
    return (value < 0 ? QStringLiteral("-") : QString()) + GeneralMagnitude(rounded, locale);
}

QString ShortestForm(double value, const QLocale& locale) {
    return GForm(value, locale);
}

std::optional<double> ParseBoxNumber(const QString& text, const QLocale& locale) {
    if (text.size() > kMaxBoxNumberLength) {
        return std::nullopt;
    }
    const std::optional<BoxNumberText> number = ScanBoxNumber(text.trimmed(), locale);
    if (!number || IsAmbiguousGrouping(*number, locale)) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* const end = number->plain.data() + number->plain.size();
    const auto [stop, error] = std::from_chars(number->plain.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<qint32> ParseBoxWholeNumber(const QString& text, const QLocale& locale) {
    const std::optional<double> number = ParseBoxNumber(text, locale);
    if (!number) {
        return std::nullopt;
    }
    const double rounded = RoundHalfToEven(*number);
    if (rounded < std::numeric_limits<qint32>::min() ||
        rounded > std::numeric_limits<qint32>::max()) {
        return std::nullopt;
    }
    return static_cast<qint32>(rounded);
}

} // namespace talverwick
