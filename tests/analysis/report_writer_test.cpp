// The results report's bytes for a small fixed network.
#include <QByteArray>
#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixed_clock.h"
#include "fixed_network.h"
#include "learning.h"
#include "number_forms.h"
#include "report_writer.h"

namespace talverwick {
namespace {

// The fixed moment given to FixedClock, so the date and time lines in the report can be predicted.
const QDateTime kMoment(QDate(2024, 3, 5), QTime(14, 7, 9));
// Report lines end in CR CR LF, and these rule lines do too.
const QByteArray kEquals = QByteArray(45, '=') + "\r\r\n";
const QByteArray kHyphens = QByteArray(15, '-') + "\r\r\n";

ReportSections All() {
    ReportSections all{};
    all.fill(true);
    return all;
}

class ReportWriterTest : public ::testing::Test {
protected:
    ReportWriterTest() { testing::FillFixedNetwork(state_); }

    // A missing report is recorded as a test failure and turned into empty bytes, so the
    // comparisons fail without aborting the test.
    QByteArray Report(const ReportSections& sections, const QLocale& locale = QLocale::c()) {
        const std::optional<QByteArray> bytes = WriteReport(state_, sections, clock_, locale);
        EXPECT_TRUE(bytes.has_value());
        return bytes.value_or(QByteArray());
    }

    // Seven lines: title, rule, blank, file name, date in the locale's short format, time in its
    // long format, and a closing rule.
    static QByteArray Header(const QLocale& locale = QLocale::c()) {
        return "Perceptron Training Program\r\r\n" + kEquals + "\r\r\n" +
               "Results Of Training With File: fixed.net\r\r\n" + "Date Of Analysis: " +
               locale.toString(kMoment.date(), QLocale::ShortFormat).toUtf8() + "\r\r\n" +
               "Time Of Analysis: " +
               locale.toString(kMoment.time(), QLocale::LongFormat).toUtf8() + "\r\r\n" + kEquals;
    }

    NetworkState state_;
    FixedClock clock_{kMoment};
};

TEST_F(ReportWriterTest, AllSections_WritesEveryByteInFileOrder) {
    // The sections appear in the order 1, 2, 3, 4, 0, 5, 6, with input patterns after the weights.
    // Some lines end in an extra CR, and the SSE data rows end in plain CR LF.
    const QByteArray expected =
        Header() +
        // 1: general information
        "Learning rule: Delta\r\r\n"
        "Learning rate: 0.5\r\r\n"
        "Training completed after 12 epochs\r\r\r\n"
        "Settings For Initial Random Weights:\r\r\n"
        "Maximum value: 0.1\r\r\n"
        "Minimum value: 0\r\r\n"
        "   Sign value: Both\r\r\r\n"
        "Settings For Initial Random Biases:\r\r\n"
        "Maximum value: 0\r\r\n"
        "Minimum value: 0\r\r\n"
        "   Sign value: Pos\r\r\r\n"
        "Pattern randomization during an epoch: True\r\r\n" +
        kEquals +
        // 2: responses
        "Network Responses To Each Input Pattern:\r\r\n" + kHyphens +
        "Pattern 1\t+1.00\t+1.00\t\r\r\n"
        "Pattern 2\t+1.00\t+.00\t\r\r\n"
        "Pattern 3\t+1.00\t+.00\t\r\r\n" +
        kEquals +
        // 3: errors
        "After training, sum of squared error was: 2\r\r\n"
        "Network Response Errors To Each Input Pattern:\r\r\n" +
        kHyphens +
        "Pattern 1\t-1.00\t+.00\t\r\r\n"
        "Pattern 2\t+.00\t+.00\t\r\r\n"
        "Pattern 3\t+.00\t+1.00\t\r\r\n" +
        kEquals +
        // 4: weights; the threshold -0.0 prints "+.00"
        "Connection weights from input units (rows) to output units (columns):\r\r\n" + kHyphens +
        "\tOut 1\tOut 2\t\r\r\n"
        "OutType\tBinary\tBinary\t\r\r\n"
        "Bias\t+.00\t+.25\t\r\r\n"
        "INP 1\t+.50\t-1.23\t\r\r\n"
        "INP 2\t+12.38\t-.00\t\r\r\n" +
        kEquals +
        // 0: input patterns
        "The set of input patterns was:\r\r\n" + kHyphens +
        "Pattern 1\t+.00\t+1.00\t\r\r\n"
        "Pattern 2\t+1.00\t+.00\t\r\r\n"
        "Pattern 3\t+1.00\t+.50\t\r\r\n" +
        kEquals +
        // 5: desired outputs
        "The set of desired outputs was:\r\r\n" + kHyphens +
        "Pattern 1\t+.00\t+1.00\t\r\r\n"
        "Pattern 2\t+1.00\t+.00\t\r\r\n"
        "Pattern 3\t+1.00\t+1.00\t\r\r\n" +
        kEquals +
        // 6: SSE history, rows ending CR LF
        "Network SSE as a function of sweeps of training was:\r\r\n" + kHyphens +
        "Sweeps\tNetwork SSE\r\r\n"
        "0.00\t3.50E+00\r\n"
        "100.00\t4.27E-01\r\n"
        "1,500.00\t1.23E-04\r\n" +
        kEquals;
    EXPECT_EQ(Report(All()), expected);
}

TEST_F(ReportWriterTest, AllCleared_WritesOnlyTheSevenHeaderLines) {
    // A value-initialised ReportSections has every section cleared.
    const QByteArray report = Report(ReportSections{});
    EXPECT_EQ(report, Header());
    EXPECT_EQ(report.count("\r\r\n"), 7);
}

// Section headings in the order they appear in the file.
TEST_F(ReportWriterTest, ChosenSections_AppearInFileOrder) {
    // A prefix unique to each section heading, used to locate it.
    const QByteArray general = "Learning rule:";
    const QByteArray responses = "Network Responses To Each";
    const QByteArray errors = "After training, sum";
    const QByteArray weights = "Connection weights from";
    const QByteArray inputs = "The set of input patterns";
    struct Case {
        const char* name;
        ReportSections sections;
        std::vector<QByteArray> order;
    };
    ReportSections defaultsAndInputs = kDefaultReportSections;
    defaultsAndInputs[static_cast<std::size_t>(ReportSection::InputPatterns)] = true;
    const Case cases[] = {
        {"boxes as the page opens", kDefaultReportSections, {general, responses, errors, weights}},
        {"input patterns after weights",
         defaultsAndInputs,
         {general, responses, errors, weights, inputs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray report = Report(c.sections);
        // Each heading must appear after the one before. A missing heading gives -1 from indexOf
        // and so fails the comparison.
        qsizetype last = -1;
        for (const QByteArray& heading : c.order) {
            const qsizetype at = report.indexOf(heading);
            EXPECT_GT(at, last) << heading.constData();
            last = at;
        }
        // Two rules come from the header and one closes each chosen section.
        EXPECT_EQ(report.count(kEquals), 2 + static_cast<qsizetype>(c.order.size()));
    }
}

TEST_F(ReportWriterTest, UntrainedNetwork_WritesEmptyOutTypeRow) {
    for (UnitRecord& unit : state_.OutputUnits) {
        unit.ActivationType.clear();
    }
    ReportSections weights{};
    weights[static_cast<std::size_t>(ReportSection::ConnectionWeights)] = true;
    // Two outputs with cleared types give an empty cell after each of the two tabs.
    EXPECT_TRUE(Report(weights).contains("\r\r\nOutType\t\t\t\r\r\n"));
}

TEST_F(ReportWriterTest, Writing_RecomputesHitsAndTotalSseFirst) {
    // Wrong values are planted so that the check sees WriteReport replacing them. The SSE 2 is
    // (-1)^2 + 1^2 from the listed errors. Four of the six error cells in the fixed network are
    // +.00, the same count as Hits.
    state_.TotalSse = 99;
    state_.Hits = 0;
    ReportSections errors{};
    errors[static_cast<std::size_t>(ReportSection::NetworkErrors)] = true;
    EXPECT_TRUE(Report(errors).contains("After training, sum of squared error was: 2\r\r\n"));
    EXPECT_EQ(state_.TotalSse, 2.0);
    EXPECT_EQ(state_.Hits, 4);
}

// With sigmoid units the errors are fractions: the SSE line is the sum of the squares of the
// errors the section lists, taken before rounding.
TEST_F(ReportWriterTest, ErrorsSection_SseIsSumOfSquaresOfItsErrors) {
    // kTypeIntDev makes the errors fractional, which the ASSERT_NE on the floor confirms. The
    // expected rows are computed the way the report formats them, with F2Form for each error and
    // GForm for the sum.
    SetOutputTypes(state_, kTypeIntDev, "Out");
    double sum = 0;
    std::vector<QByteArray> rows;
    for (std::int32_t p = 1; p <= state_.NumPatterns; ++p) {
        PresentPattern(state_, p);
        double squares = 0;
        QByteArray row = "Pattern " + QByteArray::number(p) + "\t";
        // Output units are read at indices 1 and 2.
        for (std::size_t j = 1; j <= 2; ++j) {
            const double e = state_.OutputUnits[j].Error;
            squares = squares + e * e;
            row += F2Form(e, QLocale::c()).toUtf8() + "\t";
        }
        sum = sum + squares;
        // The line ends on both sides make each expected row match only a whole report line.
        rows.push_back("\r\r\n" + row + "\r\r\n");
    }
    ASSERT_NE(sum, std::floor(sum));
    ReportSections errors{};
    errors[static_cast<std::size_t>(ReportSection::NetworkErrors)] = true;
    const QByteArray report = Report(errors);
    for (const QByteArray& row : rows) {
        EXPECT_TRUE(report.contains(row)) << row.constData();
    }
    EXPECT_TRUE(report.contains("After training, sum of squared error was: " +
                                GForm(sum, QLocale::c()).toUtf8() + "\r\r\n"));
}

TEST_F(ReportWriterTest, GermanLocale_WritesItsSeparatorsDateAndTime) {
    // The German locale writes a decimal comma and a dot for thousands (1.500,00), along with its
    // own date and time formats in the header.
    const QLocale german(QLocale::German, QLocale::Germany);
    const QByteArray report = Report(All(), german);
    EXPECT_TRUE(report.startsWith(Header(german)));
    EXPECT_TRUE(report.contains("Learning rate: 0,5\r\r\n"));
    EXPECT_TRUE(report.contains("INP 2\t+12,38\t-,00\t\r\r\n"));
    EXPECT_TRUE(report.contains("1.500,00\t1,23E-04\r\n"));
}

TEST_F(ReportWriterTest, NetworkOfAnotherShape_GivesNoReportAndLeavesStateAlone) {
    // Changing NumInputs without reallocating gives a shape that no longer matches the arrays. No
    // report comes back, and TotalSse is not recomputed.
    state_.NumInputs = 3; // a set of another shape was loaded; the network stayed
    state_.TotalSse = 7;
    EXPECT_FALSE(WriteReport(state_, All(), clock_, QLocale::c()).has_value());
    EXPECT_EQ(state_.TotalSse, 7);
}

} // namespace
} // namespace talverwick
