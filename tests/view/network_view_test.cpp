// The network view: it follows the network in force, repaints at most 20 times a second during
// a run, copes with new shapes and large networks, and every control is reachable by keyboard
// with an accessible name.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sstream>

#include "analysis_test_support.h"
#include "fixed_network.h"
#include "learning.h"
#include "learning_step.h"
#include "learning_step_text.h"
#include "network_view.h"
#include "repaint_throttle.h"
#include "setup_pages.h"
#include "training_file.h"

namespace talverwick::testing {
namespace {

// A network of the given shape with weights that differ from each other.
void FillShape(NetworkState& state, std::int32_t patterns, std::int32_t inputs,
               std::int32_t outputs) {
    state.NumInputs = inputs;
    state.NumOutputs = outputs;
    state.NumPatterns = patterns;
    state.TotalResponses = outputs * patterns;
    state.InputPatterns = Table2D<double>(patterns, inputs);
    state.DesiredOutputs = Table2D<double>(patterns, outputs);
    for (std::int32_t p = 1; p <= patterns; ++p) {
        for (std::int32_t i = 1; i <= inputs; ++i) {
            state.InputPatterns(p, i) = ((p * 7 + i * 3) % 11) / 10.0;
        }
        state.DesiredOutputs(p, 1 + p % outputs) = 1.0;
    }
    state.PatternOrder.assign(static_cast<std::size_t>(patterns) + 1, 0);
    state.AllocateNetwork();
    for (std::int32_t j = 1; j <= outputs; ++j) {
        for (std::int32_t i = 1; i <= inputs; ++i) {
            state.Weights(i, j).Weight = ((i * 5 + j * 3) % 9 - 4) / 8.0;
        }
        state.OutputUnits[static_cast<std::size_t>(j)].Threshold = j / 10.0;
    }
    state.LearningRule = kRuleGradient;
    state.LearningRate = 0.5;
    state.HitCriterion = 0.01;
    state.TrainingFileName = "shape.net";
}

class NetworkViewTest : public AnalysisPageTest {
protected:
    NetworkViewTest() {
        RegisterNetworkView(App());
        FillFixedNetwork(State());
    }

    NetworkView* Open() {
        auto* view = static_cast<NetworkView*>(App().OpenNetworkView());
        Settle();
        return view;
    }
    template <class W> static W* Child(QWidget* view, const char* name) {
        return view->findChild<W*>(QString::fromLatin1(name));
    }
};

struct ThrottleCase {
    const char* name;
    std::vector<std::int64_t> printouts; // moments of printouts, in ms
    std::vector<bool> repaints;          // whether each repaints
};

class Throttle : public ::testing::TestWithParam<ThrottleCase> {};

TEST_P(Throttle, RepaintsAtPrintoutsButNeverWithin50Ms) {
    RepaintThrottle throttle;
    const ThrottleCase& c = GetParam();
    for (std::size_t k = 0; k < c.printouts.size(); ++k) {
        EXPECT_EQ(throttle.Printout(c.printouts[k]), c.repaints[k]) << "printout " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Printouts, Throttle,
                         ::testing::Values(
                             // Printouts every millisecond: one repaint each 50 ms.
                             ThrottleCase{"EveryMillisecond",
                                          {0, 1, 2, 49, 50, 51, 99, 100},
                                          {true, false, false, false, true, false, false, true}},
                             // Printouts rarer than 50 ms: every printout repaints.
                             ThrottleCase{
                                 "RarerThan50Ms", {0, 80, 200, 1000}, {true, true, true, true}},
                             // A skipped printout does not move the 50 ms on.
                             ThrottleCase{"SkippedPrintoutsDoNotCount",
                                          {10, 40, 59, 60, 109, 110},
                                          {true, false, false, true, false, true}}),
                         [](const ::testing::TestParamInfo<ThrottleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ThrottleAfterOtherRepaint, AnotherRepaintCountsAsTheLast) {
    RepaintThrottle throttle;
    throttle.Repainted(100);
    EXPECT_FALSE(throttle.Printout(120));
    EXPECT_TRUE(throttle.Printout(150));
}

// Lets the event loop run for `ms` milliseconds as a run does between epochs, with a printout
// every `printoutEveryMs` (0: none).
void RunFor(TrainerApp& app, int ms, int printoutEveryMs) {
    QElapsedTimer clock;
    clock.start();
    qint64 lastPrintout = -1;
    while (clock.elapsed() < ms) {
        if (printoutEveryMs > 0 &&
            (lastPrintout < 0 || clock.elapsed() - lastPrintout >= printoutEveryMs)) {
            app.NotePrintout();
            lastPrintout = clock.elapsed();
        }
        QApplication::processEvents();
        QThread::msleep(1);
    }
}

TEST_F(NetworkViewTest, PrintoutsDuringARunRepaintAtMost20TimesASecond) {
    NetworkView* view = Open();
    ASSERT_NE(view, nullptr);
    QPushButton stop;
    App().BeginRun(&stop);
    App().NoteNetworkChange(); // the run begins: shown at once
    const int atStart = view->Refreshes();

    // A printout every millisecond for 400 ms: a repaint every 50 ms at most.
    RunFor(App(), 400, 1);
    const int busy = view->Refreshes() - atStart;
    EXPECT_GE(busy, 2); // more on an idle machine; a loaded one may run the loop less often
    EXPECT_LE(busy, 400 / RepaintThrottle::kMinIntervalMs + 1);

    // No printouts: once the last one is shown, nothing more to repaint.
    RunFor(App(), 2 * RepaintThrottle::kMinIntervalMs, 0);
    const int beforeQuiet = view->Refreshes();
    RunFor(App(), 150, 0);
    EXPECT_EQ(view->Refreshes(), beforeQuiet);

    // Printouts rarer than 50 ms: every one repaints.
    const int beforeRare = view->Refreshes();
    RunFor(App(), 450, 110);
    EXPECT_GE(view->Refreshes() - beforeRare, 2);
    EXPECT_LE(view->Refreshes() - beforeRare, 5); // 450 ms / 110 ms, plus the catch-up

    // The run ends: shown at once, and printouts are no longer looked at.
    App().EndRun();
    const int beforeEnd = view->Refreshes();
    App().NoteNetworkChange();
    EXPECT_EQ(view->Refreshes(), beforeEnd + 1);
    RunFor(App(), 150, 10);
    EXPECT_EQ(view->Refreshes(), beforeEnd + 1);
}

TEST_F(NetworkViewTest, EscInTheViewStopsTheRun) {
    NetworkView* view = Open();
    ASSERT_NE(view, nullptr);
    QPushButton stop;
    int stops = 0;
    QObject::connect(&stop, &QPushButton::clicked, [&] { ++stops; });
    App().BeginRun(&stop);
    QTest::keyClick(Child<QWidget>(view, "XInput"), Qt::Key_Escape);
    EXPECT_EQ(stops, 1);
    // Other input to the view waits for the end of the run.
    auto* log = Child<QCheckBox>(view, "LogScale");
    log->setFocus();
    QTest::keyClick(log, Qt::Key_Space);
    EXPECT_FALSE(log->isChecked());
    App().EndRun();
    QTest::keyClick(log, Qt::Key_Space);
    EXPECT_TRUE(log->isChecked());
}

TEST_F(NetworkViewTest, OpensOnlyWhenANetworkExistsAndIsTitled) {
    NetworkView* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Network View -- Talverwick Lite"));
    EXPECT_EQ(App().NetworkView(), view);
    EXPECT_EQ(App().OpenNetworkView(), view); // a second open raises the same window
    view->close();
    Settle();
    State().AdoptTrainingSet(TrainingSet{}); // a training set the network does not fit
    EXPECT_EQ(App().OpenNetworkView(), nullptr);
}

TEST_F(NetworkViewTest, FollowsANewShapeAndClosesWhenNoNetworkIsLeft) {
    QPointer<NetworkView> view = Open();
    ASSERT_FALSE(view.isNull());
    Child<QComboBox>(view, "UnitChoice")->setCurrentIndex(1);
    EXPECT_EQ(view->Choices().Unit, 2);
    EXPECT_EQ(Child<QComboBox>(view, "XInput")->count(), 2);

    FillShape(State(), 6, 5, 3);
    App().NoteNetworkChange();
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(Child<QComboBox>(view, "XInput")->count(), 5);
    EXPECT_EQ(Child<QComboBox>(view, "YInput")->count(), 5);
    EXPECT_EQ(Child<QComboBox>(view, "UnitChoice")->count(), 3);
    EXPECT_EQ(Child<QSpinBox>(view, "AnchorPattern")->maximum(), 6);
    EXPECT_EQ(view->Choices().Unit, 2); // still in range: kept
    Child<QComboBox>(view, "XInput")->setCurrentIndex(4);
    Child<QComboBox>(view, "YInput")->setCurrentIndex(3);
    EXPECT_EQ(view->Choices(), (PictureChoices{5, 4, 2, 1}));

    // One input and one output: the y axis is the response, the choices back to the start.
    FillShape(State(), 4, 1, 1);
    App().NoteNetworkChange();
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view->Choices(), (PictureChoices{1, 0, 1, 1}));
    EXPECT_EQ(Child<QComboBox>(view, "YInput")->itemText(0), QStringLiteral("Response"));

    // A new training file of another shape, no network sized for it yet: the view closes.
    NetworkState& state = State();
    TrainingSet other;
    other.NumInputs = 3;
    other.NumOutputs = 1;
    other.NumPatterns = 2;
    other.InputPatterns = Table2D<double>(2, 3);
    other.DesiredOutputs = Table2D<double>(2, 1);
    other.PatternOrder.assign(3, 0);
    state.AdoptTrainingSet(std::move(other));
    App().NoteNetworkChange();
    Settle();
    EXPECT_TRUE(view.isNull());
}

TEST_F(NetworkViewTest, ClosesWhenTheProgramEnds) {
    QPointer<NetworkView> view = Open();
    ASSERT_FALSE(view.isNull());
    App().ExitProgram();
    Settle();
    EXPECT_TRUE(view.isNull());
}

TEST_F(NetworkViewTest, LargeNetworkOpensScrollsAndShowsReceptiveFields) {
    FillShape(State(), 40, 1024, 32);
    NetworkView* view = Open();
    ASSERT_NE(view, nullptr);
    auto* scroll = Child<QScrollArea>(view, "WeightsScroll");
    QWidget* weights = Child<QWidget>(view, "Weights");
    // 1025 columns at the smallest cell do not fit the pane: it scrolls.
    EXPECT_GT(weights->width(), scroll->viewport()->width());
    auto* fields = Child<QCheckBox>(view, "FieldView");
    ASSERT_TRUE(fields->isEnabled()); // 1024 = 32 * 32
    fields->setChecked(true);
    const QImage shot = weights->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // Thirty-two 32 x 32 pictures: grey levels other than white appear.
    bool grey = false;
    for (int y = 0; y < shot.height() && !grey; ++y) {
        for (int x = 0; x < shot.width() && !grey; ++x) {
            const QRgb c = shot.pixel(x, y);
            grey = qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 40 && qRed(c) < 215;
        }
    }
    EXPECT_TRUE(grey);
    // The description lists the first weights exactly and says how many more there are.
    EXPECT_TRUE(weights->accessibleDescription().startsWith(
        QStringLiteral("unit 1, input 1: ") + ExactText(State().Weights(1, 1).Weight)));
    EXPECT_TRUE(weights->accessibleDescription().contains(QStringLiteral("and 30752 more")));

    // A shape that is not a square of 16 or more has no pictures.
    FillShape(State(), 5, 15, 2);
    App().NoteNetworkChange();
    EXPECT_FALSE(fields->isEnabled());
    EXPECT_FALSE(fields->isChecked());
}

TEST_F(NetworkViewTest, StepPaneWritesOutTheEnginesStepForTheChosenPattern) {
    FillShape(State(), 6, 12, 2);
    NetworkView* view = Open();
    ASSERT_NE(view, nullptr);
    Child<QComboBox>(view, "UnitChoice")->setCurrentIndex(1);
    Child<QSpinBox>(view, "StepPattern")->setValue(4);
    const LearningStep step = ExplainLearningStep(State(), 4, 2);
    EXPECT_EQ(view->StepText(), LearningStepText(step, State().HitCriterion));
    // Eight terms, then the ellipsis, then the threshold.
    const QStringList lines = view->StepText().split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[2].count(QStringLiteral(" + ")), 9);
    EXPECT_TRUE(lines[2].contains(QStringLiteral("x8 · w8,2 + … + θ2")));
    EXPECT_TRUE(view->StepText().contains(QStringLiteral("change of w12,2 = c · x12 = ") +
                                          ExactText(step.Change[11])));
}

TEST_F(NetworkViewTest, ClickingAPatternChoosesItForTheStep) {
    NetworkView* view = Open();
    ASSERT_NE(view, nullptr);
    view->resize(1000, 800);
    Settle();
    QWidget* pane = Child<QWidget>(view, "PatternSpace");
    const QPointF at =
        PatternPoint(State(), view->Choices(), PatternPlotArea(QRectF(pane->rect())), 3);
    QTest::mouseClick(pane, Qt::LeftButton, {}, at.toPoint());
    EXPECT_EQ(view->StepPattern(), 3);
    EXPECT_TRUE(view->StepText().startsWith(QStringLiteral("Pattern 3, output unit 1")));
}

TEST_F(NetworkViewTest, EveryControlHasAnAccessibleNameAndTabReachesIt) {
    FillShape(State(), 6, 16, 3); // every chooser and switch enabled
    NetworkView* view = Open();
    ASSERT_NE(view, nullptr);
    QList<QWidget*> focusable;
    for (QWidget* w : view->findChildren<QWidget*>()) {
        if (w->isVisibleTo(view) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            !w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_"))) {
            focusable << w;
            EXPECT_FALSE(w->accessibleName().isEmpty()) << qPrintable(w->objectName());
        }
    }
    const QStringList expected = {QStringLiteral("XInput"),        QStringLiteral("YInput"),
                                  QStringLiteral("UnitChoice"),    QStringLiteral("AnchorPattern"),
                                  QStringLiteral("FieldView"),     QStringLiteral("WeightsScroll"),
                                  QStringLiteral("LogScale"),      QStringLiteral("StepPattern"),
                                  QStringLiteral("StepExplained"), QStringLiteral("SavePicture"),
                                  QStringLiteral("CloseView")};
    // Tab walks the controls in this order, starting from the first.
    view->activateWindow();
    Child<QWidget>(view, "XInput")->setFocus(Qt::TabFocusReason);
    QStringList walked;
    for (qsizetype k = 0; k < expected.size(); ++k) {
        QWidget* focus = QApplication::focusWidget();
        // A spin box's own line edit stands for the spin box.
        while (focus != nullptr && focus->objectName().isEmpty()) {
            focus = focus->parentWidget();
        }
        walked << (focus ? focus->objectName() : QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(walked, expected);
    for (const QString& name : expected) {
        EXPECT_TRUE(std::any_of(focusable.begin(), focusable.end(), [&](QWidget* w) {
            return w->objectName() == name;
        })) << qPrintable(name);
    }
}

TEST_F(NetworkViewTest, TestPagesFourthEntryOpensTheView) {
    App().Open(PageId::TestPerceptron);
    auto* list = ControlOf<QListWidget>(PageId::TestPerceptron, QStringLiteral("TestList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 6);
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("Show The Network And Its Decision Regions"));
    // Every entry shows without scrolling.
    EXPECT_LE(list->visualItemRect(list->item(5)).bottom(), list->viewport()->height());
    list->setCurrentRow(3, QItemSelectionModel::ClearAndSelect);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    Settle();
    EXPECT_NE(App().NetworkView(), nullptr);
}

// The trained weights as the batch trainer prints them ("weight i j w", "threshold j t", 17
// significant digits, which give every double back exactly) put into `state`.
void TakePrintedWeights(NetworkState& state, const QString& printed) {
    for (const QString& line : printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words[0] == QStringLiteral("weight")) {
            state.Weights(words[1].toInt(), words[2].toInt()).Weight = words[3].toDouble();
        } else if (words[0] == QStringLiteral("threshold")) {
            state.OutputUnits[static_cast<std::size_t>(words[1].toInt())].Threshold =
                words[2].toDouble();
        }
    }
}

TEST_F(NetworkViewTest, BatchPictureIsThePagesPictureByteForByte) {
    QTemporaryDir dir;
    const QString batchPng = dir.filePath(QStringLiteral("batch.png"));
    const QString pagePng = dir.filePath(QStringLiteral("page.png"));
    const QString net = QStringLiteral(TALVERWICK_EXAMPLES "/majority3.net");
    // The built program, with no display and no platform chosen: it picks offscreen itself.
    QProcess batch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    batch.setProcessEnvironment(environment);
    batch.start(QStringLiteral(TALVERWICK_BATCH_PROGRAM),
                {net, QStringLiteral("--rule"), QStringLiteral("Gradient"),
                 QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--epochs"),
                 QStringLiteral("50"), QStringLiteral("--printout"), QStringLiteral("0"),
                 QStringLiteral("--print-weights"), QStringLiteral("--picture"), batchPng,
                 QStringLiteral("--picture-inputs"), QStringLiteral("3,1")});
    ASSERT_TRUE(batch.waitForFinished(30000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();

    // The same network in the view, the same choices, saved with "Save Picture...".
    NetworkState& state = State();
    ASSERT_FALSE(ReadTrainingFile(state, net.toStdString()).has_value());
    state.AllocateNetwork();
    TakePrintedWeights(state, QString::fromUtf8(batch.readAllStandardOutput()));
    state.LearningRule = kRuleGradient;
    state.HitCriterion = 0.01;
    SetOutputTypes(state, kTypeIntDev, "Out");
    NetworkView* view = Open();
    ASSERT_NE(view, nullptr);
    Child<QComboBox>(view, "XInput")->setCurrentIndex(2);
    Child<QComboBox>(view, "YInput")->setCurrentIndex(0);
    ASSERT_EQ(view->Choices(), (PictureChoices{3, 1, 1, 1}));
    view->SetPicturePathChooser([&](QWidget*, const QString&) { return pagePng; });
    Child<QPushButton>(view, "SavePicture")->click();
    EXPECT_TRUE(messages_->shown.empty());

    QFile a(batchPng);
    QFile b(pagePng);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray batchBytes = a.readAll();
    EXPECT_GT(batchBytes.size(), 1000);
    EXPECT_EQ(batchBytes, b.readAll());
    EXPECT_FALSE(QImage(batchPng).isNull());
}

TEST_F(NetworkViewTest, SavePictureWritesSvgAndRefusesOtherNamesKeepingTheOldFile) {
    QTemporaryDir dir;
    NetworkView* view = Open();
    ASSERT_NE(view, nullptr);
    QString path = dir.filePath(QStringLiteral("net.svg"));
    view->SetPicturePathChooser([&](QWidget*, const QString&) { return path; });
    auto* save = Child<QPushButton>(view, "SavePicture");
    save->click();
    QFile svg(path);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    EXPECT_TRUE(messages_->shown.empty());

    path = dir.filePath(QStringLiteral("net.bmp"));
    save->click();
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_EQ(messages_->shown[0].text,
              QStringLiteral("The picture's file name must end in .png or .svg."));
    EXPECT_FALSE(QFile::exists(path));

    // A folder that cannot be written: a message, and nothing is left behind.
    path = dir.filePath(QStringLiteral("missing/net.png"));
    save->click();
    ASSERT_EQ(messages_->shown.size(), 2u);
    EXPECT_TRUE(messages_->shown[1].text.startsWith(QStringLiteral("The picture could not")));
}

TEST_F(NetworkViewTest, FollowsARunOnTheRealSetupPageToItsLastWeights) {
    RegisterSetupPages(App()); // the real setup page in place of the stand-in
    NetworkState& state = State();
    ASSERT_FALSE(ReadTrainingFile(state, TALVERWICK_EXAMPLES "/and.net").has_value());
    state.NewRunFlag = 1;
    QWidget* page = App().Open(PageId::Perceptron);
    ASSERT_NE(page, nullptr);
    page->findChild<QLineEdit*>(QStringLiteral("SweepsBox"))->setText(QStringLiteral("200000"));
    page->findChild<QLineEdit*>(QStringLiteral("PrintSweepsBox"))->setText(QStringLiteral("1"));
    page->findChild<QCheckBox*>(QStringLiteral("Check1(1)"))->setChecked(false);
    NetworkView* view = Open();
    ASSERT_NE(view, nullptr);
    Child<QSpinBox>(view, "StepPattern")->setValue(4);
    const int before = view->Refreshes();
    page->findChild<QPushButton*>(QStringLiteral("StartTraining"))->click();
    Settle();
    ASSERT_EQ(App().NetworkView(), view);
    EXPECT_EQ(state.EpochCount, 200000);
    // The run's start and end, and the printouts in between at most 20 times a second.
    EXPECT_GE(view->Refreshes() - before, 2);
    // What the view shows is the network as the run left it.
    EXPECT_EQ(view->StepText(),
              LearningStepText(ExplainLearningStep(state, 4, 1), state.HitCriterion));
    EXPECT_EQ(view->StepText().contains(QStringLiteral("Delta rule")), true);
}

} // namespace
} // namespace talverwick::testing
