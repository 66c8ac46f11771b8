// What the network view costs.
//
// BM_AndRun/V clicks "Start Training" on the real setup page (offscreen) on and.net with a
// printout every epoch and only the maximum-epochs method ticked, 6,000,000 epochs (about two
// seconds); V = 1 with the network view open, V = 0 without. BM_LargeRun/V does the same for
// 800 epochs of a synthetic set of 2000 patterns, 200 inputs and 10 outputs. With the view open
// a run should take at most 1.10 times as long: compare the two rows' "min". The "repaints"
// counter says how often the open view followed the run.
//
// BM_ViewRepaint is what one printout does to the open view on the 2000 x 200 x 10 set: the
// panes brought up to date and painted, the learning step's text every fifth time (at most
// four times a second) (at most 5 ms). BM_ViewRefreshOnly is the view's whole bookkeeping of
// a change outside a run (choosers, step text, the weights' description) without painting;
// BM_PaintPane/K paints one pane into an image (0 pattern space, 1 weights, 2 error curve).
// BM_OpenView opens the view on a 32767 x 784 x 10 network and paints it once (under half a
// second).
//
// On a machine that others share, the CPU column is the view's own cost; the "min" row of the
// repetitions is the least disturbed.
//
//   cmake --build <build> --target view_bench
//   <build>/bench/pages/view_bench --benchmark_repetitions=3
//       --benchmark_report_aggregates_only=true      (offscreen unless QT_QPA_PLATFORM is set)
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "dialog_doubles.h"
#include "learning.h"
#include "network_view.h"
#include "perceptron.h"
#include "random_start.h"
#include "setup_pages.h"
#include "synthetic_set.h"
#include "trainer_app.h"
#include "training_file.h"

namespace talverwick {
namespace {

const std::string kAndFile = std::string(TALVERWICK_EXAMPLES_DIR) + "/and.net";

Services BenchServices() {
    Services services;
    services.messages = std::make_unique<RecordingMessageBoxes>();
    services.inputs = std::make_unique<ScriptedInputBoxes>();
    services.random = std::make_unique<SeededRandomSource>(1);
    return services;
}

void DeleteClosedPages() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Runs `epochs` epochs on the setup page over the training set `set`, the view open or not.
void RunOnSetupPage(benchmark::State& bench, const TrainingSet& set, const char* epochs,
                    const char* rate) {
    const bool withView = bench.range(0) == 1;
    TrainerApp app(BenchServices());
    RegisterSetupPages(app);
    RegisterNetworkView(app);
    app.State().AdoptTrainingSet(TrainingSet(set));
    app.State().NewRunFlag = 1;
    auto* page = app.Open<Perceptron>();
    page->findChild<QLineEdit*>(QStringLiteral("SweepsBox"))->setText(QString::fromLatin1(epochs));
    page->findChild<QLineEdit*>(QStringLiteral("PrintSweepsBox"))->setText(QStringLiteral("1"));
    page->findChild<QLineEdit*>(QStringLiteral("LRateBox"))->setText(QString::fromLatin1(rate));
    page->findChild<QCheckBox*>(QStringLiteral("Check1(1)"))->setChecked(false);
    auto* start = page->findChild<QPushButton*>(QStringLiteral("StartTraining"));
    if (withView && app.OpenNetworkView() == nullptr) {
        bench.SkipWithError("the view did not open");
        return;
    }
    QApplication::processEvents();
    for (auto _ : bench) {
        start->click();
        benchmark::DoNotOptimize(app.State().TotalSse);
    }
    if (withView && app.NetworkView() == nullptr) {
        bench.SkipWithError("the view closed during the run");
    }
    if (withView) {
        bench.counters["repaints"] =
            static_cast<double>(static_cast<NetworkView*>(app.NetworkView())->Refreshes());
    }
    app.ExitProgram();
    DeleteClosedPages();
}

TrainingSet AndSet() {
    NetworkState state;
    if (ReadTrainingFile(state, kAndFile)) {
        return {};
    }
    return static_cast<TrainingSet&>(state);
}

const bench::Shape kLarge{2000, 200, 10};
const bench::Shape kHuge{32767, 784, 10};

void BM_AndRun(benchmark::State& bench) {
    RunOnSetupPage(bench, AndSet(), "6000000", "0.50");
}

void BM_LargeRun(benchmark::State& bench) {
    RunOnSetupPage(bench, static_cast<TrainingSet&>(bench::SyntheticNetwork(kLarge)), "800",
                   "0.10");
}

// The view on `shape`'s set with trained-looking weights and a history of `rows` rows.
std::unique_ptr<TrainerApp> AppWithNetwork(const bench::Shape& shape, std::int32_t rows) {
    auto app = std::make_unique<TrainerApp>(BenchServices());
    RegisterNetworkView(*app);
    NetworkState& state = app->State();
    state.AdoptTrainingSet(TrainingSet(bench::SyntheticNetwork(shape)));
    state.AllocateNetwork();
    SeededRandomSource random(3);
    bench::RestartNetwork(state, random);
    SetOutputTypes(state, kTypeIntDev, "Out");
    state.HitCriterion = 0.01;
    state.StartSseHistory(1000.0);
    for (std::int32_t r = 1; r < rows; ++r) {
        state.AppendSseRow(r, 1000.0 / (1.0 + r));
    }
    return app;
}

void BM_ViewRepaint(benchmark::State& bench) {
    auto app = AppWithNetwork(kLarge, 2000);
    auto* view = static_cast<NetworkView*>(app->OpenNetworkView());
    QApplication::processEvents();
    for (auto _ : bench) {
        // What a printout during a run does, painted at once.
        app->NotePrintout();
        view->CatchUpWithPrintouts();  // what the view's timer does during a run
        QApplication::processEvents(); // paints what the printout changed
        bench.PauseTiming();
        QThread::msleep(RepaintThrottle::kMinIntervalMs); // the next printout repaints again
        bench.ResumeTiming();
    }
    bench.counters["repaints"] = view->Refreshes();
    app->ExitProgram();
    DeleteClosedPages();
}

// The parts of one repaint: the view's own bookkeeping (choosers, step text, descriptions)
// without painting, and each pane painted into an image of its size on screen.
void BM_ViewRefreshOnly(benchmark::State& bench) {
    auto app = AppWithNetwork(kLarge, 2000);
    auto* view = static_cast<NetworkView*>(app->OpenNetworkView());
    QApplication::processEvents();
    for (auto _ : bench) {
        view->Refresh();
    }
    app->ExitProgram();
    DeleteClosedPages();
}

void BM_PaintPane(benchmark::State& bench) {
    auto app = AppWithNetwork(kLarge, 2000);
    const NetworkState& state = app->State();
    QImage image(560, 360, QImage::Format_RGB32);
    const PictureChoices choices = DefaultChoices(state);
    for (auto _ : bench) {
        QPainter painter(&image);
        switch (bench.range(0)) {
        case 0:
            PaintPatternSpace(painter, QRectF(image.rect()), state, choices, 1);
            break;
        case 1:
            PaintWeights(painter, QRectF(image.rect()), state, HintonCell(state, 540, 3.0), false);
            break;
        default:
            PaintErrorCurve(painter, QRectF(image.rect()), state, false);
            break;
        }
    }
}

void BM_OpenView(benchmark::State& bench) {
    auto app = AppWithNetwork(kHuge, 100);
    for (auto _ : bench) {
        QWidget* view = app->OpenNetworkView();
        view->repaint();
        QApplication::processEvents();
        bench.PauseTiming();
        view->close();
        DeleteClosedPages();
        bench.ResumeTiming();
    }
    app->ExitProgram();
    DeleteClosedPages();
}

// The least of the repetitions: on a shared machine the other rows mostly measure the others.
double Least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_AndRun)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ComputeStatistics("min", Least);
BENCHMARK(BM_LargeRun)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->ComputeStatistics("min", Least);
BENCHMARK(BM_ViewRepaint)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Least);
BENCHMARK(BM_ViewRefreshOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Least);
// 0 pattern space, 1 weights, 2 error curve
BENCHMARK(BM_PaintPane)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Least);
BENCHMARK(BM_OpenView)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->ComputeStatistics("min", Least);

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
