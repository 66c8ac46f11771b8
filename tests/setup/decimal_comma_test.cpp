// Numbers typed into the setup page and the range pages on desktops with a decimal comma: the
// desktop's separator and a period are both read, a group separator never, and "1.000" where
// the period groups thousands is refused rather than read as a thousand.
#include <QLineEdit>
#include <QPushButton>

#include "perceptron.h"
#include "setup_test_support.h"

namespace talverwick {
namespace {

// A learning-rate text typed on a desktop, with the rate the run must use (none: refused).
struct RateCase {
    const char* name;
    const char* locale;
    const char* text;
    // An empty rate means the text must be refused.
    std::optional<double> rate;
};

// Lets GoogleTest name a failing row by locale and text.
void PrintTo(const RateCase& row, std::ostream* out) {
    *out << row.locale << " [" << row.text << "]";
}

class LearningRateTextTest : public SetupPagesTest,
                             public ::testing::WithParamInterface<RateCase> {};

TEST_P(LearningRateTextTest, StartTraining_UsesTheRateTypedOrRefusesIt) {
    const RateCase& row = GetParam();
    // The page parses with the default locale, so setting it here selects the desktop being
    // imitated.
    QLocale::setDefault(QLocale(QString::fromLatin1(row.locale)));
    Perceptron* page = OpenSetupPageOn("and.net");
    // A sentinel: a refused text must leave it at -7, and an accepted one must overwrite it.
    State().LearningRate = -7; // no run has copied a rate yet
    Control<QLineEdit>(page, QStringLiteral("LRateBox"))->setText(QString::fromUtf8(row.text));
    Click(Control<QPushButton>(page, QStringLiteral("StartTraining")));
    // Accepted: no message, the rate is copied and TestRecall appears. Refused: exactly one "is
    // not a number" message, the sentinel stays and TestRecall stays hidden.
    if (row.rate) {
        EXPECT_TRUE(Messages().shown.empty());
        EXPECT_EQ(State().LearningRate, *row.rate);
        EXPECT_FALSE(Control<QPushButton>(page, QStringLiteral("TestRecall"))->isHidden());
    } else {
        ASSERT_EQ(Messages().shown.size(), 1U);
        EXPECT_TRUE(Messages().shown[0].text.contains(QStringLiteral("is not a number")))
            << Messages().shown[0].text.toStdString();
        EXPECT_EQ(State().LearningRate, -7);
        EXPECT_TRUE(Control<QPushButton>(page, QStringLiteral("TestRecall"))->isHidden());
    }
}

// Under de_DE, "0.250" is read as 0.25 while "1.000" and "1.000,5" are refused. Group separators,
// including the French narrow space and the English comma, are never read. en_US reads "1.000" as
// 1, and the C locale refuses a comma. The last argument names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, LearningRateTextTest,
    ::testing::Values(RateCase{"GermanPeriod", "de_DE", "0.25", 0.25},
                      RateCase{"GermanComma", "de_DE", "0,25", 0.25},
                      RateCase{"GermanZeroWholeThreeDecimals", "de_DE", "0.250", 0.25},
                      RateCase{"GermanAmbiguousThousand", "de_DE", "1.000", std::nullopt},
                      RateCase{"GermanGroupedWithDecimals", "de_DE", "1.000,5", std::nullopt},
                      RateCase{"FrenchPeriod", "fr_FR", "2.5", 2.5},
                      RateCase{"FrenchComma", "fr_FR", "2,5", 2.5},
                      RateCase{"FrenchNarrowSpaceGroup", "fr_FR", "1\u202f000", std::nullopt},
                      RateCase{"EnglishThreeDecimals", "en_US", "1.000", 1.0},
                      RateCase{"EnglishCommaGroup", "en_US", "1,000", std::nullopt},
                      RateCase{"CComma", "C", "0,25", std::nullopt}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

// The minimum uses a period and the maximum later a comma, so both separators are read on one
// page.
TEST_F(SetupPagesTest, WeightRangeOnGermanDesktop_TakesPeriodAndCommaButNotAmbiguousThousand) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    OpenSetupPageOn("and.net");
    TrainerPage* range = App().Open(PageId::WeightStart);
    ASSERT_NE(range, nullptr);
    auto* minimum = Control<QLineEdit>(range, QStringLiteral("MinWtBox"));
    auto* maximum = Control<QLineEdit>(range, QStringLiteral("MaxWtBox"));
    auto* use = Control<QPushButton>(range, QStringLiteral("UseButton"));

    minimum->setText(QStringLiteral("0.25"));
    maximum->setText(QStringLiteral("1.000"));
    // The ambiguous "1.000" gives one "Please enter a number" message and the range page stays
    // open.
    Click(use);
    ASSERT_EQ(Messages().shown.size(), 1U);
    EXPECT_TRUE(Messages().shown[0].text.startsWith(QStringLiteral("Please enter a number")));
    EXPECT_NE(App().Find(PageId::WeightStart), nullptr);

    maximum->setText(QStringLiteral("1,5"));
    // "1,5" is accepted: no second message, the page closes and both bounds are stored.
    Click(use);
    EXPECT_EQ(Messages().shown.size(), 1U);
    EXPECT_EQ(App().Find(PageId::WeightStart), nullptr);
    EXPECT_EQ(State().MinStartWeight, 0.25);
    EXPECT_EQ(State().MaxStartWeight, 1.5);
}

} // namespace
} // namespace talverwick
