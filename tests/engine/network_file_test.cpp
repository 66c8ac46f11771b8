/*
 * Tests the network file. Saving and opening must restore every field bit for bit and let training
 * continue exactly as an uninterrupted run would. Awkward numbers and texts must survive, and a
 * decimal-comma locale must change no byte. The embedded training set must parse on its own, and
 * the random generator's state must restore. Damaged files must be refused with file name, line
 * and reason while the network in force stays untouched, and saving to disk must leave no
 * temporary file. Session bundles a network, its setup boxes, a seeded generator, a number reader
 * and a recording display, and drives Start, Continue and SaveAndOpenInto.
 */
#include "network_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "recording_display.h"
#include "training_file.h"

namespace talverwick {
namespace {

// Collects everything written into one string and always reports success.
class StringSink final : public NetworkFileSink {
public:
    bool Write(std::string_view bytes) override {
        Text.append(bytes);
        return true;
    }
    std::string Text;
};

// Compares through the bit pattern, so -0.0, 0.0 and different NaNs are told apart.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// A loaded example with the setup page's settings for `rule`, patterns shuffled.
NetworkState Loaded(const char* file, std::string_view rule, bool freeze) {
    NetworkState state;
    // Examples come from the TALVERWICK_EXAMPLES folder; a read error fails the test but loading
    // goes on.
    const auto error = ReadTrainingFile(state, std::string(TALVERWICK_EXAMPLES) + "/" + file);
    EXPECT_FALSE(error) << error->Message;
    state.TrainingFileName = file;
    // Allocation follows the read, which set the counts.
    state.AllocateNetwork();
    state.LearningRule = std::string(rule);
    state.RandomizeOrder = true;
    state.FreezeThresholds = freeze;
    // Start values lie within ±0.5, drawn with both signs, for weights and thresholds alike.
    state.MaxStartWeight = 0.5;
    state.WeightSign = kSignBoth;
    state.MaxStartThreshold = 0.5;
    state.ThresholdSign = kSignBoth;
    return state;
}

// Boxes hold text as typed on the setup page: the rule's default rate, printouts every 10 epochs,
// a criterion of 0.01.
SetupBoxes Epochs(const std::string& epochs, const LearningRule& rule) {
    SetupBoxes boxes;
    boxes.SweepsBox = epochs;
    boxes.LRateBox = std::to_string(rule.DefaultRate);
    boxes.PrintSweepsBox = "10";
    boxes.MinErrorBox = "0.01";
    boxes.Check1 = {1, 0}; // end at the maximum only, so every run has its full length
    return boxes;
}

std::string Saved(const NetworkState& state, const SetupBoxes& boxes, const RandomSource& random) {
    StringSink sink;
    EXPECT_TRUE(
        WriteNetworkFile(state, NetworkFileExtras{boxes, random.StateText()}, "test", sink));
    return sink.Text;
}

void ExpectSameTable(const Table2D<double>& a, const Table2D<double>& b) {
    ASSERT_EQ(a.Rows(), b.Rows());
    ASSERT_EQ(a.Cols(), b.Cols());
    // Loops start at 0, so the unused row and column 0 must match too.
    for (std::int32_t r = 0; r <= a.Rows(); ++r) {
        for (std::int32_t c = 0; c <= a.Cols(); ++c) {
            ASSERT_EQ(Bits(a(r, c)), Bits(b(r, c))) << r << "," << c;
        }
    }
}

// Everything a network file carries, compared bit for bit.
void ExpectSameState(const NetworkState& a, const NetworkState& b) {
    EXPECT_EQ(a.NumOutputs, b.NumOutputs);
    EXPECT_EQ(a.HeaderSecondValue, b.HeaderSecondValue);
    EXPECT_EQ(a.NumInputs, b.NumInputs);
    EXPECT_EQ(a.NumPatterns, b.NumPatterns);
    EXPECT_EQ(a.TotalResponses, b.TotalResponses);
    ExpectSameTable(a.InputPatterns, b.InputPatterns);
    ExpectSameTable(a.DesiredOutputs, b.DesiredOutputs);
    EXPECT_EQ(a.PatternOrder, b.PatternOrder);
    ASSERT_EQ(a.InputUnits.size(), b.InputUnits.size());
    // Unit lists start at index 1; index 0 is unused.
    for (std::size_t i = 1; i < a.InputUnits.size(); ++i) {
        EXPECT_EQ(Bits(a.InputUnits[i].Activation), Bits(b.InputUnits[i].Activation));
    }
    ASSERT_EQ(a.OutputUnits.size(), b.OutputUnits.size());
    for (std::size_t j = 1; j < a.OutputUnits.size(); ++j) {
        const UnitRecord& x = a.OutputUnits[j];
        const UnitRecord& y = b.OutputUnits[j];
        EXPECT_EQ(x.ActivationType, y.ActivationType);
        EXPECT_EQ(x.UnitLabel, y.UnitLabel);
        EXPECT_EQ(Bits(x.Threshold), Bits(y.Threshold)) << "threshold " << j;
        EXPECT_EQ(Bits(x.NetInput), Bits(y.NetInput));
        EXPECT_EQ(Bits(x.Activation), Bits(y.Activation));
        EXPECT_EQ(Bits(x.Desired), Bits(y.Desired));
        EXPECT_EQ(Bits(x.Error), Bits(y.Error));
    }
    ASSERT_EQ(a.Weights.Rows(), b.Weights.Rows());
    ASSERT_EQ(a.Weights.Cols(), b.Weights.Cols());
    for (std::int32_t i = 1; i <= a.Weights.Rows(); ++i) {
        for (std::int32_t j = 1; j <= a.Weights.Cols(); ++j) {
            EXPECT_EQ(Bits(a.Weights(i, j).Weight), Bits(b.Weights(i, j).Weight))
                << "weight " << i << " " << j;
        }
    }
    EXPECT_EQ(a.LearningRule, b.LearningRule);
    EXPECT_EQ(Bits(a.LearningRate), Bits(b.LearningRate));
    EXPECT_EQ(Bits(a.HitCriterion), Bits(b.HitCriterion));
    EXPECT_EQ(a.MaxEpochs, b.MaxEpochs);
    EXPECT_EQ(a.PrintoutInterval, b.PrintoutInterval);
    EXPECT_EQ(a.StopAtMaxEpochs, b.StopAtMaxEpochs);
    EXPECT_EQ(a.StopWhenAllHits, b.StopWhenAllHits);
    EXPECT_EQ(a.RandomizeOrder, b.RandomizeOrder);
    EXPECT_EQ(a.FreezeThresholds, b.FreezeThresholds);
    EXPECT_EQ(Bits(a.MinStartWeight), Bits(b.MinStartWeight));
    EXPECT_EQ(Bits(a.MaxStartWeight), Bits(b.MaxStartWeight));
    EXPECT_EQ(a.WeightSign, b.WeightSign);
    EXPECT_EQ(Bits(a.MinStartThreshold), Bits(b.MinStartThreshold));
    EXPECT_EQ(Bits(a.MaxStartThreshold), Bits(b.MaxStartThreshold));
    EXPECT_EQ(a.ThresholdSign, b.ThresholdSign);
    EXPECT_EQ(a.EpochCount, b.EpochCount);
    EXPECT_EQ(Bits(a.TotalSse), Bits(b.TotalSse));
    EXPECT_EQ(a.Hits, b.Hits);
    EXPECT_EQ(Bits(a.LastPrintedSse), Bits(b.LastPrintedSse));
    ASSERT_EQ(a.SseRowsInUse(), b.SseRowsInUse());
    for (std::int32_t k = 1; k <= a.SseRowsInUse(); ++k) {
        const auto& x = a.SseHistory[static_cast<std::size_t>(k)];
        const auto& y = b.SseHistory[static_cast<std::size_t>(k)];
        EXPECT_EQ(Bits(x.Epoch), Bits(y.Epoch)) << "row " << k;
        // A NaN counts as 0 in the bit comparison, and the isnan check below makes any NaN match
        // any NaN.
        EXPECT_EQ(std::isnan(x.Sse) ? 0 : Bits(x.Sse), std::isnan(y.Sse) ? 0 : Bits(y.Sse))
            << "row " << k;
        EXPECT_EQ(std::isnan(x.Sse), std::isnan(y.Sse)) << "row " << k;
    }
    EXPECT_EQ(a.SseHistoryCut, b.SseHistoryCut);
    EXPECT_EQ(a.TrainingFileName, b.TrainingFileName);
    EXPECT_EQ(a.NewRunFlag, b.NewRunFlag);
}

struct Session {
    // Holds a reference to the rule, which must outlive the session; kLearningRules entries do.
    Session(const char* file, const LearningRule& rule, bool freeze)
        : rule(rule), state(Loaded(file, rule.Name, freeze)) {}
    bool Start(const std::string& epochs) {
        boxes = Epochs(epochs, rule);
        return StartTraining(state, boxes, RunSeams{random, numbers, display});
    }
    bool Continue(const std::string& epochs) {
        boxes = Epochs(epochs, rule);
        return ContinueTraining(state, boxes, RunSeams{random, numbers, display});
    }
    // Saves, then opens the file into a fresh session with a generator of another seed.
    void SaveAndOpenInto(Session& other) const {
        // The saved text includes the generator's state, so the other session can pick up the same
        // draw sequence.
        const std::string text = Saved(state, boxes, random);
        NetworkFileExtras extras;
        const auto error = ParseNetworkFile(text, "saved.tvn", other.state, extras);
        ASSERT_FALSE(error) << error->Message;
        // Restoring the generator replaces the other session's seed, so later shuffles match.
        ASSERT_TRUE(RestoreGeneratorState(extras, other.random));
        other.boxes = extras.Boxes;
    }

    const LearningRule& rule;
    NetworkState state;
    SetupBoxes boxes;
    // Every session starts from seed 11, so two sessions on the same file draw the same numbers.
    SeededRandomSource random{11};
    CLocaleNumberReader numbers;
    RecordingDisplay display;
};

struct RoundTripCase {
    const char* File;
    const char* Rule;
    bool Freeze;
};

class NetworkFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Sixty epochs in one go must equal 25 epochs, a save, an open into a different session and 35
// more.
TEST_P(NetworkFileRoundTrip, SixtyStraightEqualsTwentyFiveSavedOpenedAndThirtyFiveMore) {
    const LearningRule& rule = *FindLearningRule(GetParam().Rule);
    Session straight(GetParam().File, rule, GetParam().Freeze);
    ASSERT_TRUE(straight.Start("60"));

    Session first(GetParam().File, rule, GetParam().Freeze);
    ASSERT_TRUE(first.Start("25"));
    // This session starts on another file with seed 999, so any field or draw the open fails to
    // replace shows up as a difference.
    Session reopened("and.net", rule, false); // something else in force before opening
    reopened.random = SeededRandomSource(999);
    first.SaveAndOpenInto(reopened);
    ExpectSameState(first.state, reopened.state);
    ASSERT_TRUE(reopened.Continue("35"));

    // EpochCount comes back from the file, so continuing by 35 reaches 60.
    ASSERT_EQ(reopened.state.EpochCount, 60);
    for (std::int32_t i = 1; i <= straight.state.NumInputs; ++i) {
        for (std::int32_t j = 1; j <= straight.state.NumOutputs; ++j) {
            EXPECT_EQ(Bits(straight.state.Weights(i, j).Weight),
                      Bits(reopened.state.Weights(i, j).Weight));
        }
    }
    for (std::int32_t j = 1; j <= straight.state.NumOutputs; ++j) {
        EXPECT_EQ(Bits(straight.state.OutputUnits[std::size_t(j)].Threshold),
                  Bits(reopened.state.OutputUnits[std::size_t(j)].Threshold));
    }
    // The last final status of each run must agree on epochs, sum of squared errors, hits and
    // misses.
    const StatusLines& a = straight.display.Finals.back();
    const StatusLines& b = reopened.display.Finals.back();
    EXPECT_EQ(a.Epochs, b.Epochs);
    EXPECT_EQ(Bits(a.TotalSse), Bits(b.TotalSse));
    EXPECT_EQ(a.Hits, b.Hits);
    EXPECT_EQ(a.Misses, b.Misses);
}

TEST_P(NetworkFileRoundTrip, SavedOpenedAndContinuedEqualsContinuedInOneSession) {
    const LearningRule& rule = *FindLearningRule(GetParam().Rule);
    Session one(GetParam().File, rule, GetParam().Freeze);
    ASSERT_TRUE(one.Start("25"));
    Session reopened(GetParam().File, rule, GetParam().Freeze);
    one.SaveAndOpenInto(reopened);
    // One session continues after saving while the other continues after opening; both must end in
    // the same state.
    ASSERT_TRUE(one.Continue("35"));
    ASSERT_TRUE(reopened.Continue("35"));

    ExpectSameState(one.state, reopened.state);
    // The first session has a final status from each of its two runs; the reopened one has only
    // its own.
    ASSERT_EQ(one.display.Finals.size(), 2u);
    ASSERT_EQ(reopened.display.Finals.size(), 1u);
    EXPECT_EQ(Bits(one.display.Finals.back().TotalSse),
              Bits(reopened.display.Finals.back().TotalSse));
    // The continued run prints at epochs 35, 45 and 55 in both sessions.
    ASSERT_EQ(one.display.Printouts.size(), 5u);
    ASSERT_EQ(reopened.display.Printouts.size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
        // Offset 2 skips the first run's printouts at epochs 10 and 20.
        const StatusLines& a = one.display.Printouts[n + 2];
        const StatusLines& b = reopened.display.Printouts[n];
        EXPECT_EQ(a.Epochs, b.Epochs);
        EXPECT_EQ(Bits(a.TotalSse), Bits(b.TotalSse));
        // The change since the last printout needs LastPrintedSse, so the first continued printout
        // matches only if that value survived the file.
        ASSERT_EQ(a.SseChange.has_value(), b.SseChange.has_value());
        if (a.SseChange) {
            EXPECT_EQ(Bits(*a.SseChange), Bits(*b.SseChange));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryRule, NetworkFileRoundTrip,
    ::testing::Values(RoundTripCase{"majority3.net", kRuleDelta, false},
                      RoundTripCase{"majority3.net", kRuleDelta, true},
                      RoundTripCase{"and_or_two_outputs.net", kRuleGradient, false},
                      RoundTripCase{"and_or_two_outputs.net", kRuleGradient, true},
                      RoundTripCase{"xor.net", kRuleOrvane, false},
                      RoundTripCase{"xor.net", kRuleOrvane, true}),
    [](const auto& info) {
        // Test names read as rule plus "ThresholdsHeld" or "Trained", for example "DeltaTrained".
        return std::string(info.param.Rule) + (info.param.Freeze ? "ThresholdsHeld" : "Trained");
    });

// A trained xor network with awkward values in every place a number can be.
NetworkState AwkwardState() {
    NetworkState state = Loaded("xor.net", kRuleGradient, false);
    state.InputPatterns(1, 1) = -0.0;
    state.InputPatterns(2, 1) = 0.1;
    state.InputPatterns(3, 2) = -1.0 / 3.0;
    state.DesiredOutputs(4, 1) = 5e-324; // the smallest subnormal
    // The largest finite double, negative zero, 1/7 and an infinite net input test exact
    // round-tripping.
    state.Weights(1, 1).Weight = std::numeric_limits<double>::max();
    state.Weights(2, 1).Weight = -0.0;
    state.OutputUnits[1].Threshold = 1.0 / 7.0;
    state.OutputUnits[1].ActivationType = kTypeIntDev;
    state.OutputUnits[1].UnitLabel = "Out";
    state.OutputUnits[1].NetInput = std::numeric_limits<double>::infinity();
    // 0.1 + 0.2 is not 0.3 in binary, so the written text must give back those exact bits.
    state.LearningRate = 0.1 + 0.2;
    state.EpochCount = 3;
    // The history holds NaN, inf, -inf and the smallest normal double, and is marked cut.
    state.StartSseHistory(std::nan(""));
    state.AppendSseRow(1, std::numeric_limits<double>::infinity());
    state.AppendSseRow(2, -std::numeric_limits<double>::infinity());
    state.AppendSseRow(3, 2.2250738585072014e-308);
    state.SseHistoryCut = true;
    state.TotalSse = std::numeric_limits<double>::infinity();
    state.LastPrintedSse = std::nan("");
    // A non-identity order, so reading it back must keep the sequence.
    state.PatternOrder = {0, 3, 1, 4, 2};
    // A backslash, a tab and a non-ASCII letter in the name must be escaped and restored.
    state.TrainingFileName = "x\\y\tz é.net";
    state.ThresholdSign.clear(); // no sign chosen yet
    return state;
}

TEST(NetworkFile, AwkwardValuesAndTextsComeBackBitForBitAndWriteTheSameBytes) {
    const NetworkState state = AwkwardState();
    SetupBoxes boxes;
    // Box texts are stored as typed: a comma, a backslash and an empty box must come back
    // unchanged.
    boxes.LRateBox = "0,5 \\x41";
    boxes.MinErrorBox = "";
    boxes.Check1 = {0, 1};
    const SeededRandomSource random(5);
    const std::string text = Saved(state, boxes, random);
    // Non-finite values are written as inf, -inf and nan.
    EXPECT_NE(text.find("\ntotal-sse inf\n"), std::string::npos);
    EXPECT_NE(text.find("\n2 -inf\n"), std::string::npos);
    EXPECT_NE(text.find("\nlast-printed-sse nan\n"), std::string::npos);

    NetworkState back;
    NetworkFileExtras extras;
    const auto error = ParseNetworkFile(text, "awkward.tvn", back, extras);
    ASSERT_FALSE(error) << error->Message;
    ExpectSameState(state, back);
    EXPECT_EQ(extras.Boxes.LRateBox, boxes.LRateBox);
    EXPECT_EQ(extras.Boxes.MinErrorBox, "");
    EXPECT_EQ(extras.Boxes.Check1, boxes.Check1);
    EXPECT_EQ(extras.GeneratorState, random.StateText());
    // Writing the opened network again gives the same bytes.
    EXPECT_EQ(Saved(back, extras.Boxes, random), text);
}

TEST(NetworkFile, TheUsersDecimalCommaChangesNoByteAndNoValue) {
    const NetworkState state = AwkwardState();
    const SeededRandomSource random(5);
    const std::string inC = Saved(state, SetupBoxes{}, random);
    // The locale name is saved so it can be restored after the test.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    }
    // Streams too: a German global locale groups thousands with periods.
    const std::locale globalBefore = std::locale::global(std::locale("de_DE.UTF-8"));
    const std::string inGerman = Saved(state, SetupBoxes{}, random);
    NetworkState back;
    NetworkFileExtras extras;
    const auto error = ParseNetworkFile(inGerman, "comma.tvn", back, extras);
    SeededRandomSource restored(9);
    const bool taken = RestoreGeneratorState(extras, restored);
    // Both locales are restored before any ASSERT, so a failing assertion cannot leave later tests
    // running in German.
    std::locale::global(globalBefore);
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_TRUE(taken);
    EXPECT_EQ(restored.StateText(), random.StateText());
    EXPECT_EQ(inGerman, inC);
    ASSERT_FALSE(error) << error->Message;
    ExpectSameState(state, back);
}

TEST(NetworkFile, TheTrainingSetSectionIsATrainingFileOfItsOwn) {
    const NetworkState state = AwkwardState();
    const std::string text = Saved(state, SetupBoxes{}, SeededRandomSource(1));
    // Starts at the line after "training-set ...", the first line of the embedded training file.
    const std::size_t start = text.find('\n', text.find("\ntraining-set ") + 1) + 1;
    TrainingSet set;
    const auto error = ParseTrainingSet(text.substr(start), "section.net", set);
    ASSERT_FALSE(error) << error->Message;
    ExpectSameTable(set.InputPatterns, state.InputPatterns);
    ExpectSameTable(set.DesiredOutputs, state.DesiredOutputs);
}

TEST(NetworkFile, RestoredGeneratorContinuesTheSameSequence) {
    SeededRandomSource a(42);
    // A thousand draws move the generator away from its seed state.
    for (int k = 0; k < 1000; ++k) {
        a.Next();
    }
    SeededRandomSource b(7);
    // Loading the state into a generator seeded differently must make it follow the same sequence
    // from then on.
    ASSERT_TRUE(b.RestoreStateText(a.StateText()));
    for (int k = 0; k < 2000; ++k) {
        ASSERT_EQ(a.Next(), b.Next()) << k;
    }
    const std::string before = b.StateText();
    // Empty, too short, one number extra, trailing text and a changed last number must all be
    // refused.
    for (const std::string& bad :
         std::vector<std::string>{"", "1 2 3", a.StateText() + " 4", a.StateText() + "x",
                                  a.StateText().substr(0, a.StateText().rfind(' ')) + " 313"}) {
        EXPECT_FALSE(b.RestoreStateText(bad)) << bad.substr(0, 30);
        // A refused state leaves the generator as it was.
        EXPECT_EQ(b.StateText(), before);
    }
}

// ---- Hostile files ----

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // Fails the test if the text is not found, and then returns the text unchanged.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct HostileCase {
    const char* Name;
    std::function<std::string(const std::string&)> Edit;
    std::int64_t Line; // line the message names; 0: none
    const char* Says;  // part of the message
};

// The good file these edits start from: a trained xor network (lines as below).
//  1 talverwick-network-file 1 program test   2 shape 2 1 4   ...   24 input-activations
// 25 output 1   26-27 weights   28 presentation-order   29 history 4 whole   30-33 rows
// 34 generator   35 training-set xor.net   36 header   37-44 patterns   45 end
std::string GoodFile() {
    // Delta trained for 25 epochs on xor; the hostile cases rely on the line layout this gives.
    Session session("xor.net", *FindLearningRule(kRuleDelta), false);
    EXPECT_TRUE(session.Start("25"));
    return Saved(session.state, session.boxes, session.random);
}

// Lines are numbered from 1; the text is assumed to have that many lines.
std::string LineOf(const std::string& text, int line) {
    std::size_t start = 0;
    for (int k = 1; k < line; ++k) {
        start = text.find('\n', start) + 1;
    }
    return text.substr(start, text.find('\n', start) - start);
}

std::string ReplaceLine(const std::string& text, int line, const std::string& with) {
    return Replace(text, "\n" + LineOf(text, line) + "\n", "\n" + with + "\n");
}

const HostileCase kHostile[] = {
    {"NotANetworkFile", [](const std::string&) { return std::string("1 0 2 4\n0 0\n"); }, 1,
     "is not a network file"},
    {"NewerVersion",
     [](const std::string& t) { return Replace(t, "network-file 1 ", "network-file 2 "); }, 1,
     "format version 2, written by a newer program"},
    {"VersionNotANumber",
     [](const std::string& t) { return Replace(t, "network-file 1 ", "network-file one "); }, 1,
     "\"one\" (the format version) is not a whole number"},
    {"ShapeNotTheTrainingSet",
     [](const std::string& t) { return Replace(t, "\nshape 2 1 4\n", "\nshape 2 1 3\n"); }, 28,
     "\"4\" (a pattern number) must lie between 0 and 3"},
    {"CountsTheFileCannotHold",
     [](const std::string& t) {
         return Replace(t, "\nshape 2 1 4\n", "\nshape 32767 32767 32767\n");
     },
     2, "far too short to hold them"},
    {"RateNotANumber",
     [](const std::string& t) {
         return Replace(t, "\nlearning-rate 0.5\n", "\nlearning-rate 0.5x\n");
     },
     4, "\"0.5x\" (learning-rate) is not a number"},
    {"NonFiniteWeight", [](const std::string& t) { return ReplaceLine(t, 26, "weights 1 inf"); },
     26, "\"inf\" (a weight) is not a finite number"},
    {"NanThreshold",
     [](const std::string& t) { return ReplaceLine(t, 25, "output 1 Binary Out nan 0 0 0 0"); }, 25,
     "(the threshold) is not a finite number"},
    {"WeightRowTooShort", [](const std::string& t) { return ReplaceLine(t, 27, "weights 2"); }, 27,
     "the line ends where a weight should follow"},
    {"HistoryLongerThanKept",
     [](const std::string& t) {
         return Replace(t, "\nhistory 4 whole\n", "\nhistory 1000001 whole\n");
     },
     29, "must lie between 0 and 1000000"},
    {"HistoryRowsMissing",
     [](const std::string& t) { return Replace(t, "\nhistory 4 whole\n", "\nhistory 5 whole\n"); },
     34, "not a number"},
    {"UnknownRule", [](const std::string& t) { return Replace(t, "\nrule Delta\n", "\nrule X\n"); },
     3, "\"X\" is not a learning rule"},
    {"HitsAboveResponses", [](const std::string& t) { return ReplaceLine(t, 21, "hits 5"); }, 21,
     "must lie between 0 and 4"},
    {"PatternTwiceInOrder",
     [](const std::string& t) { return ReplaceLine(t, 28, "presentation-order 1 1 2 3"); }, 28,
     "pattern 1 appears twice"},
    {"BadGenerator", [](const std::string& t) { return ReplaceLine(t, 34, "generator 1 2 3"); }, 34,
     "generator state is not 313 whole numbers"},
    {"TrainingSetOfAnotherShape",
     [](const std::string& t) { return ReplaceLine(t, 36, "1 0 2 3"); }, 36,
     "does not give the shape of the network"},
    {"TrainingSetValueNotANumber",
     [](const std::string& t) { return ReplaceLine(t, 39, "1 zero"); }, 39,
     "\"zero\" is not a number"},
    {"CutInTheTrainingSet", [](const std::string& t) { return t.substr(0, t.size() - 6); }, 36,
     "far too short to hold them"},
    {"CutBeforeEnd", [](const std::string& t) { return t.substr(0, t.size() - 4); }, 44,
     "the line \"end\" must follow the training set"},
    {"CutInTheHeaderLines",
     [](const std::string& t) { return t.substr(0, t.find("\nepochs ") + 1); }, 19,
     "the file ends where the line \"epochs\" should follow"},
    {"ExtraAfterEnd", [](const std::string& t) { return t + "1\n"; }, 46,
     "nothing may follow the line \"end\""},
    {"LineOutOfOrder",
     [](const std::string& t) { return Replace(t, "\nhit-criterion ", "\ncriterion "); }, 5,
     "the line \"hit-criterion\" should follow"},
    {"BadEscape", [](const std::string& t) { return ReplaceLine(t, 15, "box-learning-rate 0\\q"); },
     15, "holds a backslash"},
};

class HostileNetworkFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileNetworkFile, IsRefusedWithFileLineAndReasonAndChangesNothing) {
    // Built once and shared by every case.
    static const std::string good = GoodFile();
    // Guards the line numbers the cases rely on.
    ASSERT_EQ(LineOf(good, 29), "history 4 whole");
    ASSERT_EQ(LineOf(good, 45), "end");
    const std::string text = GetParam().Edit(good);

    // A trained network is in force, so a refused open has real state to leave untouched.
    Session inForce("and.net", *FindLearningRule(kRuleGradient), true);
    ASSERT_TRUE(inForce.Start("7"));
    const NetworkState before = inForce.state;
    NetworkFileExtras extras;
    // A marker box shows the extras are not written on failure.
    extras.Boxes.LRateBox = "untouched";
    const auto error = ParseNetworkFile(text, "hostile.tvn", inForce.state, extras);
    ASSERT_TRUE(error);
    // Every message starts with the file name as given.
    EXPECT_EQ(error->Message.rfind("hostile.tvn", 0), 0u) << error->Message;
    EXPECT_NE(error->Message.find(GetParam().Says), std::string::npos) << error->Message;
    EXPECT_EQ(error->Line, GetParam().Line) << error->Message;
    if (GetParam().Line > 0) {
        EXPECT_NE(error->Message.find("line " + std::to_string(GetParam().Line) + ":"),
                  std::string::npos)
            << error->Message;
    }
    ExpectSameState(before, inForce.state);
    EXPECT_EQ(extras.Boxes.LRateBox, "untouched");
}

INSTANTIATE_TEST_SUITE_P(Faults, HostileNetworkFile, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(NetworkFile, ReadFromDiskAndAtomicSave) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tvn-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "net.tvn").string();
    const NetworkState state = AwkwardState();
    // An empty result means the save succeeded.
    ASSERT_FALSE(SaveNetworkFile(path, state, NetworkFileExtras{}, "test"));
    NetworkState back;
    NetworkFileExtras extras;
    const auto error = ReadNetworkFile(path, back, extras);
    ASSERT_FALSE(error) << error->Message;
    ExpectSameState(state, back);
    // Exactly one entry in the folder: the saved file, with no temporary left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1); // no temporary file left

    const std::string missing = (folder / "no-such-folder" / "net.tvn").string();
    const std::optional<std::string> failure =
        SaveNetworkFile(missing, state, NetworkFileExtras{}, "test");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->rfind(missing, 0), 0u) << *failure;
    // The failure message starts with the path and includes the system's error text.
    EXPECT_NE(failure->find("No such file or directory"), std::string::npos) << *failure;

    const auto notThere = ReadNetworkFile(missing, back, extras);
    ASSERT_TRUE(notThere);
    // The read failure names only the file, not the folder path.
    EXPECT_EQ(notThere->Message.rfind("net.tvn: the file cannot be opened", 0), 0u);
    // Removes the folder and everything in it.
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace talverwick
