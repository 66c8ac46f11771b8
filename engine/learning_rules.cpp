/*
 * Finds rows of kLearningRules by linear search, by rule name or by output unit type, comparing
 * exactly. A miss gives kNoRule, which equals the table's size and so is never a valid row;
 * FindLearningRule turns the index into a pointer or null.
 */
#include "learning_rules.h"

namespace talverwick {

std::size_t RuleIndex(std::string_view name) {
    for (std::size_t r = 0; r < kLearningRules.size(); ++r) {
        if (kLearningRules[r].Name == name) {
            return r;
        }
    }
    return kNoRule;
}

std::size_t UnitTypeIndex(std::string_view unitType) {
    for (std::size_t r = 0; r < kLearningRules.size(); ++r) {
        if (kLearningRules[r].UnitType == unitType) {
            return r;
        }
    }
    return kNoRule;
}

const LearningRule* FindLearningRule(std::string_view name) {
    const std::size_t r = RuleIndex(name);
    return r == kNoRule ? nullptr : &kLearningRules[r];
}

} // namespace talverwick
