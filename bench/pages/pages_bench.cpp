// What the setup page adds to a training run, and what opening the program costs.
//
// BM_RunOnSetupPage clicks "Start Training" on the real setup page (offscreen) for 50,000
// epochs of the AND problem (four patterns) with a printout every epoch and only the
// maximum-epochs method ticked; BM_RunHeadless makes the same run through the driver with a
// display that does nothing. The page should stay within 1.5x of the headless run: compare
// the "min" (or "median") rows of the two.
//
// BM_OpenLoadPage creates the application object and opens the load page on examples/,
// painted once, as the program does when it starts (without QApplication's own start-up).
//
//   cmake --build <build> --target pages_bench
//   <build>/bench/pages/pages_bench --benchmark_repetitions=10
//       --benchmark_report_aggregates_only=true      (offscreen unless QT_QPA_PLATFORM is set)
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>
#include <memory>

#include "dialog_doubles.h"
#include "load_file.h"
#include "perceptron.h"
#include "random_start.h"
#include "run_driver.h"
#include "setup_pages.h"
#include "silent_display.h"
#include "trainer_app.h"
#include "training_file.h"

namespace talverwick {
namespace {

constexpr const char* kEpochs = "50000";
const std::string kAndFile = std::string(TALVERWICK_EXAMPLES_DIR) + "/and.net";

Services BenchServices() {
    Services services;
    services.messages = std::make_unique<RecordingMessageBoxes>();
    services.inputs = std::make_unique<ScriptedInputBoxes>();
    services.random = std::make_unique<SeededRandomSource>(1);
    return services;
}

// Lets pages that closed themselves go while their application still exists.
void DeleteClosedPages() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_RunOnSetupPage(benchmark::State& bench) {
    TrainerApp app(BenchServices());
    RegisterSetupPages(app);
    if (ReadTrainingFile(app.State(), kAndFile)) {
        bench.SkipWithError("cannot read and.net");
        return;
    }
    app.State().NewRunFlag = 1;
    auto* page = app.Open<Perceptron>();
    page->findChild<QLineEdit*>(QStringLiteral("SweepsBox"))->setText(QString::fromLatin1(kEpochs));
    page->findChild<QLineEdit*>(QStringLiteral("PrintSweepsBox"))->setText(QStringLiteral("1"));
    page->findChild<QCheckBox*>(QStringLiteral("Check1(1)"))->setChecked(false);
    auto* start = page->findChild<QPushButton*>(QStringLiteral("StartTraining"));
    QApplication::processEvents();
    for (auto _ : bench) {
        start->click();
        benchmark::DoNotOptimize(app.State().TotalSse);
    }
    if (app.State().EpochCount != 50000) {
        bench.SkipWithError("the run did not train 50,000 epochs");
    }
    app.ExitProgram();
    DeleteClosedPages();
}

// The state the setup page leaves after its load, for the same file.
void BM_RunHeadless(benchmark::State& bench) {
    NetworkState state;
    if (ReadTrainingFile(state, kAndFile)) {
        bench.SkipWithError("cannot read and.net");
        return;
    }
    state.AllocateNetwork();
    state.LearningRule = kRuleDelta;
    state.RandomizeOrder = true;
    SetWeightStart(state, kDefaultWeightStart);
    SetThresholdStart(state, kDefaultThresholdStart);
    SeededRandomSource random(1);
    const CLocaleNumberReader numbers;
    SilentDisplay display;
    for (auto _ : bench) {
        SetupBoxes boxes{kEpochs, "0.50", "1", "0.01", {1, 0}};
        StartTraining(state, boxes, RunSeams{random, numbers, display});
        benchmark::DoNotOptimize(state.TotalSse);
    }
    if (state.EpochCount != 50000) {
        bench.SkipWithError("the run did not train 50,000 epochs");
    }
}

void BM_OpenLoadPage(benchmark::State& bench) {
    QDir::setCurrent(QStringLiteral(TALVERWICK_EXAMPLES_DIR));
    for (auto _ : bench) {
        TrainerApp app(BenchServices());
        RegisterSetupPages(app);
        QWidget* page = app.Open<LoadFile>();
        page->repaint();
        QApplication::processEvents();
        app.ExitProgram();
        DeleteClosedPages();
    }
}

BENCHMARK(BM_RunOnSetupPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenLoadPage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
} // namespace talverwick

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
