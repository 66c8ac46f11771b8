/*
 * Runs one batch training session from parsed command-line options. The network state comes either
 * from a training file set up as the setup page would, or from a saved network whose settings the
 * given options replace. Training then goes through the run driver with a ConsoleDisplay that
 * polls the interrupt flag. The optional outputs follow in a fixed order (saved network, report,
 * workbook, picture), and the first that fails returns at once. A Ctrl-C only sets the flag, so a
 * stopped run still prints and writes its outputs before it returns the stopped status.
 */
#include "batch_trainer.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "bare_name.h"
#include "batch_picture.h"
#include "console_display.h"
#include "network_file.h"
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

// Written only by OnInterrupt; a volatile sig_atomic_t is the type a signal handler may portably
// set.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

// What the setup page puts in place when it loads after a file was picked.
void SetUpAsThePageDoes(NetworkState& state, const BatchOptions& options) {
    state.TrainingFileName = BareName(options.File);
    state.NewRunFlag = 1;
    // The network is allocated for the sizes just read from the training file, and the weight and
    // threshold starts are then set on that network.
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
            // Seventeen significant digits are enough to read back the same double.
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
    // The conditions short-circuit. If the report could not be made, the open fails or the write
    // is short, commit is never reached, so QSaveFile drops its temporary file.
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
    // localtime_r is the reentrant POSIX form. The text it fills has 19 characters for a
    // four-digit year, so 32 bytes hold it.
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
    // With a seed, the SeededRandomSource gets it and the run can be repeated; without one, a
    // ClockRandomSource is made.
    if (options.Seed) {
        return std::make_unique<SeededRandomSource>(*options.Seed);
    }
    return std::make_unique<ClockRandomSource>();
}

bool Given(const BatchOptions& options, const char* option) {
    // An option counts as given when its name is in options.Given, whatever value it was given.
    return options.Given.count(option) != 0;
}

// The options given on the command line take the place of the saved settings.
void OverrideSavedSettings(NetworkState& state, SetupBoxes& boxes, const BatchOptions& options) {
    // Each setting is replaced only when its option was typed. Options left at their defaults keep
    // the saved network's values.
    if (Given(options, "--rule")) {
        state.LearningRule = options.Rule;
    }
    if (Given(options, "--rule") || Given(options, "--rate")) {
        boxes.LRateBox = options.Boxes.LRateBox; // a new rule brings its own rate
    }
    if (Given(options, "--criterion")) {
        boxes.MinErrorBox = options.Boxes.MinErrorBox;
    }
    if (Given(options, "--epochs")) {
        boxes.SweepsBox = options.Boxes.SweepsBox;
    }
    if (Given(options, "--printout")) {
        boxes.PrintSweepsBox = options.Boxes.PrintSweepsBox;
    }
    if (Given(options, "--until")) {
        boxes.Check1 = options.Boxes.Check1;
    }
    if (Given(options, "--order")) {
        state.RandomizeOrder = options.RandomizeOrder;
    }
    if (Given(options, "--thresholds")) {
        state.FreezeThresholds = options.FreezeThresholds;
    }
    if (Given(options, "--weight-start")) {
        SetWeightStart(state, options.WeightStart);
    }
    if (Given(options, "--threshold-start")) {
        SetThresholdStart(state, options.ThresholdStart);
    }
}

// Saves the trained network atomically: a failure leaves any earlier file as it was.
bool SaveNetwork(const NetworkState& state, const SetupBoxes& boxes, const RandomSource& random,
                 const BatchOptions& options, std::ostream& err) {
    const std::optional<std::string> failure =
        SaveNetworkFile(options.SaveNetworkPath, state,
                        NetworkFileExtras{boxes, random.StateText()}, TALVERWICK_VERSION);
    if (failure) {
        err << "talverwick-batch: the network " << *failure << '\n';
        return false;
    }
    return true;
}

int Train(const BatchOptions& options, std::ostream& out, std::ostream& err,
          const volatile std::sig_atomic_t& stop) {
    NetworkState state;
    SetupBoxes boxes = options.Boxes;
    std::unique_ptr<RandomSource> random;
    // With no network to load, the training file is read and set up fresh. Otherwise the saved
    // file supplies the state, the boxes and the generator state.
    if (options.LoadNetworkPath.empty()) {
        if (const auto error = ReadTrainingFile(state, options.File)) {
            err << "talverwick-batch: " << error->Message << '\n';
            return kBatchBadInput;
        }
        SetUpAsThePageDoes(state, options);
        random = MakeRandom(options);
    } else {
        NetworkFileExtras extras;
        if (const auto error = ReadNetworkFile(options.LoadNetworkPath, state, extras)) {
            err << "talverwick-batch: " << error->Message << '\n';
            return kBatchBadInput;
        }
        boxes = extras.Boxes;
        OverrideSavedSettings(state, boxes, options);
        random = std::make_unique<ClockRandomSource>();
        // The clock source made just before is given the saved generator state from extras.
        RestoreGeneratorState(extras, *random);
    }
    // This is checked here because the limits come from the loaded input and output counts, and
    // before training so a bad choice costs no run.
    if (const std::optional<std::string> fault = PictureChoiceFault(state, options)) {
        err << "talverwick-batch: " << *fault << '\n';
        return kBatchBadInput;
    }
    const CLocaleNumberReader numbers;
    ConsoleDisplay display(out, err, stop);
    const RunSeams seams{*random, numbers, display};
    // A fresh network goes through StartTraining, and a loaded one through ContinueTraining.
    const bool ran = options.LoadNetworkPath.empty() ? StartTraining(state, boxes, seams)
                                                     : ContinueTraining(state, boxes, seams);
    if (!ran) {
        return kBatchBadInput; // the settings check has printed why
    }
    if (options.PrintWeights) {
        PrintWeights(state, out);
    }
    // Flushed before any file is written, so the run's lines come out ahead of any error about
    // those files.
    out.flush();
    // The first failure returns at once, so later files are not tried; every such failure exits
    // with kBatchReportFailed.
    if (!options.SaveNetworkPath.empty() && !SaveNetwork(state, boxes, *random, options, err)) {
        return kBatchReportFailed;
    }
    if (!options.ReportPath.empty() && !WriteReportFile(state, options, err)) {
        return kBatchReportFailed;
    }
    if (!options.WorkbookPath.empty() && !WriteWorkbookFile(state, options, err)) {
        return kBatchReportFailed;
    }
    if (!options.PicturePath.empty() && !WritePictureFile(state, options, err)) {
        return kBatchReportFailed;
    }
    // This is checked last, so a run stopped by Ctrl-C still writes its outputs before it exits
    // with 130.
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
    // Help and version are answered before any file is read; help wins when both are given.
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
    // Callers poll the returned flag; the handler only ever sets it to 1.
    return interrupted;
}

} // namespace talverwick
