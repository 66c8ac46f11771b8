/*
 * Writes one learning step out as plain text lines: the net input first as symbols, then as the
 * same terms with numbers, then as the total, followed by the activation, desired output, error
 * and hit test, and last what the rule would change. Every number goes through ExactText, so the
 * text shows the engine's double in its shortest round-trip form. The step's RuleRow picks a row
 * of kLearningRules. That row's name picks the factor formula and its unit type picks the
 * activation formula.
 */
#include "learning_step_text.h"

#include <QStringList>

#include "network_picture.h"

namespace talverwick {

namespace {

QString N(double value) {
    return ExactText(value);
}

// A term's number in brackets when it is negative, so that "+ (-0.5)" reads plainly.
QString Bracketed(double value) {
    return value < 0.0 ? QStringLiteral("(%1)").arg(N(value)) : N(value);
}

// Any unit type other than kTypeValue and kTypeIntDev gets the step formula.
QString ActivationFormula(std::string_view unitType) {
    if (unitType == kTypeValue) {
        return QStringLiteral("a = e^(-π · net²)");
    }
    if (unitType == kTypeIntDev) {
        return QStringLiteral("a = 1 / (1 + e^(-net))");
    }
    return QStringLiteral("a = 1 when net ≥ 0, else 0");
}

// Any rule name other than kRuleOrvane and kRuleGradient gets the plain c = η · e line.
QString FactorFormula(std::string_view rule) {
    if (rule == kRuleOrvane) {
        return QStringLiteral("c = η · (d · e - t · net), where d = -2π · net · a");
    }
    if (rule == kRuleGradient) {
        return QStringLiteral("c = η · (1 - a) · a · e");
    }
    return QStringLiteral("c = η · e");
}

} // namespace

QString LearningStepText(const LearningStep& step, double hitCriterion) {
    // RuleRow is used as an index with no range check, so it must name an existing row of
    // kLearningRules.
    const LearningRule& rule = kLearningRules[step.RuleRow];
    const std::size_t n = step.Inputs.size();
    const QString j = QString::number(step.Unit);
    QStringList lines;
    lines << QStringLiteral("Pattern %1, output unit %2 (%3 rule, %4 units)")
                 .arg(step.Pattern)
                 .arg(j, QString::fromUtf8(rule.Name.data(), qsizetype(rule.Name.size())),
                      QString::fromUtf8(rule.UnitType.data(), qsizetype(rule.UnitType.size())));
    lines << QString();

    QStringList symbols;
    QStringList numbers;
    // With 10 inputs and kWrittenTerms 8, terms 1 to 8 are written, then "…" closes both lines.
    // Weights must hold at least as many entries as the terms written.
    for (std::size_t i = 0; i < n && i < kWrittenTerms; ++i) {
        symbols << QStringLiteral("x%1 · w%1,%2").arg(i + 1).arg(j);
        numbers << QStringLiteral("%1 · %2").arg(Bracketed(step.Inputs[i]),
                                                 Bracketed(step.Weights[i]));
    }
    if (n > kWrittenTerms) {
        symbols << QStringLiteral("…");
        numbers << QStringLiteral("…");
    }
    // The threshold is always the last term, after any "…", in both the symbol line and the number
    // line.
    symbols << QStringLiteral("θ%1").arg(j);
    numbers << Bracketed(step.Threshold);
    lines << QStringLiteral("net = ") + symbols.join(QStringLiteral(" + "));
    lines << QStringLiteral("    = ") + numbers.join(QStringLiteral(" + "));
    lines << QStringLiteral("    = %1").arg(N(step.NetInput));
    lines << QString();
    lines << ActivationFormula(rule.UnitType);
    lines << QStringLiteral("a = %1").arg(N(step.Activation));
    lines << QStringLiteral("desired output t = %1").arg(N(step.Desired));
    lines << QStringLiteral("error e = t - a = %1").arg(N(step.Error));
    lines << QStringLiteral("squared error e² = %1, %2 (a hit is below %3)")
                 .arg(N(step.SquaredError),
                      step.Hit ? QStringLiteral("hit") : QStringLiteral("miss"), N(hitCriterion));
    lines << QString();
    lines << QStringLiteral("What the %1 rule would do at rate η = %2 (shown, not applied):")
                 .arg(QString::fromUtf8(rule.Name.data(), qsizetype(rule.Name.size())),
                      N(step.Rate));
    lines << FactorFormula(rule.Name) + QStringLiteral(" = %1").arg(N(step.Factor));
    // The overflow note comes before the threshold and weight lines, which are still written out.
    if (step.Overflow) {
        lines << QStringLiteral("This step would overflow: the rule stores nothing more for "
                                "this unit.");
    }
    if (step.ThresholdHeld) {
        lines << QStringLiteral("new θ%1 = %2 (thresholds are held constant)")
                     .arg(j, N(step.NewThreshold));
    } else {
        lines << QStringLiteral("new θ%1 = c + θ%1 = %2").arg(j, N(step.NewThreshold));
    }
    // Unlike the sum, every weight change is listed, one line per input, so Change must hold at
    // least Inputs.size() entries.
    for (std::size_t i = 0; i < n; ++i) {
        lines << QStringLiteral("change of w%1,%2 = c · x%1 = %3")
                     .arg(i + 1)
                     .arg(j, N(step.Change[i]));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace talverwick
