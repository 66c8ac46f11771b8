// The learning rules the trainer offers, one row each. Everything that tells one rule from
// another lives in its row: its name, the type and response of the output units it trains,
// the response that separates a unit's two answers, the rate the setup page offers with it,
// and the factor of its learning step. The plain and the optimised epoch, the run driver,
// the batch trainer and the setup page all read this table; a new rule is a new row (plus its
// hand-computed test row and its option on the setup page).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "activation.h"

namespace talverwick {

// Identifiers of the rules, compared by exact, case-sensitive equality.
inline constexpr const char* kRuleDelta = "Delta";
inline constexpr const char* kRuleGradient = "Gradient";
inline constexpr const char* kRuleOrvane = "Orvane";
// Activation types of the output units, one per rule.
inline constexpr const char* kTypeBinary = "Binary";
inline constexpr const char* kTypeIntDev = "IntDev";
inline constexpr const char* kTypeValue = "Value";

// What an output unit holds once a pattern has been presented: what a rule learns from.
struct UnitStep {
    double NetInput = 0.0;   // net_j, the threshold included
    double Activation = 0.0; // a_j
    double Error = 0.0;      // e_j = t_j - a_j
    double Desired = 0.0;    // t_j
};

// The learning factors c_j: a rule changes w_ij = c_j * x_i + w_ij for every input i, then
// theta_j = c_j + theta_j. Each product is formed left to right as written.
// Delta rule: c = eta * e.
inline double DeltaFactor(double rate, const UnitStep& unit) {
    return rate * unit.Error;
}
// Gradient descent on sigmoid units: d = (1 - a) * a, c = eta * d * e.
inline double SigmoidGradientFactor(double rate, const UnitStep& unit) {
    const double d = (1.0 - unit.Activation) * unit.Activation;
    return rate * d * unit.Error;
}
// Gradient descent on Gaussian units: d = (-2 * pi) * net * a, s = d * e - t * net,
// c = eta * s.
inline double GaussianGradientFactor(double rate, const UnitStep& unit) {
    const double d = (-2.0 * Pi()) * unit.NetInput * unit.Activation;
    const double s = d * unit.Error - unit.Desired * unit.NetInput;
    return rate * s;
}

// One learning rule.
struct LearningRule {
    std::string_view Name;     // stored in LearningRule; also the batch trainer's --rule value
    std::string_view UnitType; // ActivationType of the output units it trains
    double (*Activation)(double netInput); // the response of such a unit
    // The response at which the unit's answer changes sides: the decision boundary is where
    // the response equals it (net = 0 for step and sigmoid units, |net| = sqrt(ln 2 / pi)
    // for Gaussian units).
    double AnswerLevel;
    double DefaultRate; // the learning rate the setup page offers with the rule
    double (*Factor)(double rate, const UnitStep& unit); // c_j of one learning step
};

inline constexpr std::array kLearningRules{
    LearningRule{kRuleDelta, kTypeBinary, StepActivation, 0.5, 0.5, DeltaFactor},
    LearningRule{kRuleGradient, kTypeIntDev, LogisticActivation, 0.5, 0.5, SigmoidGradientFactor},
    LearningRule{kRuleOrvane, kTypeValue, GaussianActivation, 0.5, 0.1, GaussianGradientFactor},
};

// Marks "no row" where a row index is expected.
inline constexpr std::size_t kNoRule = kLearningRules.size();

// The row index of the rule named `name`; kNoRule when there is none.
std::size_t RuleIndex(std::string_view name);
// The row index of the rule whose units have activation type `unitType`; kNoRule when none.
std::size_t UnitTypeIndex(std::string_view unitType);
// The rule named `name`, or null.
const LearningRule* FindLearningRule(std::string_view name);

} // namespace talverwick
