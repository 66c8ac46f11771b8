/*
 * Builds the results report as UTF-8 text. WriteReport first checks the network's shape, reserves
 * room, writes the header from the clock and runs an evaluation sweep. It then writes the chosen
 * sections in a fixed order. Each writer appends through ReportText, which owns the text, the
 * three line-end kinds and the table-row format. The response and error writers present each
 * pattern again, which changes the output units. The input and desired-output writers read the
 * stored tables without presenting anything.
 */
#include "report_writer.h"

#include <QString>

#include <algorithm>
#include <cstddef>

#include "learning.h"
#include "number_forms.h"

namespace talverwick {
namespace {

const QString kTab = QStringLiteral("\t");
// The rule lengths match the probe page's record, 45 equals signs and 15 hyphens.
const QString kEqualsRule = QString(45, QLatin1Char('='));
const QString kHyphenRule = QString(15, QLatin1Char('-'));

// The report's text as it grows, with its three kinds of line end.
class ReportText {
public:
    // locale_ is kept as a reference, so the locale must outlive the ReportText. In WriteReport it
    // is a parameter that outlives `out`.
    explicit ReportText(const QLocale& locale) : locale_(locale) {}

    const QLocale& Locale() const { return locale_; }
    // An ordinary line: CR CR LF.
    void Line(const QString& text) { text_ += text + QStringLiteral("\r\r\n"); }
    // A line that closes a group: CR CR CR LF.
    void GroupEnd(const QString& text) { text_ += text + QStringLiteral("\r\r\r\n"); }
    // A row of the SSE history: CR LF.
    void HistoryRow(const QString& text) { text_ += text + QStringLiteral("\r\n"); }
    void EqualsRule() { Line(kEqualsRule); }
    void HyphenRule() { Line(kHyphenRule); }
    // "Pattern p", TAB, then every value in form F2 followed by a TAB.
    template <typename ValueOf> void PatternRow(std::int32_t p, std::int32_t count, ValueOf value) {
        // With p = 2 and two values A and B, the row is "Pattern 2", TAB, A, TAB, B, TAB, then CR
        // CR LF; there is always a trailing TAB.
        QString row = QStringLiteral("Pattern ") + NForm(p) + kTab;
        for (std::int32_t k = 1; k <= count; ++k) {
            row += F2Form(value(k), locale_);
            row += kTab;
        }
        Line(row);
    }
    void Reserve(qsizetype characters) { text_.reserve(characters); }
    // The text is built as a QString and converted to UTF-8 once, at the end.
    QByteArray Bytes() const { return text_.toUtf8(); }

private:
    const QLocale& locale_;
    QString text_;
};

QString G(double value, const QLocale& locale) {
    return GForm(value, locale);
}

QString TrueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// A mutable reference, because the lambdas read units that PresentPattern has just written.
UnitRecord& Output(NetworkState& state, std::int32_t j) {
    return state.OutputUnits[static_cast<std::size_t>(j)];
}

// `now` is read once, so the date and time lines come from the same moment.
void WriteHeader(ReportText& out, const NetworkState& state, const QDateTime& now) {
    out.Line(QStringLiteral("Perceptron Training Program"));
    out.EqualsRule();
    out.Line(QString());
    out.Line(QStringLiteral("Results Of Training With File: ") +
             QString::fromStdString(state.TrainingFileName));
    out.Line(QStringLiteral("Date Of Analysis: ") +
             out.Locale().toString(now.date(), QLocale::ShortFormat));
    out.Line(QStringLiteral("Time Of Analysis: ") +
             out.Locale().toString(now.time(), QLocale::LongFormat));
    out.EqualsRule();
}

void WriteGeneralInformation(ReportText& out, const NetworkState& state) {
    const QLocale& locale = out.Locale();
    out.Line(QStringLiteral("Learning rule: ") + QString::fromStdString(state.LearningRule));
    out.Line(QStringLiteral("Learning rate: ") + G(state.LearningRate, locale));
    // GroupEnd gives this line an extra CR, closing the training group.
    out.GroupEnd(QStringLiteral("Training completed after ") + G(state.EpochCount, locale) +
                 QStringLiteral(" epochs"));
    out.Line(QStringLiteral("Settings For Initial Random Weights:"));
    out.Line(QStringLiteral("Maximum value: ") + G(state.MaxStartWeight, locale));
    out.Line(QStringLiteral("Minimum value: ") + G(state.MinStartWeight, locale));
    out.GroupEnd(QStringLiteral("   Sign value: ") + QString::fromStdString(state.WeightSign));
    out.Line(QStringLiteral("Settings For Initial Random Biases:"));
    out.Line(QStringLiteral("Maximum value: ") + G(state.MaxStartThreshold, locale));
    out.Line(QStringLiteral("Minimum value: ") + G(state.MinStartThreshold, locale));
    out.GroupEnd(QStringLiteral("   Sign value: ") + QString::fromStdString(state.ThresholdSign));
    out.Line(QStringLiteral("Pattern randomization during an epoch: ") +
             TrueFalse(state.RandomizeOrder));
    out.EqualsRule();
}

// PresentPattern must run before each row, since the row reads the activations the presentation
// leaves. After the loop the units hold the last pattern.
void WriteResponses(ReportText& out, NetworkState& state) {
    out.Line(QStringLiteral("Network Responses To Each Input Pattern:"));
    out.HyphenRule();
    for (std::int32_t p = 1; p <= state.NumPatterns; ++p) {
        PresentPattern(state, p);
        out.PatternRow(p, state.NumOutputs,
                       [&](std::int32_t j) { return Output(state, j).Activation; });
    }
    out.EqualsRule();
}

// TotalSse comes from the EvaluationSweep that WriteReport runs before any section, not from this
// loop.
void WriteErrors(ReportText& out, NetworkState& state) {
    out.Line(QStringLiteral("After training, sum of squared error was: ") +
             G(state.TotalSse, out.Locale()));
    out.Line(QStringLiteral("Network Response Errors To Each Input Pattern:"));
    out.HyphenRule();
    for (std::int32_t p = 1; p <= state.NumPatterns; ++p) {
        PresentPattern(state, p);
        out.PatternRow(p, state.NumOutputs, [&](std::int32_t j) { return Output(state, j).Error; });
    }
    out.EqualsRule();
}

// A row of the weights table: its label, TAB, then one cell per output unit, each + TAB.
template <typename CellOf>
void WeightsRow(ReportText& out, const QString& label, std::int32_t outputs, CellOf cell) {
    QString row = label + kTab;
    for (std::int32_t j = 1; j <= outputs; ++j) {
        row += cell(j);
        row += kTab;
    }
    out.Line(row);
}

void WriteWeights(ReportText& out, NetworkState& state) {
    const QLocale& locale = out.Locale();
    const std::int32_t outputs = state.NumOutputs;
    out.Line(
        QStringLiteral("Connection weights from input units (rows) to output units (columns):"));
    out.HyphenRule();
    // The header row has an empty label, so it starts with a TAB, then "Out 1", "Out 2" and so on,
    // over the output columns.
    WeightsRow(out, QString(), outputs,
               [&](std::int32_t j) { return QStringLiteral("Out ") + G(j, locale); });
    WeightsRow(out, QStringLiteral("OutType"), outputs, [&](std::int32_t j) {
        return QString::fromStdString(Output(state, j).ActivationType);
    });
    WeightsRow(out, QStringLiteral("Bias"), outputs,
               [&](std::int32_t j) { return F2Form(Output(state, j).Threshold, locale); });
    // One row per input unit, with one weight per output column, read as Weights(i, j).
    for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
        WeightsRow(out, QStringLiteral("INP ") + NForm(i), outputs,
                   [&](std::int32_t j) { return F2Form(state.Weights(i, j).Weight, locale); });
    }
    out.EqualsRule();
}

void WriteInputPatterns(ReportText& out, const NetworkState& state) {
    out.Line(QStringLiteral("The set of input patterns was:"));
    out.HyphenRule();
    for (std::int32_t p = 1; p <= state.NumPatterns; ++p) {
        // Reads the stored row directly, with no presentation, indexed from 1 like the other
        // tables.
        const double* row = state.InputPatterns.Row(p);
        out.PatternRow(p, state.NumInputs, [&](std::int32_t i) { return row[i]; });
    }
    out.EqualsRule();
}

void WriteDesiredOutputs(ReportText& out, const NetworkState& state) {
    out.Line(QStringLiteral("The set of desired outputs was:"));
    out.HyphenRule();
    for (std::int32_t p = 1; p <= state.NumPatterns; ++p) {
        const double* row = state.DesiredOutputs.Row(p);
        out.PatternRow(p, state.NumOutputs, [&](std::int32_t j) { return row[j]; });
    }
    out.EqualsRule();
}

void WriteSseHistory(ReportText& out, const NetworkState& state) {
    out.Line(QStringLiteral("Network SSE as a function of sweeps of training was:"));
    out.HyphenRule();
    out.Line(QStringLiteral("Sweeps") + kTab + QStringLiteral("Network SSE"));
    // Only the rows in use are written, from index 1.
    const std::int32_t rows = state.SseRowsInUse();
    for (std::int32_t k = 1; k <= rows; ++k) {
        const SseRecord& row = state.SseHistory[static_cast<std::size_t>(k)];
        out.HistoryRow(StandardForm(row.Epoch, out.Locale()) + kTab +
                       ScientificForm(row.Sse, out.Locale()));
    }
    // When the history stopped at its largest size, the note says so under the last row.
    if (state.SseHistoryCut) {
        out.Line(HistoryCutNote(out.Locale()));
    }
    out.EqualsRule();
}

// Characters the chosen sections need, roughly, so the text grows without copying.
qsizetype EstimatedLength(const NetworkState& state, const ReportSections& sections) {
    // The estimate counts table cells at 8 characters each, 16 per pattern and a 2048 base. For 10
    // patterns, 4 inputs, 2 outputs and the default sections: cells = 20 + 20 + (4 + 3) × 2 = 54,
    // so 2048 + 432 + 160 = 2640. The +3 counts the weights table's header, OutType and Bias rows.
    const auto is = [&](ReportSection s) { return sections[static_cast<std::size_t>(s)]; };
    qsizetype cells = 0;
    const qsizetype patterns = state.NumPatterns;
    cells += is(ReportSection::NetworkResponses) ? patterns * state.NumOutputs : 0;
    cells += is(ReportSection::NetworkErrors) ? patterns * state.NumOutputs : 0;
    cells += is(ReportSection::OutputPatterns) ? patterns * state.NumOutputs : 0;
    cells += is(ReportSection::InputPatterns) ? patterns * state.NumInputs : 0;
    cells += is(ReportSection::ConnectionWeights)
                 ? (qsizetype(state.NumInputs) + 3) * state.NumOutputs
                 : 0;
    cells += is(ReportSection::SseHistory) ? 2 * qsizetype(state.SseRowsInUse()) : 0;
    return 2048 + cells * 8 + patterns * 16;
}

} // namespace

QString HistoryCutNote(const QLocale& locale) {
    return QStringLiteral("Only the first %1 rows of the SSE history were kept; later epochs were "
                          "not recorded.")
        .arg(locale.toString(kMaxHistoryRows));
}

std::optional<QByteArray> WriteReport(NetworkState& state, const ReportSections& sections,
                                      const Clock& clock, const QLocale& locale) {
    // The shape check comes before anything else, so on refusal the state is untouched, as the
    // header promises.
    if (!state.NetworkMatchesTrainingSet()) {
        return std::nullopt;
    }
    ReportText out(locale);
    out.Reserve(EstimatedLength(state, sections));
    WriteHeader(out, state, clock.Now());
    // The sweep runs before the sections so the errors section reads a current TotalSse.
    EvaluationSweep(state);
    // The sections are tested in this fixed order whatever their indexes, so the input patterns
    // (index 0) always follow the weights.
    const auto is = [&](ReportSection s) { return sections[static_cast<std::size_t>(s)]; };
    if (is(ReportSection::GeneralInformation)) {
        WriteGeneralInformation(out, state);
    }
    if (is(ReportSection::NetworkResponses)) {
        WriteResponses(out, state);
    }
    if (is(ReportSection::NetworkErrors)) {
        WriteErrors(out, state);
    }
    if (is(ReportSection::ConnectionWeights)) {
        WriteWeights(out, state);
    }
    if (is(ReportSection::InputPatterns)) {
        WriteInputPatterns(out, state);
    }
    if (is(ReportSection::OutputPatterns)) {
        WriteDesiredOutputs(out, state);
    }
    if (is(ReportSection::SseHistory)) {
        WriteSseHistory(out, state);
    }
    return out.Bytes();
}

} // namespace talverwick
