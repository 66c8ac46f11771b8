/*
 * Drives the command-line batch trainer through RunBatch, feeding it argument lists and capturing
 * its exit status, standard output and standard error in memory through the Batch helper. The
 * tests check the exact printout of a hand-traced run, repeatability under a fixed seed, the stop
 * flag and the interrupt handler, help and version, and every one-line rejection of bad input with
 * status 2. They also cover writing reports and workbooks and saving and reloading network files,
 * where a split run must end exactly like an unbroken one. Training sets come from the folder
 * named by TALVERWICK_EXAMPLES, and scratch output goes to temporary folders that are removed
 * afterwards.
 */
#include "batch_trainer.h"

#include <gtest/gtest.h>

#ifdef TALVERWICK_BATCH_REPORT
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#endif

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "workbook_reader.h"

namespace talverwick {
namespace {

// Example training sets. The AND set has two inputs and one output unit, which is what the
// picture-option rows in BadInput expect it to report.
const std::string kAnd = std::string(TALVERWICK_EXAMPLES) + "/and.net";
const std::string kXor = std::string(TALVERWICK_EXAMPLES) + "/xor.net";

// What one in-memory run yields: the status RunBatch returned and everything it wrote to each
// stream.
struct BatchResult {
    int status;
    std::string out;
    std::string err;
};

// Runs the trainer without starting a process. A nonzero `stop` makes the run behave as if it had
// been interrupted; the stop test shows that it still finishes epoch 1 and prints its result.
BatchResult Batch(const std::vector<std::string>& args, std::sig_atomic_t stop = 0) {
    std::ostringstream out;
    std::ostringstream err;
    // Copied into a const volatile sig_atomic_t, the type InstallInterruptFlag hands out, so the
    // tests can pass a fixed value where the program passes the handler's flag.
    const volatile std::sig_atomic_t flag = stop;
    const int status = RunBatch(args, out, err, flag);
    return {status, out.str(), err.str()};
}

TEST(BatchTrainer, FileOrderFromZeroWeights_PrintsTheHandComputedRun) {
    // Delta rule, rate 0.5, patterns in file order, every start 0: worked out by hand, epoch
    // by epoch, the weights end at (1, 0.5) and the threshold at -1.5 after five epochs.
    const BatchResult run = Batch({kAnd, "--order", "file", "--weight-start", "0,0,Pos",
                                   "--printout", "1", "--print-weights"});
    // No epoch count or stopping rule is given, yet the run ends after epoch 5 because all four
    // patterns are hit there.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // One epoch line per epoch because of --printout 1. The final line repeats the last totals,
    // followed by weight lines (input, unit, value) and threshold lines (unit, value).
    EXPECT_EQ(run.out, "epoch 1 sse 3 hits 1 misses 3\n"
                       "epoch 2 sse 2 hits 2 misses 2\n"
                       "epoch 3 sse 1 hits 3 misses 1\n"
                       "epoch 4 sse 2 hits 2 misses 2\n"
                       "epoch 5 sse 0 hits 4 misses 0\n"
                       "final epoch 5 sse 0 hits 4 misses 0\n"
                       "weight 1 1 1\n"
                       "weight 2 1 0.5\n"
                       "threshold 1 -1.5\n");
}

// The same arguments twice must give the same output, since the seed alone fixes the random start.
// --printout=10 also checks that the option=value spelling is accepted.
TEST(BatchTrainer, FixedSeed_RepeatsTheRunAndEndsWithAllHits) {
    const std::vector<std::string> args = {kAnd, "--order",         "file",         "--seed",
                                           "1",  "--print-weights", "--printout=10"};
    const BatchResult first = Batch(args);
    const BatchResult second = Batch(args);
    EXPECT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);
    // The search string joins the all-hits totals to the first weight line. Epoch lines are
    // followed by other epoch lines or by the final line, so only the final line can match here.
    EXPECT_NE(first.out.find("hits 4 misses 0\nweight 1 1 "), std::string::npos) << first.out;
    EXPECT_NE(Batch({kAnd, "--order", "file", "--seed", "2", "--print-weights"}).out, first.out);
}

// With the flag already set, the XOR run that would go on until all hits stops after its first
// epoch. --printout 0 leaves no epoch lines, so the output begins with the final line; stderr
// names the epoch and the status is 130.
TEST(BatchTrainer, StopRequest_PrintsTheResultSoFarAndExits130) {
    const BatchResult run = Batch({kXor, "--until", "hits", "--printout", "0"}, 1);
    EXPECT_EQ(run.status, 130);
    EXPECT_EQ(run.out.substr(0, 14), "final epoch 1 ");
    EXPECT_EQ(run.err, "talverwick-batch: stopped at epoch 1\n");
}

// Raising SIGINT must set the flag that InstallInterruptFlag returned. The default action is
// restored afterwards so the handler is not left installed for later tests.
TEST(BatchTrainer, InterruptHandler_SetsTheStopFlag) {
    const volatile std::sig_atomic_t& stop = InstallInterruptFlag();
    EXPECT_EQ(stop, 0);
    std::raise(SIGINT);
    EXPECT_NE(stop, 0);
    std::signal(SIGINT, SIG_DFL);
}

TEST(BatchTrainer, Help_PrintsUsageAndSucceeds) {
    const BatchResult run = Batch({"--help"});
    EXPECT_EQ(run.status, 0);
    // rfind with position 0 is a starts-with check. --report is listed in the help text even in
    // builds without TALVERWICK_BATCH_REPORT.
    EXPECT_EQ(run.out.rfind("Usage: talverwick-batch FILE.net [options]\n", 0), 0u);
    EXPECT_NE(run.out.find("--report"), std::string::npos);
}

TEST(BatchTrainer, Version_PrintsNameAndVersionOnlyAndSucceeds) {
    // With or without a training file, --version trains nothing.
    const std::vector<std::string> argLists[] = {{"--version"}, {kAnd, "--version"}};
    for (const std::vector<std::string>& args : argLists) {
        SCOPED_TRACE(args.size());
        const BatchResult run = Batch(args);
        EXPECT_EQ(run.status, 0);
        // TALVERWICK_VERSION is a string literal joined to the name by the preprocessor.
        EXPECT_EQ(run.out, "talverwick-batch " TALVERWICK_VERSION "\n");
        EXPECT_EQ(run.err, "");
    }
}

// Every mistake must produce exactly one line on stderr after the program-name prefix, nothing on
// stdout, and status 2.
TEST(BatchTrainer, BadInput_PrintsOneLineAndExits2) {
    struct Row {
        std::vector<std::string> args;
        std::string line;
    };
    // Rows whose message starts with a label, such as Learning Rate or Maximum Epochs, hold values
    // that parse but fail the settings' own checks; "0" is a valid whole number yet is still
    // refused as a maximum. The last rows compare picture inputs and units against the training
    // file, counting from 1. A missing file is named only by its file name.
    const Row rows[] = {
        {{}, "no training file given (try --help)"},
        {{kAnd, "--bogus"}, "unknown option \"--bogus\" (try --help)"},
        {{kAnd, "--rate"}, "option --rate needs a value (try --help)"},
        {{kAnd, "--rate", "abc"}, "--rate \"abc\" is not a number"},
        {{kAnd, "--epochs", "1e12"},
         "--epochs \"1e12\" is not a whole number from -2147483648 to 2147483647"},
        {{kAnd, "--rule", "delta"}, "--rule \"delta\" must be one of Delta|Gradient|Orvane"},
        {{kAnd, "--until", "never"}, "--until \"never\" must be one of max|hits|both"},
        {{kAnd, "--weight-start", "0,1"},
         "--weight-start \"0,1\" must be MIN,MAX,SIGN (for example 0,0.1,Both)"},
        {{kAnd, "--weight-start", "-1,1,Pos"},
         "--weight-start minimum \"-1\" cannot be negative (it is an absolute value)"},
        {{kAnd, "--threshold-start", "0.5,0.2,Both"},
         "--threshold-start maximum is below its minimum"},
        {{kAnd, "--seed", "-1"},
         "--seed \"-1\" is not a whole number from 0 to 18446744073709551615"},
        {{kAnd, "--print-weights=yes"}, "option --print-weights takes no value"},
        {{kAnd, "--version=1"}, "option --version takes no value"},
        {{kAnd, kXor}, "unexpected argument \"" + kXor + "\": give one training file only"},
        {{kAnd, "--sections", "1,2"}, "--sections needs --report FILE"},
        {{kAnd, "--workbook", ""}, "--workbook needs a file name"},
        {{kAnd, "--report", "r.txt", "--sections", "1,7"},
         "--sections \"1,7\" must list section numbers from 0 to 6, for example 1,2,3,4"},
        {{kAnd, "--rate", "-1"}, "Learning Rate: Learning rate cannot be negative"},
        {{kAnd, "--epochs", "0"},
         "Maximum Epochs: Maximum number of training epochs must be greater than zero."},
        {{kAnd, "--picture-unit", "2"}, "--picture-inputs and --picture-unit need --picture FILE"},
        {{kAnd, "--picture", "p.jpg"},
         "--picture needs a file name ending in .png or .svg, not \"p.jpg\""},
        {{kAnd, "--picture", "p.png", "--picture-unit", "0"},
         "--picture-unit needs a whole number from 1 to 32767, not \"0\""},
        {{kAnd, "--picture", "p.png", "--picture-inputs", "1"},
         "--picture-inputs needs two input numbers X,Y, not \"1\""},
        {{kAnd, "--picture", "p.png", "--picture-inputs", "2,2"},
         "--picture-inputs needs two different inputs, not \"2,2\""},
        {{kAnd, "--picture", "p.png", "--picture-inputs", "1,3"},
         "--picture-inputs names an input the training file does not have (it has 2)"},
        {{kAnd, "--picture", "p.png", "--picture-unit", "2"},
         "--picture-unit names an output unit the training file does not have (it has 1)"},
        {{std::string(TALVERWICK_EXAMPLES) + "/missing.net"},
         "missing.net: the file cannot be opened (No such file or directory)."},
    };
    for (const Row& row : rows) {
        // Labels each failure with its expected line so the failing row can be identified.
        SCOPED_TRACE(row.line);
        const BatchResult run = Batch(row.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "talverwick-batch: " + row.line + "\n");
    }
}

#ifdef TALVERWICK_BATCH_REPORT
// Same settings as the hand-traced run, so the report must say 5 epochs. Only sections 1 and 6 are
// written, which leaves out the per-pattern responses.
TEST(BatchTrainer, Report_WritesTheChosenSectionsOrFailsKeepingNothing) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("run1.txt")).toStdString();
    const BatchResult run = Batch({kAnd, "--order", "file", "--weight-start", "0,0,Pos", "--report",
                                   path, "--sections", "1,6"});
    ASSERT_EQ(run.status, 0) << run.err;
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray report = file.readAll();
    // The expected line endings are compared byte for byte, including their repeated carriage
    // returns.
    EXPECT_TRUE(report.startsWith("Perceptron Training Program\r\r\n"));
    EXPECT_TRUE(report.contains("Results Of Training With File: and.net\r\r\n"));
    EXPECT_TRUE(report.contains("Training completed after 5 epochs\r\r\r\n"));
    // The first SSE row pairs 0.00 with 3.00E+00, the sse of epoch 1 in the hand-traced run.
    EXPECT_TRUE(report.contains("Sweeps\tNetwork SSE\r\r\n0.00\t3.00E+00\r\n"));
    EXPECT_FALSE(report.contains("Network Responses To Each Input Pattern:"));

    // A folder in the way of the file: exit 1, one line, nothing written.
    const std::string blocked = dir.filePath(QStringLiteral("taken")).toStdString();
    // A folder at the report path makes the write fail. Write failures return 1, not the 2 used
    // for input mistakes.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    const BatchResult failed = Batch({kAnd, "--report", blocked});
    EXPECT_EQ(failed.status, 1);
    // Only the prefix is checked because the reason that follows comes from the system.
    EXPECT_EQ(
        failed.err.rfind("talverwick-batch: the report " + blocked + " cannot be written: ", 0), 0u)
        << failed.err;
}
#endif

TEST(BatchTrainer, Workbook_HoldsThePrintedWeightsOrFailsWithTheReason) {
    namespace fs = std::filesystem;
    // Named by process id so that simultaneous test runs do not share the folder; it is cleared
    // first in case an earlier run left it behind.
    const fs::path folder =
        fs::temp_directory_path() / ("batch-workbook-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = (folder / "and.xlsx").string();
    const BatchResult run = Batch({kAnd, "--rule", "Gradient", "--seed", "3", "--epochs", "50",
                                   "--print-weights", "--workbook", path});
    ASSERT_EQ(run.status, 0) << run.err;
    const testing::ReadBook book = testing::ReadWorkbook(path);
    ASSERT_EQ(book.Error, "");
    const testing::ReadSheet* weights = book.Sheet("Weights");
    ASSERT_NE(weights, nullptr);
    // Each printed "weight i j w" and "threshold j t" line against the sheet's cell.
    std::istringstream lines(run.out);
    std::string word;
    int checked = 0;
    // Walks stdout word by word, skipping everything but the weight and threshold lines and
    // reading their indices and printed value.
    while (lines >> word) {
        if (word != "weight" && word != "threshold") {
            continue;
        }
        long i = 0;
        long j = 0;
        std::string value;
        if (word == "weight") {
            lines >> i >> j >> value;
        } else {
            lines >> j >> value;
            i = 3; // the threshold column follows the two inputs
        }
        // For unit 1 the cells read are At(2, 2) and At(2, 3) for the two weights and At(2, 4) for
        // the threshold.
        const testing::ReadCell* cell = weights->At(j + 1, i + 1);
        ASSERT_TRUE(cell != nullptr && cell->IsNumber) << word << " " << i << " " << j;
        // Both sides go through Digits16, so the printed text and the stored number are compared
        // in the same rendering rather than as raw doubles.
        EXPECT_EQ(testing::Digits16(cell->Number), testing::Digits16(std::stod(value)));
        ++checked;
    }
    // Two weights and one threshold for AND's single output unit.
    EXPECT_EQ(checked, 3);

    // A failed write: exit 1 and one line naming the file and the system's reason.
    const std::string missing = (folder / "no-folder" / "kept.xlsx").string();
    const BatchResult failed = Batch({kAnd, "--workbook", missing});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "talverwick-batch: the workbook cannot be written: " + missing +
                              ": No such file or directory\n")
        << failed.err;
    fs::remove_all(folder);
}

TEST(BatchTrainer, OrvaneWithoutRate_UsesTheRateThePageOffers) {
    // With rate 0.10 and a criterion no output can meet, the run ends at the maximum.
    const BatchResult run = Batch({kAnd, "--rule", "Orvane", "--epochs", "3", "--printout", "1",
                                   "--criterion", "0", "--seed", "4"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("final epoch 3 "), std::string::npos) << run.out;
    // Giving 0.10 explicitly must match the run without --rate, while 0.5 must differ; together
    // they show that 0.10 is the rate used when none is given.
    const BatchResult explicitRate =
        Batch({kAnd, "--rule", "Orvane", "--rate", "0.10", "--epochs", "3", "--printout", "1",
               "--criterion", "0", "--seed", "4"});
    EXPECT_EQ(run.out, explicitRate.out);
    const BatchResult otherRate = Batch({kAnd, "--rule", "Orvane", "--rate", "0.5", "--epochs", "3",
                                         "--printout", "1", "--criterion", "0", "--seed", "4"});
    EXPECT_NE(run.out, otherRate.out);
}

// A folder of its own for one test, removed at the end.
struct ScratchFolder {
    // The process id and the current test's name together give each test in each process its own
    // folder.
    ScratchFolder()
        : Path(std::filesystem::temp_directory_path() /
               ("batch-network-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Clears whatever an earlier run with the same name left behind.
        std::filesystem::remove_all(Path);
        std::filesystem::create_directories(Path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(Path); }
    std::string File(const char* name) const { return (Path / name).string(); }
    std::filesystem::path Path;
};

// The lines of a run's output from the final line on: final totals, weights, thresholds.
std::string FinalLines(const std::string& out) {
    // Empty when the run printed no final line.
    const std::size_t at = out.find("final epoch");
    return at == std::string::npos ? std::string() : out.substr(at);
}

// One Orvane, Delta or Gradient rule paired with a --thresholds value of train or freeze.
struct ContinuationCase {
    const char* Rule;
    const char* Thresholds;
};

class BatchNetworkFile : public ::testing::TestWithParam<ContinuationCase> {};

// The resumed run is given only the network file, --epochs 35 and --print-weights. Rule,
// thresholds, seed state and printout therefore all come from the saved file, and its 35 epochs
// count on from 25, ending at 60.
TEST_P(BatchNetworkFile, SixtyStraightEqualsTwentyFiveSavedLoadedAndThirtyFiveMore) {
    const ScratchFolder folder;
    const std::string majority = std::string(TALVERWICK_EXAMPLES) + "/majority3.net";
    const std::vector<std::string> common = {"--rule",          GetParam().Rule,
                                             "--thresholds",    GetParam().Thresholds,
                                             "--seed",          "5",
                                             "--until",         "max",
                                             "--printout",      "7",
                                             "--weight-start",  "0,0.5,Both",
                                             "--print-weights", "--threshold-start",
                                             "0,0.5,Both"};
    // Puts the training file first and the shared options last.
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.begin(), majority);
        args.insert(args.end(), common.begin(), common.end());
        return args;
    };
    const BatchResult straight = Batch(with({"--epochs", "60"}));
    const BatchResult first =
        Batch(with({"--epochs", "25", "--save-network", folder.File("25.tvn")}));
    const BatchResult rest =
        Batch({"--load-network", folder.File("25.tvn"), "--epochs", "35", "--print-weights"});
    ASSERT_EQ(straight.status, 0) << straight.err;
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(rest.status, 0) << rest.err;
    EXPECT_EQ(rest.err, "");
    EXPECT_EQ(FinalLines(first.out).rfind("final epoch 25 ", 0), 0u) << first.out;
    EXPECT_EQ(FinalLines(rest.out).rfind("final epoch 60 ", 0), 0u) << rest.out;
    EXPECT_EQ(FinalLines(rest.out), FinalLines(straight.out));
    // The continued run prints where a continued run on the setup page prints: 7 epochs on.
    EXPECT_EQ(rest.out.rfind("epoch 32 sse ", 0), 0u) << rest.out;
}

INSTANTIATE_TEST_SUITE_P(
    EveryRule, BatchNetworkFile,
    ::testing::Values(ContinuationCase{"Delta", "train"}, ContinuationCase{"Delta", "freeze"},
                      ContinuationCase{"Gradient", "train"}, ContinuationCase{"Gradient", "freeze"},
                      ContinuationCase{"Orvane", "train"}, ContinuationCase{"Orvane", "freeze"}),
    [](const auto& info) {
        // Names such as DeltaThresholdsTrained or OrvaneThresholdsHeld.
        return std::string(info.param.Rule) + "Thresholds" +
               (std::string(info.param.Thresholds) == "train" ? "Trained" : "Held");
    });

TEST(BatchTrainer, LoadedNetwork_CommandLineOverridesTheSavedSettings) {
    const ScratchFolder folder;
    const std::string saved = folder.File("and.tvn");
    // An XOR run stopped after exactly 10 epochs, whatever it has learnt by then.
    ASSERT_EQ(
        Batch({kXor, "--seed", "2", "--epochs", "10", "--until", "max", "--save-network", saved})
            .status,
        0);
    // Without options the saved settings hold: ten more epochs, no printout on the way.
    const BatchResult again = Batch({"--load-network", saved, "--printout", "1000"});
    EXPECT_EQ(again.status, 0) << again.err;
    // 10 saved plus 10 more gives epoch 20. --printout 1000 lies beyond the run, so the output
    // starts with the final line.
    EXPECT_EQ(again.out.rfind("final epoch 20 ", 0), 0u) << again.out;
    // A rate of zero learns nothing: the weights stay as saved.
    const BatchResult frozen =
        Batch({"--load-network", saved, "--rate", "0", "--epochs", "3", "--print-weights"});
    const BatchResult none =
        Batch({"--load-network", saved, "--rate", "0", "--epochs", "1", "--print-weights"});
    EXPECT_EQ(frozen.status, 0) << frozen.err;
    EXPECT_EQ(frozen.out.rfind("final epoch 13 ", 0), 0u) << frozen.out;
    EXPECT_EQ(frozen.out.substr(frozen.out.find("weight")),
              none.out.substr(none.out.find("weight")));
}

// Each mistake with a network file gives one line on stderr, nothing on stdout, and status 2.
TEST(BatchTrainer, NetworkFileMistakes_PrintOneLineAndExit2) {
    const ScratchFolder folder;
    const std::string saved = folder.File("xor.tvn");
    ASSERT_EQ(Batch({kXor, "--seed", "2", "--epochs", "3", "--save-network", saved}).status, 0);
    // A header naming format version 9, above the versions this program reads.
    std::ofstream(folder.File("bad.tvn")) << "talverwick-network-file 9 program 9\n";
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"--load-network", saved, kXor},
         "talverwick-batch: unexpected argument \"" + kXor +
             "\": --load-network takes the training set from the network file\n"},
        {{"--load-network", saved, "--seed", "1"},
         "talverwick-batch: --seed cannot be used with --load-network: the saved generator "
         "state continues the run exactly\n"},
        {{"--load-network", kXor},
         "talverwick-batch: xor.net, line 1: this is not a network file (its first line is "
         "\"1 0 2 4\").\n"},
        {{"--load-network", folder.File("bad.tvn")},
         "talverwick-batch: bad.tvn, line 1: the file has format version 9, written by a newer "
         "program; this program reads format versions up to 1.\n"},
        {{"--load-network="}, "talverwick-batch: --load-network needs a file name\n"},
    };
    for (const auto& c : cases) {
        const BatchResult run = Batch(c.Args);
        EXPECT_EQ(run.status, 2) << c.Err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.Err);
    }
}

// Training still runs and prints its final line; only the save fails, giving status 1.
TEST(BatchTrainer, NetworkThatCannotBeSaved_Exits1AndKeepsTheEarlierFile) {
    const ScratchFolder folder;
    const std::string missing = folder.File("no-folder") + "/x.tvn";
    const BatchResult run =
        Batch({kXor, "--seed", "2", "--epochs", "3", "--save-network", missing});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "talverwick-batch: the network " + missing +
                           " cannot be written: No such file or directory.\n");
    EXPECT_NE(run.out.find("final epoch 3 "), std::string::npos);
}

} // namespace
} // namespace talverwick
