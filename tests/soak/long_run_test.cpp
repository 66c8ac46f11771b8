// The long run: a million epochs of XOR on the real setup page, ended by its Stop button,
// with the process's memory flat apart from the error history's row every 100 epochs.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "perceptron.h"
#include "soak_support.h"

namespace talverwick::testing {
namespace {

constexpr std::int32_t kWarmUpEpochs = 10'000;
constexpr std::int32_t kEpochs = 1'000'000;
// Memory may wander by a few pages of heap and the history grows by 16 bytes a row (about
// 160 KiB here); any other growth with the epochs may not.
constexpr std::int64_t kSlackBytes = 2 * 1024 * 1024;

class LongRunTest : public WholeTrainerTest {
protected:
    LongRunTest() : WholeTrainerTest({"xor.net"}) {}
};

// XOR is not linearly separable, so a run that ends only on "all hits" never ends by itself.
// The first 10,000 epochs end by the maximum; the run continued with only "all hits" ticked
// goes on until the Stop button is clicked, at the first chance after epoch 1,000,000.
TEST_F(LongRunTest, MillionEpochXorRun_StoppedByStopButton_KeepsMemoryFlat) {
    App().Open(PageId::LoadFile);
    ASSERT_NO_FATAL_FAILURE(LoadThroughLoadPage("xor.net"));
    Find<QLineEdit>(PageId::Perceptron, "SweepsBox")->setText(QString::number(kWarmUpEpochs));
    Click(Find<QPushButton>(PageId::Perceptron, "StartTraining"));
    ASSERT_EQ(State().EpochCount, kWarmUpEpochs);
    const std::int64_t warmMemory = MemoryInUse();
    ASSERT_GT(warmMemory, 0);

    auto* maximumMethod = Find<QCheckBox>(PageId::Perceptron, "Check1(0)");
    Click(maximumMethod);
    ASSERT_FALSE(maximumMethod->isChecked());
    auto* stop = Find<QPushButton>(PageId::Perceptron, "StopTraining");
    std::int32_t epochsWhenStopped = 0;
    std::int64_t memoryWhenStopped = 0;
    QTimer watch; // runs whenever the run lets events through, every ~30 ms
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (epochsWhenStopped == 0 && State().EpochCount >= kEpochs) {
            epochsWhenStopped = State().EpochCount;
            memoryWhenStopped = MemoryInUse();
            Click(stop);
        }
    });
    watch.start();
    Click(Find<QPushButton>(PageId::Perceptron, "Continue"));
    watch.stop();

    ASSERT_GE(epochsWhenStopped, kEpochs);
    EXPECT_EQ(State().EpochCount, epochsWhenStopped); // it ends after the epoch it was in
    EXPECT_FALSE(App().RunInProgress());
    EXPECT_EQ(Find<QLabel>(PageId::Perceptron, "Picture1(1)")->text(),
              QStringLiteral("Epochs: %1").arg(epochsWhenStopped));
    EXPECT_LT(State().Hits, State().TotalResponses);
    // A row every 100 epochs from epoch 0, and each run's last epoch once more: the warm-up
    // run ended on a printout epoch, which a run records twice. Nothing is dropped.
    const std::int32_t printouts = (epochsWhenStopped - kWarmUpEpochs) / 100;
    EXPECT_EQ(State().SseRecordCount, 1 + kWarmUpEpochs / 100 + 1 + printouts + 1);
    EXPECT_EQ(State().SseHistory[static_cast<std::size_t>(State().SseRecordCount)].Epoch,
              double(epochsWhenStopped));
    EXPECT_FALSE(State().SseHistoryCut);
    EXPECT_TRUE(messages_->shown.empty());
    const std::int64_t endMemory = MemoryInUse();
    RecordProperty("Measure", MemoryMeasure());
    RecordProperty("AfterWarmUpKiB", static_cast<int>(warmMemory / 1024));
    RecordProperty("AtStopKiB", static_cast<int>(memoryWhenStopped / 1024));
    RecordProperty("AtEndKiB", static_cast<int>(endMemory / 1024));
    EXPECT_LE(memoryWhenStopped, warmMemory + kSlackBytes);
    EXPECT_LE(endMemory, warmMemory + kSlackBytes);
}

} // namespace
} // namespace talverwick::testing
