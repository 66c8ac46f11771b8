// The setup page: defaults, settings labels, rule options, sliders, spinners, the
// maximum-epochs check, the start options and the activation steps.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <iterator>

#include "learning_rules.h"
#include "number_forms.h"
#include "perceptron.h"
#include "setup_test_support.h"
#include "twips.h"
#include "weight_start.h"

namespace talverwick {
namespace {

// Every test starts on a setup page already opened for and.net, with no training run yet.
class PerceptronTest : public SetupPagesTest {
protected:
    void SetUp() override {
        page_ = OpenSetupPageOn("and.net");
        ASSERT_NE(page_, nullptr);
    }

    // Reads either a line edit or a label under the same call. Line edits are looked up first
    // because several settings are boxes while the status and range texts are labels.
    QString Text(const char* name) {
        const QString objectName = QString::fromLatin1(name);
        if (auto* box = page_->findChild<QLineEdit*>(objectName)) {
            return box->text();
        }
        return Control<QLabel>(page_, objectName)->text();
    }
    // Shorthand for finding a named control of a given type on the setup page.
    template <class W> W* Get(const char* name) {
        return Control<W>(page_, QString::fromLatin1(name));
    }
    // Makes the setup page active again by opening a page over it and closing that one.
    void ActivateAgain() {
        App().Open(PageId::TestPerceptron);
        App().Close(PageId::TestPerceptron);
        // The setup page must be the active page again; without this check, a later label test
        // could pass on a page that never reactivated.
        ASSERT_EQ(App().ActivePage(), page_);
    }

    // One test replaces this pointer with a freshly opened setup page after closing the first one.
    Perceptron* page_ = nullptr;
};

// A fresh page shows its default settings both in its controls and in the shared network state.
TEST_F(PerceptronTest, FreshPage_ShowsDefaultsAndSettingsLabels) {
    const std::pair<const char*, const char*> texts[] = {
        {"LRateBox", "0.50"},
        {"MinErrorBox", "0.01"},
        {"SweepsBox", "1000"},
        {"PrintSweepsBox", "100"},
        {"FileLabel", "Training: and.net"},
        {"MaxWtLabel", "Maximum Weight = 0.1"},
        {"MinWtLabel", "Minimum Weight = 0"},
        {"WtSignLabel", "Weight Sign = Both"},
        {"MaxBiasLabel", "Maximum Threshold = 0"},
        {"MinBiasLabel", "Minimum Threshold = 0"},
        {"BiasSignLabel", "Threshold Sign = Both"},
    };
    // The control name is streamed on failure so the failing row can be identified.
    for (const auto& [name, text] : texts) {
        EXPECT_EQ(Text(name), QString::fromLatin1(text)) << name;
    }
    for (const char* name : {"OptionDelta(0)", "OptionRandom", "OptionNoFreeze", "OptionDefaultWts",
                             "OptionDefaultBias"}) {
        EXPECT_TRUE(Get<QRadioButton>(name)->isChecked()) << name;
    }
    EXPECT_TRUE(Get<QCheckBox>("Check1(0)")->isChecked());
    EXPECT_TRUE(Get<QCheckBox>("Check1(1)")->isChecked());
    // The sliders count in hundredths: 50 stands for the rate 0.50 and 1 for the minimum error
    // 0.01.
    EXPECT_EQ(Get<QSlider>("LRateSlider")->value(), 50);
    EXPECT_EQ(Get<QSlider>("MinErrorSlider")->value(), 1);
    // The run controls and the epoch and misses boxes stay hidden until a run has taken place.
    for (const char* name : {"Continue", "TestRecall", "StopTraining", "EpochProgress",
                             "Picture1(1)", "Picture1(5)"}) {
        EXPECT_TRUE(Get<QWidget>(name)->isHidden()) << name;
    }
    const NetworkState& state = State();
    EXPECT_EQ(state.LearningRule, "Delta");
    EXPECT_TRUE(state.RandomizeOrder);
    EXPECT_FALSE(state.FreezeThresholds);
    EXPECT_EQ(state.MaxStartWeight, 0.1);
    EXPECT_EQ(state.ThresholdSign, "Both");
    EXPECT_TRUE(state.NetworkMatchesTrainingSet());
}

// Screen readers get plain names. Captions lose their access-key ampersand, and a box and its
// slider share one name.
TEST_F(PerceptronTest, Controls_HaveNamesAPersonUnderstands) {
    const std::pair<const char*, const char*> names[] = {
        {"StartTraining", "Start Training"},
        {"LRateBox", "Choose A Learning Rate"},
        {"LRateSlider", "Choose A Learning Rate"},
        {"SweepsBox", "Choose The Maximum Number Of Epochs"},
        {"OptionDelta(2)", "Gradient Descent Rule (Gaussian Output)"},
        {"Check1(1)", "End When There Are All \"Hits\" And No \"Misses\""},
        {"MaxWtLabel", "Maximum Weight = 0.1"},
        {"RepeatableStarts", "Repeatable Starts"},
        {"SeedBox", "Seed"},
    };
    for (const auto& [name, spoken] : names) {
        // A widget with no accessible interface returns null, so the test stops at the failing
        // control instead of dereferencing it.
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(Get<QWidget>(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->text(QAccessible::Name), QString::fromLatin1(spoken)) << name;
    }
}

// Each rule option writes that rule's default rate into the box in the current locale. The slider,
// moved to 120 beforehand, is left alone.
TEST_F(PerceptronTest, RuleOption_WritesItsRateWithoutMovingTheSlider) {
    struct Case {
        int option;
        const char* rule;
        const char* rate;
        const char* germanRate;
    };
    // Each rule is clicked twice, once per locale. The second click lands on an option that is
    // already checked, and the box must still be rewritten in the new locale.
    const Case cases[] = {{2, "Orvane", "0.10", "0,10"},
                          {1, "Gradient", "0.50", "0,50"},
                          {0, "Delta", "0.50", "0,50"}};
    auto* slider = Get<QSlider>("LRateSlider");
    slider->setValue(120);
    for (const Case& c : cases) {
        for (const bool german : {false, true}) {
            // Only the number format changes between the two passes: "0.10" in the C locale,
            // "0,10" in German.
            QLocale::setDefault(german ? QLocale(QLocale::German) : QLocale::c());
            Click(Control<QRadioButton>(page_, QStringLiteral("OptionDelta(%1)").arg(c.option)));
            EXPECT_EQ(Text("LRateBox"), QString::fromLatin1(german ? c.germanRate : c.rate));
            EXPECT_EQ(State().LearningRule, c.rule);
            EXPECT_EQ(slider->value(), 120);
        }
    }
}

// The option captions, their tab order and the rate each one writes all follow kLearningRules
// entry by entry.
TEST_F(PerceptronTest, RuleOptions_FollowTheRuleTableInCaptionsAndKeyboardOrder) {
    const char* const captions[] = {"&Delta Rule (Binary Output)",
                                    "&Gradient Descent Rule (Sigmoid Output)",
                                    "Gradient Descent Rule (Ga&ussian Output)"};
    // Guards against the table and the caption list growing apart, which would leave a rule
    // untested.
    ASSERT_EQ(std::size(captions), kLearningRules.size());
    auto* group = Get<QGroupBox>("RuleFrame");
    for (std::size_t k = 0; k < kLearningRules.size(); ++k) {
        SCOPED_TRACE(k);
        auto* option = Control<QRadioButton>(page_, QStringLiteral("OptionDelta(%1)").arg(k));
        EXPECT_EQ(option->parentWidget(), group);
        EXPECT_EQ(option->text(), QString::fromUtf8(captions[k]));
        // The last option must hand focus on to the learning rate box, which follows the group.
        QWidget* next =
            k + 1 < kLearningRules.size()
                ? Control<QRadioButton>(page_, QStringLiteral("OptionDelta(%1)").arg(k + 1))
                : Get<QWidget>("LRateBox");
        QWidget* following = option->nextInFocusChain();
        while ((following->focusPolicy() & Qt::TabFocus) == 0) {
            following = following->nextInFocusChain(); // groups and labels take no focus
        }
        EXPECT_EQ(following, next);
        Click(option);
        EXPECT_EQ(State().LearningRule, kLearningRules[k].Name);
        // Clicking an option writes its rule's default rate with two decimals, for example 0.10
        // for the third rule.
        EXPECT_EQ(Text("LRateBox"), TwoDecimalsText(kLearningRules[k].DefaultRate));
    }
}

// A slider move writes the shortest form of its value in hundredths: 200 gives "2", 0 gives "0",
// 37 gives "0.37", and on the minimum error slider 100 gives "1" and 5 gives "0.05".
TEST_F(PerceptronTest, MovingASlider_WritesTheShortestForm) {
    struct Case {
        const char* slider;
        const char* box;
        Qt::Key key; // Qt::Key_unknown: set the position instead
        int position;
        const char* text;
    };
    // End and Home drive each slider to its extremes, so these rows also show that the learning
    // rate slider tops out at 200 and the minimum error slider at 100.
    const Case cases[] = {
        {"LRateSlider", "LRateBox", Qt::Key_End, 200, "2"},
        {"LRateSlider", "LRateBox", Qt::Key_Home, 0, "0"},
        {"LRateSlider", "LRateBox", Qt::Key_unknown, 37, "0.37"},
        {"MinErrorSlider", "MinErrorBox", Qt::Key_End, 100, "1"},
        {"MinErrorSlider", "MinErrorBox", Qt::Key_unknown, 5, "0.05"},
    };
    for (const Case& c : cases) {
        auto* slider = Get<QSlider>(c.slider);
        // Key_unknown marks rows that set the position directly instead of pressing a key.
        if (c.key == Qt::Key_unknown) {
            slider->setValue(c.position);
        } else {
            QTest::keyClick(slider, c.key);
        }
        EXPECT_EQ(slider->value(), c.position) << c.slider;
        EXPECT_EQ(Text(c.box), QString::fromLatin1(c.text)) << c.slider << " " << c.position;
    }
    // Under the German locale the same shortest form uses a comma: position 125 gives "1,25".
    QLocale::setDefault(QLocale(QLocale::German));
    Get<QSlider>("LRateSlider")->setValue(125);
    EXPECT_EQ(Text("LRateBox"), "1,25");
}

// An arrow first turns the box text into the nearest valid whole number between 1 and 50000, then
// steps 100 from it and clamps the result.
TEST_F(PerceptronTest, Spinner_StepsFromTheNearestValidValue) {
    struct Case {
        const char* typed;
        bool up;
        const char* shown;
    };
    // Worked rows: "12.6" rounds to 13, so up gives 113. "60000" is first cut to 50000, so up
    // stays at 50000. "49950" up would be 50050, so it is clamped to 50000. "-7" becomes 1, so up
    // gives 101. "abc" is no number, so the step starts from the last written value.
    const Case cases[] = {
        {"1000", true, "1100"},   {"1000", false, "900"},   {"12.6", true, "113"},
        {"60000", true, "50000"}, {"49950", true, "50000"}, {"0", false, "1"},
        {"-7", true, "101"},      {"abc", true, "201"}, // from the value last written, 101
    };
    auto* box = Get<QLineEdit>("SweepsBox");
    // The spinner's two tool buttons are taken as up first and down second.
    const QList<QToolButton*> arrows = Get<QWidget>("SweepsUpDown")->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    for (const Case& c : cases) {
        box->setText(QString::fromLatin1(c.typed));
        Click(arrows[c.up ? 0 : 1]);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    box->setText(QStringLiteral("95"));
    // Key_Up on the print box raises it from its default of 100 to 110 and leaves the maximum
    // epochs box as typed.
    QTest::keyClick(Get<QLineEdit>("PrintSweepsBox"), Qt::Key_Up); // the other spinner
    EXPECT_EQ(Text("PrintSweepsBox"), "110");
    EXPECT_EQ(box->text(), "95");
}

// Whenever a click leaves the maximum-epochs method ticked, the epoch count is checked. A count
// below one after rounding draws a warning and resets the box to "1".
TEST_F(PerceptronTest, MaximumEpochsCheck_RunsOnEitherCheckBox) {
    struct Case {
        const char* sweeps;
        bool firstTicked;
        int clicked; // Check1 index
        bool message;
    };
    // The click takes effect either way. Only the message and the box reset depend on the count:
    // "0.4" rounds to zero epochs, "abc" counts as no number, and "5" passes.
    const Case cases[] = {
        {"0", false, 0, true},   // ticking the maximum method
        {"0", true, 1, true},    // the other box while the maximum method is ticked
        {"0", true, 0, false},   // unticking the maximum method
        {"abc", false, 0, true}, // not a number
        {"0.4", false, 0, true}, // rounds to no epoch at all
        {"5", false, 0, false},
    };
    for (const Case& c : cases) {
        Messages().shown.clear();
        Get<QCheckBox>("Check1(0)")->setChecked(c.firstTicked);
        Get<QLineEdit>("SweepsBox")->setText(QString::fromLatin1(c.sweeps));
        auto* clicked = Get<QCheckBox>(c.clicked == 0 ? "Check1(0)" : "Check1(1)");
        const bool before = clicked->isChecked();
        Click(clicked);
        EXPECT_NE(clicked->isChecked(), before) << c.sweeps;
        ASSERT_EQ(Messages().shown.size(), c.message ? 1U : 0U) << c.sweeps;
        if (c.message) {
            const MessageRequest& shown = Messages().shown[0];
            EXPECT_EQ(shown.icon, MessageIcon::Exclamation);
            EXPECT_EQ(shown.title, "Maximum Epochs");
            EXPECT_EQ(shown.text, "Maximum number of training epochs must be greater than zero.");
        }
        // After a warning the box holds "1". Otherwise the typed text is left as it was.
        EXPECT_EQ(Text("SweepsBox"), QString::fromLatin1(c.message ? "1" : c.sweeps));
    }
}

// Clicking the default start options puts both ranges back to their defaults: thresholds 0 to 0
// with sign Both, and weights 0 to 0.1 with sign Both.
TEST_F(PerceptronTest, DefaultStartOptions_RestoreTheDefaultRanges) {
    NetworkState& state = State();
    state.MinStartThreshold = 0.2; // as the range pages would store them
    state.MaxStartThreshold = 0.7;
    state.ThresholdSign = "Pos";
    state.MinStartWeight = 0.3;
    state.MaxStartWeight = 0.9;
    state.WeightSign = "Neg";
    Get<QRadioButton>("OptionNoDefaultBias")->setChecked(true);
    Get<QRadioButton>("OptionNoDefaultWts")->setChecked(true);
    ActivateAgain();
    // The labels are read from the state on activation, so before the defaults are clicked they
    // show the range stored above.
    ASSERT_EQ(Text("MaxBiasLabel"), "Maximum Threshold = 0.7");

    Click(Get<QRadioButton>("OptionDefaultBias"));
    Click(Get<QRadioButton>("OptionDefaultWts"));
    EXPECT_EQ(state.MinStartThreshold, 0.0);
    EXPECT_EQ(state.MaxStartThreshold, 0.0);
    EXPECT_EQ(state.ThresholdSign, "Both");
    EXPECT_EQ(state.MinStartWeight, 0.0);
    EXPECT_EQ(state.MaxStartWeight, 0.1);
    EXPECT_EQ(state.WeightSign, "Both");
    // The labels are checked after a further activation, which rereads the restored state.
    ActivateAgain();
    EXPECT_EQ(Text("MaxBiasLabel"), "Maximum Threshold = 0");
    EXPECT_EQ(Text("MinBiasLabel"), "Minimum Threshold = 0");
    EXPECT_EQ(Text("BiasSignLabel"), "Threshold Sign = Both");
    EXPECT_EQ(Text("MaxWtLabel"), "Maximum Weight = 0.1");
}

// Choosing the non-default weight option opens the weight range page on top. Closing it with Use
// These Settings brings the setup page back as active, with the labels showing the new range.
TEST_F(PerceptronTest, RangePageClosing_ActivatesThePageWithTheNewSettings) {
    Click(Get<QRadioButton>("OptionNoDefaultWts"));
    auto* range = App().Find<WeightStart>();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(App().ActivePage(), range);
    Control<QLineEdit>(range, QStringLiteral("MinWtBox"))->setText(QStringLiteral("0.2"));
    Control<QLineEdit>(range, QStringLiteral("MaxWtBox"))->setText(QStringLiteral("0.7"));
    Click(Control<QRadioButton>(range, QStringLiteral("PosWtOption")));
    Click(Control<QPushButton>(range, QStringLiteral("UseButton")));

    EXPECT_EQ(App().Find<WeightStart>(), nullptr);
    EXPECT_EQ(App().ActivePage(), page_);
    EXPECT_EQ(Text("MaxWtLabel"), "Maximum Weight = 0.7");
    EXPECT_EQ(Text("MinWtLabel"), "Minimum Weight = 0.2");
    EXPECT_EQ(Text("WtSignLabel"), "Weight Sign = Pos");
}

// With kept weights and the recompute request set, activation scores the trained network again and
// rebuilds the totals.
TEST_F(PerceptronTest, ActivationWithKeptWeights_ShowsRecomputedTotals) {
    Click(Get<QPushButton>("StartTraining"));
    const std::int32_t epochs = State().EpochCount;
    State().NewRunFlag = 0; // the test page's "Keep Current Weights And Continue Training"
    State().RecomputeOnActivate = 1;
    // Hits is zeroed first, so the 4 read afterwards can only come from the recomputation.
    State().Hits = 0;
    ActivateAgain();
    EXPECT_EQ(State().Hits, 4);
    EXPECT_EQ(Text("Picture1(1)"), QStringLiteral("Epochs: %1").arg(epochs));
    // The change-in-SSE box is emptied, since no training step took place on this activation.
    EXPECT_EQ(Text("Picture1(3)"), "");
    EXPECT_EQ(Text("Picture1(4)"), "  Hits: 4.00");
    EXPECT_EQ(Get<QLabel>("Picture1(4)")->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_FALSE(Get<QLabel>("Picture1(4)")->isHidden());

    // Without recomputation the hits box from the earlier run stays visible with its figures.
    State().NewRunFlag = 1; // "Reset Weights And Train Again": the trained network is still there
    State().RecomputeOnActivate = 0;
    ActivateAgain();
    EXPECT_FALSE(Get<QLabel>("Picture1(4)")->isHidden());
    EXPECT_EQ(Text("Picture1(4)"), "  Hits: 4.00");
}

// Before any run, activation leaves all five status boxes hidden and empty.
TEST_F(PerceptronTest, FreshNetwork_ActivationKeepsTheStatusBoxesHidden) {
    ActivateAgain();
    for (int k = 1; k <= 5; ++k) {
        const QByteArray name = QStringLiteral("Picture1(%1)").arg(k).toLatin1();
        EXPECT_TRUE(Get<QLabel>(name.constData())->isHidden()) << k;
        EXPECT_EQ(Text(name.constData()), "") << k;
    }
}

// The five status box texts, (1) to (5).
QStringList StatusTexts(const QWidget* page) {
    QStringList texts;
    for (int k = 1; k <= 5; ++k) {
        texts << page->findChild<QLabel*>(QStringLiteral("Picture1(%1)").arg(k))->text();
    }
    return texts;
}

// Reactivating the page while the test page is open must not disturb the figures of the finished
// run. A later keep-weights activation rebuilds them with the change-in-SSE box blank.
TEST_F(PerceptronTest, SetupWindowClickedWithTestPageOpen_KeepsTheFinalNumbersShown) {
    Get<QLineEdit>("SweepsBox")->setText(QStringLiteral("60"));
    Get<QLineEdit>("PrintSweepsBox")->setText(QStringLiteral("10"));
    // Unticking the all-hits ending leaves only the epoch limit, so the run stops at exactly 60.
    Click(Get<QCheckBox>("Check1(1)")); // untick all-hits: the run ends at epoch 60
    Click(Get<QPushButton>("StartTraining"));
    const QStringList final = StatusTexts(page_);
    ASSERT_EQ(final[0], "Epochs: 60");
    ASSERT_TRUE(final[2].startsWith("Change in SSE: "));
    // The colour of the change-in-SSE box is saved so that it can be compared after reactivation.
    const QColor change = Get<QLabel>("Picture1(3)")->palette().color(QPalette::Window);

    App().Open(PageId::TestPerceptron); // "Test Recall"
    App().Open(PageId::Perceptron);     // the student clicks the setup window
    ASSERT_EQ(App().ActivePage(), page_);
    EXPECT_EQ(StatusTexts(page_), final);
    EXPECT_EQ(Get<QLabel>("Picture1(3)")->palette().color(QPalette::Window), change);
    EXPECT_FALSE(Get<QLabel>("Picture1(1)")->isHidden());

    // "Keep Current Weights And Continue Training" from the test page
    App().Open(PageId::TestPerceptron);
    State().NewRunFlag = 0;
    State().RecomputeOnActivate = 1;
    // -1 is a value no recomputation leaves, so reading 4 afterwards proves the totals were
    // rebuilt on activation.
    State().Hits = -1;
    App().Close(PageId::TestPerceptron);
    ASSERT_EQ(App().ActivePage(), page_);
    EXPECT_EQ(State().Hits, 4);
    // The epoch text and the second box survive from the run, the change-in-SSE box is emptied,
    // and the hits and misses boxes are rebuilt. All five are visible.
    EXPECT_EQ(StatusTexts(page_),
              (QStringList{"Epochs: 60", final[1], "", "  Hits: 4.00", "Misses: 0.00"}));
    for (int k = 1; k <= 5; ++k) {
        const QByteArray name = QStringLiteral("Picture1(%1)").arg(k).toLatin1();
        EXPECT_FALSE(Get<QLabel>(name.constData())->isHidden()) << k;
    }
}

// The test page's "Keep Current Weights And Continue Training" after the setup page was closed
// opens a new setup page while NewRunFlag is 0.
TEST_F(PerceptronTest, PageReopenedOnKeptNetwork_KeepsAndShowsTheSettingsOfTheLastRun) {
    // These clicks, the weight range and the box texts give the last run settings that differ from
    // every default, so the new page can be seen to keep them.
    Click(Get<QRadioButton>("OptionDelta(1)")); // sigmoid units
    Click(Get<QRadioButton>("OptionNotRandom"));
    Click(Get<QRadioButton>("OptionFreeze"));
    State().MinStartWeight = 0.2; // as the weight range page stores them
    State().MaxStartWeight = 0.7;
    State().WeightSign = kSignPos;
    Get<QLineEdit>("LRateBox")->setText(QStringLiteral("0.75"));
    Get<QLineEdit>("MinErrorBox")->setText(QStringLiteral("0.2"));
    Get<QLineEdit>("SweepsBox")->setText(QStringLiteral("300"));
    Get<QLineEdit>("PrintSweepsBox")->setText(QStringLiteral("30"));
    // Unticking the all-hits ending makes the run stop at the 300-epoch limit.
    Click(Get<QCheckBox>("Check1(1)"));
    Click(Get<QPushButton>("StartTraining"));
    ASSERT_EQ(State().EpochCount, 300);
    // A copy of the trained state is kept so the weights can be compared after the page is
    // replaced.
    const NetworkState trained = State();

    App().Open(PageId::TestPerceptron);
    // The setup page is closed while the test page stays open. The flags below are then set before
    // a new setup page opens.
    App().Close(PageId::Perceptron);
    State().NewRunFlag = 0;
    State().RecomputeOnActivate = 1;
    page_ = App().Open<Perceptron>();
    App().Close(PageId::TestPerceptron);
    ASSERT_NE(page_, nullptr);
    ASSERT_EQ(App().ActivePage(), page_);

    EXPECT_EQ(State().LearningRule, kRuleGradient);
    EXPECT_FALSE(State().RandomizeOrder);
    EXPECT_TRUE(State().FreezeThresholds);
    EXPECT_EQ(State().MinStartWeight, 0.2);
    EXPECT_EQ(State().MaxStartWeight, 0.7);
    EXPECT_EQ(State().WeightSign, kSignPos);
    // One sample weight stands for the whole network: reopening keeps the trained weights instead
    // of drawing new ones.
    EXPECT_EQ(State().Weights(1, 1).Weight, trained.Weights(1, 1).Weight);
    for (const char* name : {"OptionDelta(1)", "OptionNotRandom", "OptionFreeze",
                             "OptionNoDefaultWts", "OptionDefaultBias"}) {
        EXPECT_TRUE(Get<QRadioButton>(name)->isChecked()) << name;
    }
    const std::pair<const char*, const char*> texts[] = {
        {"LRateBox", "0.75"},
        {"MinErrorBox", "0.2"},
        {"SweepsBox", "300"},
        {"PrintSweepsBox", "30"},
        {"MaxWtLabel", "Maximum Weight = 0.7"},
        {"WtSignLabel", "Weight Sign = Pos"},
        {"Picture1(1)", "Epochs: 300"},
    };
    for (const auto& [name, text] : texts) {
        EXPECT_EQ(Text(name), QString::fromLatin1(text)) << name;
    }
    // The slider follows the kept rate in hundredths, so 0.75 puts it at 75.
    EXPECT_EQ(Get<QSlider>("LRateSlider")->value(), 75);
    EXPECT_TRUE(Get<QCheckBox>("Check1(0)")->isChecked());
    EXPECT_FALSE(Get<QCheckBox>("Check1(1)")->isChecked());
    for (const char* name : {"Continue", "TestRecall", "Picture1(4)"}) {
        EXPECT_FALSE(Get<QWidget>(name)->isHidden()) << name;
    }

    // Continue trains a further 300 epochs from the kept network and keeps its learning rate, with
    // no message.
    Click(Get<QPushButton>("Continue"));
    EXPECT_EQ(State().EpochCount, 600);
    EXPECT_EQ(State().LearningRate, 0.75);
    EXPECT_EQ(State().OutputUnits[1].ActivationType, kTypeIntDev);
    EXPECT_TRUE(Messages().shown.empty());
}

// The three ways a window can be too small, on the setup page itself.
TEST_F(PerceptronTest, ShrunkWindow_ShowsTheBarsItNeeds) {
    // Each row removes some twips from the design client size and states which scroll bars, and
    // whether the corner piece between them, should show.
    struct Case {
        int widthCut; // twips less than the design client size
        int heightCut;
        bool horizontal;
        bool vertical;
        bool corner;
    };
    // Cutting 600 twips from one side shows only that side's bar. Cutting from both sides shows
    // both bars and the corner. The full design size shows none.
    const Case cases[] = {{600, 0, true, false, false},
                          {0, 600, false, true, false},
                          {600, 600, true, true, true},
                          {0, 0, false, false, false}};
    // The design client size is in twips, and each case converts it to pixels for the current
    // screen.
    const int width = Perceptron::kFrame.ClientWidth();
    const int height = Perceptron::kFrame.ClientHeight();
    for (const Case& c : cases) {
        page_->resize(TwipsToPixelsX(page_, width - c.widthCut),
                      TwipsToPixelsY(page_, height - c.heightCut));
        EXPECT_EQ(Get<QScrollBar>("HorFormScroll")->isVisible(), c.horizontal) << c.widthCut;
        EXPECT_EQ(Get<QScrollBar>("VerFormScroll")->isVisible(), c.vertical) << c.heightCut;
        EXPECT_EQ(Get<QWidget>("Corner")->isVisible(), c.corner);
    }
}

TEST_F(PerceptronTest, ScrollingBy500Twips_MovesTheControlsBy500Twips) {
    // A window of 8000 by 6000 twips is small enough to need both bars.
    page_->resize(TwipsToPixelsX(page_, 8000), TwipsToPixelsY(page_, 6000));
    auto* start = Get<QPushButton>("StartTraining");
    const QRect design = DesignPlaceInTwips(start).value();
    Get<QScrollBar>("VerFormScroll")->setValue(500);
    Get<QScrollBar>("HorFormScroll")->setValue(500);
    // The scroll bar values are in twips, so a value of 500 shifts the button 500 twips up and
    // left of its design place.
    EXPECT_EQ(start->pos(), QPoint(TwipsToPixelsX(page_, design.left() - 500),
                                   TwipsToPixelsY(page_, design.top() - 500)));
}

TEST_F(PerceptronTest, ShowNetwork_ShownWhileANetworkExistsAndOpensTheView) {
    int opened = 0;
    // The registered factory counts its calls. It builds a view that deletes itself on close, so
    // closing it further down frees it.
    App().RegisterNetworkView([&](TrainerApp&) -> QWidget* {
        ++opened;
        auto* view = new QWidget;
        view->setAttribute(Qt::WA_DeleteOnClose);
        return view;
    });
    auto* show = Get<QPushButton>("ShowNetwork");
    EXPECT_EQ(show->text(), QStringLiteral("Show Networ&k"));
    // The page sized a network for and.net, so the button is visible.
    EXPECT_FALSE(show->isHidden()); // the page sized a network for and.net
    // Below "Test Recall" in the right-hand column, clear of the status boxes.
    const QRect recall = DesignPlaceInTwips(Get<QPushButton>("TestRecall")).value();
    const QRect place = DesignPlaceInTwips(show).value();
    EXPECT_EQ(place.left(), recall.left());
    EXPECT_GT(place.top(), recall.bottom());
    EXPECT_LT(place.bottom(), DesignPlaceInTwips(Get<QWidget>("Picture1(1)")).value().top());
    // Its access key is Alt+K, which no other control of the page uses; a click opens the view.
    const QKeySequence key = QKeySequence::mnemonic(show->text());
    EXPECT_EQ(key, QKeySequence(Qt::ALT | Qt::Key_K));
    for (QAbstractButton* other : page_->findChildren<QAbstractButton*>()) {
        if (other != show) {
            EXPECT_NE(QKeySequence::mnemonic(other->text()), key) << qPrintable(other->text());
        }
    }
    // Group titles carry access keys too, so they are included in the clash check.
    for (QGroupBox* group : page_->findChildren<QGroupBox*>()) {
        EXPECT_NE(QKeySequence::mnemonic(group->title()), key) << qPrintable(group->title());
    }
    // Clicking the button calls the factory once and leaves its view with the app until it is
    // closed.
    show->click();
    EXPECT_EQ(opened, 1);
    ASSERT_NE(App().NetworkView(), nullptr);
    App().NetworkView()->close();

    // A training file the network does not fit: no network, no button.
    TrainingSet other;
    // A set with three inputs, one output and one pattern, with its tables sized to match those
    // counts, so the network built for and.net no longer fits it.
    other.NumInputs = 3;
    other.NumOutputs = 1;
    other.NumPatterns = 1;
    other.InputPatterns = Table2D<double>(1, 3);
    other.DesiredOutputs = Table2D<double>(1, 1);
    other.PatternOrder.assign(2, 0);
    App().State().AdoptTrainingSet(std::move(other));
    // The page learns of the change through this call, which hides the button once no network
    // exists.
    App().NoteNetworkChange();
    EXPECT_TRUE(show->isHidden());
}

} // namespace
} // namespace talverwick
