// A training run on the setup page: stopping a run that cannot end, input held off while it
// goes, the driver's corrections shown in the locale's form, refused settings that leave the
// trained network alone, and typing mistakes named with the box they are in.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "batch_trainer.h"
#include "learning.h"
#include "learning_rules.h"
#include "perceptron.h"
#include "setup_test_support.h"

namespace talverwick {
namespace {

class RunTest : public SetupPagesTest, public ::testing::WithParamInterface<bool> {};
class RunLookTest : public SetupPagesTest {};

// XOR with only the all-hits method can never end by itself; Stop (or Esc) ends it.
TEST_P(RunTest, StopDuringAnAllHitsOnlyXorRun_EndsTheRun) {
    const bool byEscape = GetParam();
    Perceptron* page = OpenSetupPageOn("xor.net");
    auto* maximumMethod = Control<QCheckBox>(page, QStringLiteral("Check1(0)"));
    Click(maximumMethod);
    ASSERT_FALSE(maximumMethod->isChecked());
    auto* stop = Control<QPushButton>(page, QStringLiteral("StopTraining"));
    auto* exit = Control<QPushButton>(page, QStringLiteral("Command2"));

    bool stopShown = false;
    bool runButtonsHidden = false;
    std::int32_t epochsWhenStopped = 0;
    QTimer::singleShot(150, page, [&] {
        stopShown = stop->isVisible();
        runButtonsHidden = Control<QPushButton>(page, QStringLiteral("TestRecall"))->isHidden();
        Click(exit); // held off while the run goes
        Click(maximumMethod);
        epochsWhenStopped = State().EpochCount;
        if (byEscape) {
            QTest::keyClick(page, Qt::Key_Escape);
        } else {
            Click(stop);
        }
    });
    Click(Control<QPushButton>(page, QStringLiteral("StartTraining")));

    EXPECT_TRUE(stopShown);
    EXPECT_TRUE(runButtonsHidden);
    EXPECT_GT(epochsWhenStopped, 0);
    EXPECT_EQ(State().EpochCount, epochsWhenStopped); // it ends after the epoch it was in
    EXPECT_EQ(App().Find<Perceptron>(), page);
    EXPECT_FALSE(maximumMethod->isChecked());
    EXPECT_FALSE(App().RunInProgress());
    EXPECT_TRUE(stop->isHidden());
    EXPECT_TRUE(Control<QPushButton>(page, QStringLiteral("TestRecall"))->isVisible());
    EXPECT_TRUE(Control<QPushButton>(page, QStringLiteral("Continue"))->isVisible());
    EXPECT_TRUE(Control<QProgressBar>(page, QStringLiteral("EpochProgress"))->isHidden());
    auto* hits = Control<QLabel>(page, QStringLiteral("Picture1(4)"));
    EXPECT_EQ(hits->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(hits->text(), QStringLiteral("  Hits: %1.00").arg(State().Hits));
    EXPECT_EQ(Control<QLabel>(page, QStringLiteral("Picture1(1)"))->text(),
              QStringLiteral("Epochs: %1").arg(State().EpochCount));
    EXPECT_TRUE(Messages().shown.empty());
}

INSTANTIATE_TEST_SUITE_P(ByButtonOrKey, RunTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Escape" : "StopButton";
                         });

TEST_F(SetupPagesTest, NegativeRate_GermanLocale_CorrectsTheBoxInItsForm) {
    QLocale::setDefault(QLocale(QLocale::German));
    Perceptron* page = OpenSetupPageOn("and.net");
    auto* rate = Control<QLineEdit>(page, QStringLiteral("LRateBox"));
    EXPECT_EQ(rate->text(), "0,50");
    auto* start = Control<QPushButton>(page, QStringLiteral("StartTraining"));

    rate->setText(QStringLiteral("-1"));
    Click(start);
    ASSERT_EQ(Messages().shown.size(), 1U);
    EXPECT_EQ(Messages().shown[0].title, "Learning Rate");
    EXPECT_EQ(Messages().shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(rate->text(), "0,10");
    EXPECT_TRUE(Control<QPushButton>(page, QStringLiteral("StopTraining"))->isHidden());

    rate->setText(QStringLiteral("0,25"));
    Click(start);
    EXPECT_EQ(State().LearningRate, 0.25);
    EXPECT_EQ(State().HitCriterion, 0.01);
    EXPECT_EQ(Messages().shown.size(), 1U);
}

TEST_F(SetupPagesTest, RefusedEndingMethods_TickBothBoxesAgain) {
    Perceptron* page = OpenSetupPageOn("and.net");
    for (const char* name : {"Check1(0)", "Check1(1)"}) {
        Control<QCheckBox>(page, QString::fromLatin1(name))->setChecked(false);
    }
    Click(Control<QPushButton>(page, QStringLiteral("StartTraining")));
    ASSERT_EQ(Messages().shown.size(), 1U);
    EXPECT_EQ(Messages().shown[0].title, "No stopping method set");
    for (const char* name : {"Check1(0)", "Check1(1)"}) {
        EXPECT_TRUE(Control<QCheckBox>(page, QString::fromLatin1(name))->isChecked()) << name;
    }
    EXPECT_TRUE(Control<QPushButton>(page, QStringLiteral("TestRecall"))->isHidden());
}

// One setting typed wrongly before pressing Start Training or Continue Training.
struct Refusal {
    const char* name;
    const char* box;  // the control changed, or a check box unticked
    const char* text; // its new text; nullptr: untick both ending methods
    const char* title;
    const char* correctedRate; // LRateBox afterwards
};

void PrintTo(const Refusal& r, std::ostream* out) {
    *out << r.name;
}

class RefusedAfterTraining : public SetupPagesTest,
                             public ::testing::WithParamInterface<Refusal> {};

// A sigmoid network on AND trained for 900 epochs, then a refused Start and a refused Continue.
TEST_P(RefusedAfterTraining, StartOrContinue_KeepsTheTrainedNetworkAndTheAnalysis) {
    const Refusal& r = GetParam();
    Perceptron* page = OpenSetupPageOn("and.net");
    Click(Control<QRadioButton>(page, QStringLiteral("OptionDelta(1)")));
    Control<QLineEdit>(page, QStringLiteral("SweepsBox"))->setText(QStringLiteral("900"));
    Click(Control<QCheckBox>(page, QStringLiteral("Check1(1)")));
    Click(Control<QPushButton>(page, QStringLiteral("StartTraining")));
    ASSERT_EQ(State().EpochCount, 900);
    const NetworkState trained = State();
    PresentPattern(State(), 4);
    const double answer = State().OutputUnits[1].Activation;
    QStringList status;
    for (int k = 1; k <= 5; ++k) {
        status << Control<QLabel>(page, QStringLiteral("Picture1(%1)").arg(k))->text();
    }

    for (const char* button : {"StartTraining", "Continue"}) {
        SCOPED_TRACE(button);
        Messages().shown.clear();
        if (r.text != nullptr) {
            Control<QLineEdit>(page, QString::fromLatin1(r.box))
                ->setText(QString::fromUtf8(r.text));
        } else {
            for (const char* name : {"Check1(0)", "Check1(1)"}) {
                Control<QCheckBox>(page, QString::fromLatin1(name))->setChecked(false);
            }
        }
        Click(Control<QPushButton>(page, QString::fromLatin1(button)));

        ASSERT_EQ(Messages().shown.size(), 1U);
        EXPECT_EQ(Messages().shown[0].title, QString::fromUtf8(r.title));
        EXPECT_EQ(State().NewRunFlag, trained.NewRunFlag);
        EXPECT_EQ(State().EpochCount, 900);
        EXPECT_EQ(State().LearningRate, trained.LearningRate);
        EXPECT_EQ(State().HitCriterion, trained.HitCriterion);
        EXPECT_EQ(State().MaxEpochs, trained.MaxEpochs);
        EXPECT_EQ(State().PrintoutInterval, trained.PrintoutInterval);
        EXPECT_EQ(State().StopAtMaxEpochs, trained.StopAtMaxEpochs);
        EXPECT_EQ(State().StopWhenAllHits, trained.StopWhenAllHits);
        EXPECT_EQ(State().Weights(1, 1).Weight, trained.Weights(1, 1).Weight);
        EXPECT_EQ(State().Weights(2, 1).Weight, trained.Weights(2, 1).Weight);
        EXPECT_EQ(State().OutputUnits[1].Threshold, trained.OutputUnits[1].Threshold);
        PresentPattern(State(), 4);
        EXPECT_EQ(State().OutputUnits[1].Activation, answer);
        EXPECT_TRUE(Control<QPushButton>(page, QStringLiteral("TestRecall"))->isVisible());
        EXPECT_TRUE(Control<QPushButton>(page, QStringLiteral("Continue"))->isVisible());
        for (int k = 1; k <= 5; ++k) {
            auto* box = Control<QLabel>(page, QStringLiteral("Picture1(%1)").arg(k));
            EXPECT_EQ(box->text(), status[k - 1]) << k;
            EXPECT_TRUE(box->isVisible()) << k;
        }
        EXPECT_EQ(Control<QLineEdit>(page, QStringLiteral("LRateBox"))->text(),
                  QString::fromLatin1(r.correctedRate));
    }
}

const Refusal kRefusals[] = {
    {"RateNotANumber", "LRateBox", "abc", "Learning Rate", "abc"},
    {"NegativeRate", "LRateBox", "-2", "Learning Rate", "0.10"},
    {"ZeroEpochs", "SweepsBox", "0", "Maximum Epochs", "0.50"},
    {"NoEndingMethod", "Check1(0)", nullptr, "No stopping method set", "0.50"},
    {"HitBoxNotANumber", "MinErrorBox", "x", "Hit Criterion", "0.50"},
    {"PrintoutTooLarge", "PrintSweepsBox", "5e9", "Epochs Between Printouts", "0.50"},
};

INSTANTIATE_TEST_SUITE_P(Settings, RefusedAfterTraining, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

// A box text that is not a usable number, and what the student is told.
struct Typo {
    const char* name;
    bool german;
    const char* box;
    const char* text;
    const char* title;
    const char* message;
};

void PrintTo(const Typo& t, std::ostream* out) {
    *out << t.name;
}

class TypingMistake : public SetupPagesTest, public ::testing::WithParamInterface<Typo> {};

TEST_P(TypingMistake, StartTraining_NamesTheBoxWithAnExampleAndSelectsIt) {
    const Typo& t = GetParam();
    QLocale::setDefault(t.german ? QLocale(QLocale::German) : QLocale::c());
    Perceptron* page = OpenSetupPageOn("and.net");
    auto* box = Control<QLineEdit>(page, QString::fromLatin1(t.box));
    box->setText(QString::fromUtf8(t.text));
    Control<QPushButton>(page, QStringLiteral("StartTraining"))->setFocus();

    Click(Control<QPushButton>(page, QStringLiteral("StartTraining")));

    ASSERT_EQ(Messages().shown.size(), 1U);
    const MessageRequest& shown = Messages().shown[0];
    EXPECT_EQ(shown.icon, MessageIcon::Exclamation);
    EXPECT_EQ(shown.title, QString::fromUtf8(t.title));
    EXPECT_EQ(shown.text, QString::fromUtf8(t.message));
    EXPECT_FALSE(shown.text.contains(QStringLiteral("windows"), Qt::CaseInsensitive));
    EXPECT_EQ(page->focusWidget(), box);
    EXPECT_EQ(box->selectedText(), box->text());
    EXPECT_EQ(box->text(), QString::fromUtf8(t.text));
    EXPECT_EQ(State().EpochCount, 0);
    EXPECT_TRUE(Control<QPushButton>(page, QStringLiteral("TestRecall"))->isHidden());
}

const Typo kTypos[] = {
    {"RateNotANumber", false, "LRateBox", "abc", "Learning Rate",
     "\u201c"
     "abc\u201d in the learning-rate box is not a number.\r"
     "Please type a number in the learning-rate box, for example 0.25."},
    {"RateNotANumberGerman", true, "LRateBox", "abc", "Learning Rate",
     "\u201c"
     "abc\u201d in the learning-rate box is not a number.\r"
     "Please type a number in the learning-rate box, for example 0,25."},
    {"RateEmpty", false, "LRateBox", "", "Learning Rate",
     "The learning-rate box is empty.\r"
     "Please type a number in the learning-rate box, for example 0.25."},
    {"EpochsEmpty", false, "SweepsBox", "", "Maximum Epochs",
     "The maximum-epochs box is empty.\r"
     "Please type a whole number in the maximum-epochs box, for example 1000."},
    {"EpochsTooLarge", false, "SweepsBox", "99999999999", "Maximum Epochs",
     "\u201c"
     "99999999999\u201d in the maximum-epochs box is too large.\r"
     "Please type a whole number in the maximum-epochs box, for example 1000."},
    {"PrintoutTooSmall", false, "PrintSweepsBox", "-3e9", "Epochs Between Printouts",
     "\u201c-3e9\u201d in the printout-interval box is too small.\r"
     "Please type a whole number in the printout-interval box, for example 100."},
    {"HitBoxNotANumberGerman", true, "MinErrorBox", "0.0.1", "Hit Criterion",
     "\u201c"
     "0.0.1\u201d in the hit-criterion box is not a number.\r"
     "Please type a number in the hit-criterion box, for example 0,05."},
};

INSTANTIATE_TEST_SUITE_P(Boxes, TypingMistake, ::testing::ValuesIn(kTypos),
                         [](const ::testing::TestParamInfo<Typo>& info) {
                             return std::string(info.param.name);
                         });

// A run that lasts shows its blocked controls disabled, Stop excepted; a run's first moments
// do not, so short runs do not flash; afterwards every control is as it was.
TEST_F(RunLookTest, LongRun_LooksBlockedExceptStopAndComesBackAsItWas) {
    Perceptron* page = OpenSetupPageOn("xor.net");
    auto* maximumMethod = Control<QCheckBox>(page, QStringLiteral("Check1(0)"));
    Click(maximumMethod); // only all hits: the run cannot end by itself
    auto* seed = Control<QLineEdit>(page, QStringLiteral("SeedBox"));
    ASSERT_FALSE(seed->isEnabled());
    auto* stop = Control<QPushButton>(page, QStringLiteral("StopTraining"));
    const std::vector<QWidget*> inputs = {
        Control<QLineEdit>(page, QStringLiteral("LRateBox")),
        Control<QSlider>(page, QStringLiteral("LRateSlider")),
        Control<QRadioButton>(page, QStringLiteral("OptionDelta(1)")), maximumMethod,
        Control<QPushButton>(page, QStringLiteral("Command2"))};
    std::vector<bool> enabledEarly;
    std::vector<bool> enabledLate;
    bool stopEnabledLate = false;
    QTimer::singleShot(TrainerApp::kBlockedLookDelayMs / 4, page, [&] {
        for (QWidget* input : inputs) {
            enabledEarly.push_back(input->isEnabled());
        }
    });
    QTimer::singleShot(TrainerApp::kBlockedLookDelayMs * 2, page, [&] {
        for (QWidget* input : inputs) {
            enabledLate.push_back(input->isEnabled());
        }
        stopEnabledLate = stop->isEnabled();
        Click(stop);
    });
    Click(Control<QPushButton>(page, QStringLiteral("StartTraining")));

    EXPECT_EQ(enabledEarly, std::vector<bool>(inputs.size(), true));
    EXPECT_EQ(enabledLate, std::vector<bool>(inputs.size(), false));
    EXPECT_TRUE(stopEnabledLate);
    for (QWidget* input : inputs) {
        EXPECT_TRUE(input->isEnabled()) << input->objectName().toStdString();
    }
    EXPECT_FALSE(seed->isEnabled()); // disabled before the run, so still disabled
}

// Repeatable starts: every Start Training draws from a fresh sequence of the seed, as the batch
// trainer does with --seed.
class RepeatableStartsTest : public SetupPagesTest {
protected:
    struct Trained {
        std::vector<double> Values; // weights, then thresholds
        std::int32_t Epochs = 0;
        bool operator==(const Trained&) const = default;
    };
    Trained Network() {
        Trained trained;
        for (std::int32_t i = 1; i <= State().NumInputs; ++i) {
            for (std::int32_t j = 1; j <= State().NumOutputs; ++j) {
                trained.Values.push_back(State().Weights(i, j).Weight);
            }
        }
        for (std::int32_t j = 1; j <= State().NumOutputs; ++j) {
            trained.Values.push_back(State().OutputUnits[static_cast<std::size_t>(j)].Threshold);
        }
        trained.Epochs = State().EpochCount;
        return trained;
    }
    // The batch trainer's --print-weights lines read back.
    static Trained BatchNetwork(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        const volatile std::sig_atomic_t stop = 0;
        EXPECT_EQ(RunBatch(args, out, err, stop), 0) << err.str();
        Trained trained;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "final") {
                words >> word >> trained.Epochs;
            } else if (word == "weight" || word == "threshold") {
                std::string value;
                while (words >> value) {
                }
                trained.Values.push_back(std::strtod(value.c_str(), nullptr));
            }
        }
        return trained;
    }
};

TEST_F(RepeatableStartsTest, SeededStarts_RepeatAndEqualTheBatchTrainersSeed) {
    Perceptron* page = OpenSetupPageOn("majority3.net");
    auto* repeatable = Control<QCheckBox>(page, QStringLiteral("RepeatableStarts"));
    auto* seed = Control<QLineEdit>(page, QStringLiteral("SeedBox"));
    EXPECT_FALSE(repeatable->isChecked()); // off by default: clock seeding as before
    EXPECT_FALSE(seed->isEnabled());
    Click(Control<QRadioButton>(page, QStringLiteral("OptionDelta(1)")));
    Click(Control<QRadioButton>(page, QStringLiteral("OptionRandom")));
    Click(repeatable);
    ASSERT_TRUE(seed->isEnabled());
    seed->setText(QStringLiteral("20261213"));
    auto* start = Control<QPushButton>(page, QStringLiteral("StartTraining"));

    Click(start);
    const Trained first = Network();
    Click(Control<QPushButton>(page, QStringLiteral("Continue"))); // draws on from the seed
    Click(start);
    const Trained again = Network();

    EXPECT_EQ(again, first);
    const Trained batch =
        BatchNetwork({"--rule", std::string(kLearningRules[1].Name), "--order", "random", "--seed",
                      "20261213", "--print-weights", ExamplePath("majority3.net").toStdString()});
    EXPECT_EQ(batch.Values.size(), first.Values.size());
    EXPECT_EQ(batch, first);
    EXPECT_TRUE(Messages().shown.empty());
}

TEST_F(RepeatableStartsTest, SeedThatIsNotAWholeNumber_IsRefusedAndTheNetworkKept) {
    Perceptron* page = OpenSetupPageOn("and.net");
    auto* start = Control<QPushButton>(page, QStringLiteral("StartTraining"));
    Click(start);
    const Trained trained = Network();
    Click(Control<QCheckBox>(page, QStringLiteral("RepeatableStarts")));
    auto* seed = Control<QLineEdit>(page, QStringLiteral("SeedBox"));
    for (const char* text : {"abc", "-1", "1.5", "18446744073709551616", ""}) {
        seed->setText(QString::fromLatin1(text));
        Messages().shown.clear();
        Click(start);
        ASSERT_EQ(Messages().shown.size(), 1u) << text;
        EXPECT_EQ(Messages().shown[0].title, QStringLiteral("Repeatable Starts"));
        EXPECT_EQ(Network(), trained) << text;
        EXPECT_EQ(page->focusWidget(), seed);
    }
}

} // namespace
} // namespace talverwick
