/*
 * Builds the probe page's text block for one pattern. ValuesLine builds each line: a caption, then
 * `count` values taken from a lambda for indexes 1 to count. ProbeRecordBlock stacks the input
 * line, a hyphen rule, three output lines and an equals rule. It reads activations and errors from
 * the output units as the last presentation left them.
 */
#include "probe_record.h"

#include <cstddef>

#include "number_forms.h"

namespace talverwick {
namespace {

const QString kTab = QStringLiteral("\t");
const QString kLineEnd = QStringLiteral("\r\n");

// `caption` and TAB, then each value in form F2 followed by TAB, then CR LF.
template <typename ValueOf>
QString ValuesLine(const QString& caption, std::int32_t count, ValueOf value,
                   const QLocale& locale) {
    QString line = caption + kTab;
    // Indexes run from 1 to count, so with a count of 0 the line is just the caption, TAB and CR
    // LF.
    for (std::int32_t k = 1; k <= count; ++k) {
        line += F2Form(value(k), locale) + kTab;
    }
    return line + kLineEnd;
}

} // namespace

QString ProbeRecordBlock(const NetworkState& state, std::int32_t p, const QString& boxText,
                         const QLocale& locale) {
    // j comes from ValuesLine's loop, starting at 1, and indexes OutputUnits directly.
    const auto output = [&](std::int32_t j) -> const UnitRecord& {
        return state.OutputUnits[static_cast<std::size_t>(j)];
    };
    QString block = ValuesLine(
        QStringLiteral("Pattern: ") + boxText, state.NumInputs,
        [&](std::int32_t i) { return state.InputPatterns(p, i); }, locale);
    // The rules have the same lengths as the results report's rules, 15 and 45 characters.
    block += QString(15, QLatin1Char('-')) + kLineEnd;
    block += ValuesLine(
        QStringLiteral("Response (A):"), state.NumOutputs,
        [&](std::int32_t j) { return output(j).Activation; }, locale);
    block += ValuesLine(
        QStringLiteral("Desired  (D):"), state.NumOutputs,
        [&](std::int32_t j) { return state.DesiredOutputs(p, j); }, locale);
    block += ValuesLine(
        QStringLiteral("Error  (D-A):"), state.NumOutputs,
        [&](std::int32_t j) { return output(j).Error; }, locale);
    block += QString(45, QLatin1Char('=')) + kLineEnd;
    return block;
}

} // namespace talverwick
