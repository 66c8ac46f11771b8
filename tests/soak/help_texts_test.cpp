// Help where the student looks: every control of every page has a tooltip and a "What's This?"
// text, F1 opens the guide and Shift+F1 asks what a control is.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QWhatsThis>

#include "soak_support.h"

namespace talverwick::testing {
namespace {

class HelpTextsTest : public WholeTrainerTest {
protected:
    HelpTextsTest() : WholeTrainerTest({"and.net"}) {}

    // Opens every page, on a trained network.
    std::vector<TrainerPage*> OpenEveryPage() {
        std::vector<TrainerPage*> pages;
        App().Open(PageId::LoadFile);
        EXPECT_NO_FATAL_FAILURE(LoadThroughLoadPage("and.net"));
        Click(Find<QPushButton>(PageId::Perceptron, "StartTraining"));
        pages.push_back(App().Open(PageId::LoadFile));
        for (PageId id :
             {PageId::Perceptron, PageId::WeightStart, PageId::BiasStart, PageId::TestPerceptron,
              PageId::ProbeNetwork, PageId::SaveResults, PageId::PlotSSEdata, PageId::Generalize}) {
            pages.push_back(App().Open(id));
        }
        return pages;
    }
};

bool TakesInput(const QWidget* widget) {
    return widget->focusPolicy() != Qt::NoFocus ||
           qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(widget) != nullptr;
}

// A control the student can use: it takes focus or is clicked and is not an inner part of
// another control (Qt's own parts are named "qt_...", a list's scroll bars lie inside it).
bool IsControl(const QWidget* widget, const QWidget* page) {
    if (!TakesInput(widget) || widget->objectName().startsWith(QStringLiteral("qt_"))) {
        return false;
    }
    for (const QWidget* above = widget->parentWidget(); above != page;
         above = above->parentWidget()) {
        if (TakesInput(above) || above->objectName().startsWith(QStringLiteral("qt_"))) {
            return false;
        }
    }
    return true;
}

TEST_F(HelpTextsTest, EveryControlOfEveryPage_HasATooltipAndAWhatsThisText) {
    int controls = 0;
    for (TrainerPage* page : OpenEveryPage()) {
        ASSERT_NE(page, nullptr);
        for (const QWidget* widget : page->findChildren<QWidget*>()) {
            if (!IsControl(widget, page)) {
                continue;
            }
            ++controls;
            const std::string where = page->metaObject()->className() + std::string(" ") +
                                      widget->metaObject()->className() + " " +
                                      widget->objectName().toStdString();
            EXPECT_FALSE(widget->toolTip().isEmpty()) << where;
            EXPECT_FALSE(widget->whatsThis().isEmpty()) << where;
        }
    }
    EXPECT_GT(controls, 60);
}

TEST_F(HelpTextsTest, F1_OpensTheGuideAndShiftF1_AsksWhatAControlIs) {
    App().Open(PageId::LoadFile);
    ASSERT_NO_FATAL_FAILURE(LoadThroughLoadPage("and.net"));
    TrainerPage* page = App().Find(PageId::Perceptron);
    page->activateWindow();
    QApplication::setActiveWindow(page);

    QTest::keyClick(page, Qt::Key_F1);
    auto* guide = qobject_cast<QTextBrowser*>(App().Guide());
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    const QString text = guide->toPlainText();
    for (const char* heading : {"The training file", "The three learning rules", "Hits, misses",
                                "How a run ends", "Repeatable runs", "first exercise"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(heading))) << heading;
    }

    QApplication::setActiveWindow(page);
    QTest::keyClick(page, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();
}

} // namespace
} // namespace talverwick::testing
