#include "batch_trainer.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "bare_name.h"
#include "console_display.h"
#include "network_state.h"
#include "random_source.h"
#include "random_start.h"
#include "training_file.h"
#include "workbook_writer.h"

#ifdef TALVERWICK_BATCH_REPORT
#include <QSaveFile>

#include "report_writer.h"
#endif

namespace talverwick {

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

// What the setup page puts in place when it loads after a file was picked.
void SetUpAsThePageDoes(NetworkState& state, const BatchOptions& options) {
    state.TrainingFileName = BareName(options.File);
    state.NewRunFlag = 1;
    state.AllocateNetwork();
    state.LearningRule = options.Rule;
    state.RandomizeOrder = options.RandomizeOrder;
    state.FreezeThresholds = options.FreezeThresholds;
    SetWeightStart(state, options.WeightStart);
    SetThresholdStart(state, options.ThresholdStart);
}

void PrintWeights(const NetworkState& state, std::ostream& out) {
    for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
        for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
            out << "weight " << i << ' ' << j << ' ' << Digits17(state.Weights(i, j).Weight)
                << '\n';
        }
    }
    for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
        out << "threshold " << j << ' '
            << Digits17(state.OutputUnits[static_cast<std::size_t>(j)].Threshold) << '\n';
    }
}

// Writes the results report atomically: a failure leaves any earlier file as it was.
bool WriteReportFile(NetworkState& state, const BatchOptions& options, std::ostream& err) {
#ifdef TALVERWICK_BATCH_REPORT
    const std::optional<QByteArray> bytes = WriteReport(state, options.Sections, SystemClock());
    QSaveFile file(QString::fromLocal8Bit(options.ReportPath.c_str()));
    if (bytes && file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() &&
        file.commit()) {
        return true;
    }
    err << "talverwick-batch: the report " << options.ReportPath
        << " cannot be written: " << file.errorString().toStdString() << '\n';
#else
    (void)state;
    err << "talverwick-batch: this build has no report writer; " << options.ReportPath
        << " was not written\n";
#endif
    return false;
}

// The local date and time, as the workbook's Summary gives it.
std::string NowText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// Writes the results workbook atomically: a failure leaves any earlier file as it was.
bool WriteWorkbookFile(NetworkState& state, const BatchOptions& options, std::ostream& err) {
    const WorkbookResult result = WriteWorkbook(state, options.WorkbookPath, NowText());
    if (result.Outcome == WorkbookOutcome::Written) {
        return true;
    }
    err << "talverwick-batch: the workbook cannot be written: " << result.Error << '\n';
    return false;
}

std::unique_ptr<RandomSource> MakeRandom(const BatchOptions& options) {
    if (options.Seed) {
        return std::make_unique<SeededRandomSource>(*options.Seed);
    }
    return std::make_unique<ClockRandomSource>();
}

int Train(const BatchOptions& options, std::ostream& out, std::ostream& err,
          const volatile std::sig_atomic_t& stop) {
    NetworkState state;
    if (const auto error = ReadTrainingFile(state, options.File)) {
        err << "talverwick-batch: " << error->Message << '\n';
        return kBatchBadInput;
    }
    SetUpAsThePageDoes(state, options);
    const std::unique_ptr<RandomSource> random = MakeRandom(options);
    const CLocaleNumberReader numbers;
    ConsoleDisplay display(out, err, stop);
    SetupBoxes boxes = options.Boxes;
    if (!StartTraining(state, boxes, RunSeams{*random, numbers, display})) {
        return kBatchBadInput; // the settings check has printed why
    }
    if (options.PrintWeights) {
        PrintWeights(state, out);
    }
    out.flush();
    if (!options.ReportPath.empty() && !WriteReportFile(state, options, err)) {
        return kBatchReportFailed;
    }
    if (!options.WorkbookPath.empty() && !WriteWorkbookFile(state, options, err)) {
        return kBatchReportFailed;
    }
    if (stop != 0) {
        err << "talverwick-batch: stopped at epoch " << state.EpochCount << '\n';
        return kBatchStopped;
    }
    return kBatchDone;
}

} // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const volatile std::sig_atomic_t& stop) {
    const ParsedOptions parsed = ParseBatchOptions(args);
    if (!parsed.Options) {
        err << "talverwick-batch: " << parsed.Error << '\n';
        return kBatchBadInput;
    }
    if (parsed.Options->Help) {
        out << BatchUsage();
        return kBatchDone;
    }
    if (parsed.Options->Version) {
        out << "talverwick-batch " TALVERWICK_VERSION "\n";
        return kBatchDone;
    }
    return Train(*parsed.Options, out, err, stop);
}

const volatile std::sig_atomic_t& InstallInterruptFlag() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND; // a second Ctrl-C ends the program
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    return interrupted;
}

} // namespace talverwick
