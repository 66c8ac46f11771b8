#pragma once

// Number forms shown to the user and the reading of numbers typed into boxes.
//
// Every form rounds the exact binary value of the double to the digits it shows, halves away
// from zero (0.125 -> "+.13" in F2, 2.675 -> "+2.67" because its binary value lies below the
// half). Decimal point, group separator and grouping come from the locale; digits, signs and the
// exponent letter are always ASCII ("0"-"9", "+", "-", "E"). A value that is not finite gives
// "NaN", "Infinity" or "-Infinity" in every double form; the program never asks for that.
//
// The locale defaults to QLocale(), the locale set with QLocale::setDefault.

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace talverwick {

// Standard form: group separators, at least one integer digit, two decimals ("1,234.50").
QString StandardForm(double value, const QLocale& locale = QLocale());

// Scientific form: one digit, two decimals, "E", sign, two or more exponent digits ("1.23E-02").
QString ScientificForm(double value, const QLocale& locale = QLocale());

// Form F2 "+###.00;-###.00": "+" from zero up, integer digits without leading zeros ("+.50").
QString F2Form(double value, const QLocale& locale = QLocale());

// Form N "###": the whole number's digits without padding or separators ("12"); no locale use.
QString NForm(qint64 value, const QLocale& locale = QLocale());

// Form G: integers plainly, else 15 significant digits without trailing zeros ("0.5", "1E-05").
QString GForm(double value, const QLocale& locale = QLocale());

// Shortest plain decimal form of slider values and labels ("0.5", "0.05", "2"); it is form G.
QString ShortestForm(double value, const QLocale& locale = QLocale());

// Longest box text read as a number; a longer text is refused without being read.
inline constexpr qsizetype kMaxBoxNumberLength = 1000;

// A finite number typed into a box (blanks around it allowed), else nothing. The decimal
// separator is the locale's or a period; group separators are never accepted, so "1,234.5" and
// "1.234,5" are refused everywhere. An exponent ("1.5e3") and the locale's signs and digits
// are read too. Where the locale's group separator is a period, a text whose only separator is
// a period followed by exactly three digits after a whole part other than 0 ("1.000",
// "-10.000") could mean a thousand as well as one, and is refused; "0.250" and "2.5" are not.
std::optional<double> ParseBoxNumber(const QString& text, const QLocale& locale = QLocale());

// A box number rounded to the nearest integer, halves to even; nothing outside the 32-bit range.
std::optional<qint32> ParseBoxWholeNumber(const QString& text, const QLocale& locale = QLocale());

} // namespace talverwick
