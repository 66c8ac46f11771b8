// The results report's SSE section for long error histories: every row kept up to the
// largest history, and one more line when rows past it were dropped.
#include <QByteArray>
#include <QLocale>
#include <gtest/gtest.h>

#include "fixed_clock.h"
#include "fixed_network.h"
#include "report_writer.h"

namespace talverwick {
namespace {

const QDateTime kMoment(QDate(2024, 3, 5), QTime(14, 7, 9));
const QByteArray kEquals = QByteArray(45, '=') + "\r\r\n";

ReportSections OnlySseHistory() {
    ReportSections sections{};
    sections[static_cast<std::size_t>(ReportSection::SseHistory)] = true;
    return sections;
}

class ReportHistoryTest : public ::testing::Test {
protected:
    ReportHistoryTest() { testing::FillFixedNetwork(state_); }

    // `rows` rows, epoch k - 1 and SSE 0.5 in row k; then one more row offered.
    void FillHistory(std::int32_t rows) {
        state_.StartSseHistory(0.5);
        for (std::int32_t k = 2; k <= rows; ++k) {
            state_.AppendSseRow(double(k - 1), 0.5);
        }
        state_.AppendSseRow(double(rows), 0.25);
    }
    QByteArray SseSection() {
        const QByteArray report =
            WriteReport(state_, OnlySseHistory(), clock_, QLocale::c()).value_or(QByteArray());
        return report.mid(report.indexOf("Network SSE as a function"));
    }

    NetworkState state_;
    FixedClock clock_{kMoment};
};

TEST_F(ReportHistoryTest, HistoryLongerThan2000Rows_ListsEveryRow) {
    FillHistory(2499); // and row 2500 offered: it fits
    const QByteArray section = SseSection();
    EXPECT_EQ(section.count("\t5.00E-01\r\n"), 2499);
    EXPECT_TRUE(section.endsWith("2,499.00\t2.50E-01\r\n" + kEquals));
}

TEST_F(ReportHistoryTest, CutHistory_EndsWithTheFirstMillionRowsAndOneLineSayingSo) {
    FillHistory(kMaxHistoryRows); // the row offered past the largest history is dropped
    ASSERT_TRUE(state_.SseHistoryCut);
    const QByteArray section = SseSection();
    EXPECT_EQ(section.count("\r\n") - section.count("\r\r\n"), kMaxHistoryRows);
    EXPECT_TRUE(section.endsWith("999,999.00\t5.00E-01\r\n"
                                 "Only the first 1000000 rows of the SSE history were kept; later "
                                 "epochs were not recorded.\r\r\n" +
                                 kEquals));
}

} // namespace
} // namespace talverwick
