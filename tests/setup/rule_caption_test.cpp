// The workbook's Summary names the learning rule as the setup page's option does.
#include <QRadioButton>

#include "learning_rules.h"
#include "perceptron.h"
#include "setup_test_support.h"
#include "workbook_writer.h"

namespace talverwick::testing {
namespace {

class RuleCaptionTest : public SetupPagesTest {};

TEST_F(RuleCaptionTest, WorkbookRuleCaption_IsTheSetupPageOptionWithoutItsMnemonic) {
    Perceptron* page = OpenSetupPageOn("and.net");
    ASSERT_NE(page, nullptr);
    for (std::size_t k = 0; k < kLearningRules.size(); ++k) {
        auto* option = Control<QRadioButton>(page, QStringLiteral("OptionDelta(%1)").arg(k));
        ASSERT_NE(option, nullptr) << k;
        QString caption = option->text();
        caption.remove(QLatin1Char('&'));
        EXPECT_EQ(RuleCaption(kLearningRules[k].Name), caption.toStdString()) << k;
    }
}

} // namespace
} // namespace talverwick::testing
