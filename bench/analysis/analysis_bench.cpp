// Speed of the analysis pages: opening the SSE graph page with the chart drawn on a 2000-row
// history and on a full 1,000,000-row one (target: under 1 s), and saving a report of a
// 1000-pattern, 100-input, 10-output network with every section (target: under 0.5 s).
//
//   analysis_bench                       all, offscreen
//   analysis_bench --benchmark_filter=Graph
//   analysis_bench --benchmark_filter=Report
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "analysis_pages.h"
#include "desktop_doubles.h"
#include "dialog_doubles.h"
#include "learning.h"
#include "report_writer.h"
#include "trainer_app.h"

namespace talverwick {
namespace {

// A history of `rows` rows, an epoch every ten, falling SSE with a spike now and then.
void FillHistory(NetworkState& state, std::int32_t rows) {
    state.StartSseHistory(100.0);
    for (std::int32_t k = 2; k <= rows; ++k) {
        state.AppendSseRow((k - 1) * 10.0, k % 9973 == 0 ? 50.0 : 100.0 / k);
    }
}

// A trained-looking network of the given shape with random values and a history of
// `historyRows` rows.
void FillLargeNetwork(NetworkState& state, std::int32_t patterns, std::int32_t inputs,
                      std::int32_t outputs, std::int32_t historyRows = 2000) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    state.NumPatterns = patterns;
    state.NumInputs = inputs;
    state.NumOutputs = outputs;
    state.TotalResponses = patterns * outputs;
    state.InputPatterns = Table2D<double>(patterns, inputs);
    state.DesiredOutputs = Table2D<double>(patterns, outputs);
    for (std::int32_t p = 1; p <= patterns; ++p) {
        for (std::int32_t i = 1; i <= inputs; ++i) {
            state.InputPatterns(p, i) = value(random);
        }
        for (std::int32_t j = 1; j <= outputs; ++j) {
            state.DesiredOutputs(p, j) = value(random) > 0 ? 1.0 : 0.0;
        }
    }
    state.PatternOrder.assign(static_cast<std::size_t>(patterns) + 1, 0);
    state.TrainingFileName = "large.net";
    state.AllocateNetwork();
    for (std::int32_t i = 1; i <= inputs; ++i) {
        for (std::int32_t j = 1; j <= outputs; ++j) {
            state.Weights(i, j).Weight = value(random) / 10;
        }
    }
    SetOutputTypes(state, kTypeIntDev, "Out");
    state.LearningRule = kRuleGradient;
    state.LearningRate = 0.5;
    state.HitCriterion = 0.01;
    state.EpochCount = 19990;
    FillHistory(state, historyRows);
}

// An application whose seams answer by themselves, with the analysis pages registered.
std::unique_ptr<TrainerApp> MakeApp() {
    Services services;
    services.messages = std::make_unique<RecordingMessageBoxes>();
    services.inputs = std::make_unique<ScriptedInputBoxes>();
    services.random = std::make_unique<SeededRandomSource>(1);
    services.printer = std::make_unique<RecordingPrinter>();
    services.clipboard = std::make_unique<RecordingClipboard>();
    services.pdfFiles = std::make_unique<ScriptedSaveFileChooser>();
    services.clock = std::make_unique<SystemClock>();
    auto app = std::make_unique<TrainerApp>(std::move(services));
    RegisterAnalysisPages(*app);
    return app;
}

void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Open the page (its chart is built at load), draw it, close it; the argument is the number
// of history rows.
void BM_OpenGraphPage(benchmark::State& bench) {
    auto app = MakeApp();
    FillLargeNetwork(app->State(), 4, 2, 1, static_cast<std::int32_t>(bench.range(0)));
    for (auto _ : bench) {
        TrainerPage* page = app->Open(PageId::PlotSSEdata);
        QApplication::processEvents();
        benchmark::DoNotOptimize(page->grab()); // lays the chart out and paints it
        app->Close(PageId::PlotSSEdata);
        Settle();
    }
}
BENCHMARK(BM_OpenGraphPage)
    ->Arg(2000)
    ->Arg(kMaxHistoryRows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// "Save The File" on the results page with every section ticked, over an existing file.
void BM_SaveLargeReportAllSections(benchmark::State& bench) {
    auto app = MakeApp();
    FillLargeNetwork(app->State(), 1000, 100, 10);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.txt"));
    app->State().ResultsFileName = path.toStdString();
    TrainerPage* page = app->Open(PageId::SaveResults);
    for (int k = 0; k < kReportSectionCount; ++k) {
        page->findChild<QAbstractButton*>(QStringLiteral("Check1(%1)").arg(k))->setChecked(true);
    }
    auto& messages = static_cast<RecordingMessageBoxes&>(*app->World().messages);
    auto* save = page->findChild<QPushButton*>(QStringLiteral("SaveFile"));
    for (auto _ : bench) {
        messages.answers = {MessageAnswer::Yes};
        save->click();
    }
    bench.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK(BM_SaveLargeReportAllSections)->Unit(benchmark::kMillisecond)->UseRealTime();

// The report writer alone on the same network.
void BM_WriteLargeReportAllSections(benchmark::State& bench) {
    NetworkState state;
    FillLargeNetwork(state, 1000, 100, 10);
    ReportSections all{};
    all.fill(true);
    const SystemClock clock;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(WriteReport(state, all, clock));
    }
}
BENCHMARK(BM_WriteLargeReportAllSections)->Unit(benchmark::kMillisecond)->UseRealTime();

QtMessageHandler previousHandler = nullptr;

// The offscreen platform cannot raise windows and says so each time a page is opened.
void QuietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text != QStringLiteral("This plugin does not support raise()")) {
        previousHandler(type, context, text);
    }
}

} // namespace
} // namespace talverwick

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    talverwick::previousHandler = qInstallMessageHandler(talverwick::QuietOffscreenNotes);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
