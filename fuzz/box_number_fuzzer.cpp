// Fuzz target: box texts read as numbers, by the C-locale reader of the batch trainer and by the
// pages' readers in the C, English (United States), German (Germany) and French (France)
// locales, the input decoded as UTF-8.
//
// Fails on a crash, a sanitizer report or leak, a number that is not finite, or a whole number
// that differs from the number rounded half to even within the 32-bit range.
#include <QLocale>
#include <QString>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "box_numbers.h"
#include "fuzz_check.h"
#include "number_forms.h"

namespace talverwick::fuzz {
namespace {

const std::array<QLocale, 4>& Locales() {
    static const std::array<QLocale, 4> locales{
        QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)};
    return locales;
}

void CheckCLocaleReader(std::string_view text) {
    const std::optional<double> value = CLocaleNumberReader().ReadNumber(text);
    Check(!value || std::isfinite(*value), "the C-locale reader gives finite numbers only");
}

void CheckPageReaders(const QString& text) {
    for (const QLocale& locale : Locales()) {
        const std::optional<double> number = ParseBoxNumber(text, locale);
        Check(!number || std::isfinite(*number), "box numbers are finite");
        const std::optional<qint32> whole = ParseBoxWholeNumber(text, locale);
        const std::optional<std::int32_t> expected =
            number ? WholeNumber32(*number) : std::optional<std::int32_t>();
        Check(whole == expected, "a whole box number is the number rounded half to even");
    }
}

} // namespace
} // namespace talverwick::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    talverwick::fuzz::CheckCLocaleReader(text);
    talverwick::fuzz::CheckPageReaders(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return 0;
}
