// The hub after training: each list entry's flags and pages, the empty double click, Exit
// Program and the close box.
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "analysis_test_support.h"
#include "fixed_network.h"

namespace talverwick::testing {
namespace {

// A test that ends with NewRunFlag still at 5 shows that nothing in the flow wrote it.
constexpr std::int32_t kUntouched = 5; // a NewRunFlag no step writes

class TestPerceptronTest : public AnalysisPageTest {
protected:
    TestPerceptronTest() {
        FillFixedNetwork(State());
        State().NewRunFlag = kUntouched;
        App().Open(PageId::Perceptron);
        // The flag is set between the two Opens, so any 0 seen later comes from the hub opening.
        // Reopening_ClearsRecomputeOnActivate checks the same rule directly.
        State().RecomputeOnActivate = 1; // the hub clears it when it opens
        App().Open(PageId::TestPerceptron);
    }

    QListWidget* List(const char* name) {
        return ControlOf<QListWidget>(PageId::TestPerceptron, QString::fromLatin1(name));
    }

    // Gives the list the keyboard focus in the active hub window, as Tab would.
    QListWidget* FocusList(const char* name) {
        QWidget* page = App().Find(PageId::TestPerceptron);
        EXPECT_NE(page, nullptr);
        // Activating the window and waiting for it is needed because setFocus only gives real
        // keyboard focus in the active window, and the key tests depend on hasFocus.
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page));
        QListWidget* list = List(name);
        list->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(list->hasFocus());
        return list;
    }

    // Selects the entry and double-clicks it.
    void DoubleClick(const char* listName, int row) {
        QListWidget* list = List(listName);
        ASSERT_NE(list, nullptr);
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // A single click first selects the row, so the double click acts on an entry that is
        // already selected.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        Settle();
    }
};

// Each case names a list and the row to double-click, the NewRunFlag and RecomputeOnActivate
// expected afterwards, the pages that must be open and closed, and the expected sweep count in
// log_.
struct EntryCase {
    const char* name;
    const char* list;
    int row;
    std::int32_t newRunFlag;
    std::int32_t recompute;
    std::vector<PageId> open;
    std::vector<PageId> closed;
    int sweeps;
};

// gtest uses this PrintTo to show the case by name in failure output.
void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.name;
}

class HubEntryTest : public TestPerceptronTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(HubEntryTest, DoubleClick_SetsFlagsAndOpensAndClosesPages) {
    const EntryCase& c = GetParam();
    // Perceptron's activation count is taken before the click so the check below can see a new
    // activation.
    const int setupActivations = log_.activations[PageId::Perceptron];
    DoubleClick(c.list, c.row);
    EXPECT_EQ(State().NewRunFlag, c.newRunFlag);
    EXPECT_EQ(State().RecomputeOnActivate, c.recompute);
    for (PageId id : c.open) {
        EXPECT_TRUE(IsOpen(id)) << static_cast<int>(id);
    }
    for (PageId id : c.closed) {
        EXPECT_FALSE(IsOpen(id)) << static_cast<int>(id);
    }
    EXPECT_EQ(log_.sweeps, c.sweeps);
    if (c.sweeps > 0 || c.newRunFlag == 1) { // the setup page was brought back active
        EXPECT_EQ(App().ActivePage(), App().Find(PageId::Perceptron));
        EXPECT_GT(log_.activations[PageId::Perceptron], setupActivations);
    }
    EXPECT_TRUE(messages_->shown.empty());
}

using P = PageId;
// The three TestList rows open a page beside the hub and leave the flags alone. ResetWeights sets
// NewRunFlag to 1; KeepWeights sets 0 with recompute 1 and one sweep; both close the hub.
// NewProblem opens LoadFile and closes both pages. TestNewProblem opens Generalize, keeps both
// pages open, and sets NewRunFlag to 0.
INSTANTIATE_TEST_SUITE_P(
    Entries, HubEntryTest,
    ::testing::Values(
        EntryCase{
            "Probe", "TestList", 0, kUntouched, 0, {P::ProbeNetwork, P::TestPerceptron}, {}, 0},
        EntryCase{"Save", "TestList", 1, kUntouched, 0, {P::SaveResults, P::TestPerceptron}, {}, 0},
        EntryCase{"Plot", "TestList", 2, kUntouched, 0, {P::PlotSSEdata, P::TestPerceptron}, {}, 0},
        EntryCase{"ResetWeights", "ContinueList", 0, 1, 0, {P::Perceptron}, {P::TestPerceptron}, 0},
        EntryCase{"KeepWeights", "ContinueList", 1, 0, 1, {P::Perceptron}, {P::TestPerceptron}, 1},
        EntryCase{"NewProblem",
                  "ContinueList",
                  2,
                  kUntouched,
                  0,
                  {P::LoadFile},
                  {P::Perceptron, P::TestPerceptron},
                  0},
        EntryCase{"TestNewProblem",
                  "ContinueList",
                  3,
                  0,
                  0,
                  {P::Generalize, P::TestPerceptron, P::Perceptron},
                  {},
                  0}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST_F(TestPerceptronTest, EnterOnSelectedEntry_ActsLikeDoubleClick) {
    QListWidget* list = List("TestList");
    // This test does not activate the window as FocusList does. It makes row 2 current and sends
    // Return to the list directly.
    list->setFocus();
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(IsOpen(PageId::PlotSSEdata));
}

// A key on a list that was only given the focus: its first entry is current, none selected.
struct KeyCase {
    const char* name;
    const char* list;
    Qt::Key key;
    PageId opened; // a page the first entry opens
    bool hubStaysOpen;
    std::int32_t newRunFlag;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

class ChoosingKeyTest : public TestPerceptronTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ChoosingKeyTest, KeyOnCurrentFirstEntry_ActsOnIt) {
    QListWidget* list = FocusList(GetParam().list);
    // With row 0 current but nothing selected, the key has to act on the current entry, because
    // there is no selection to fall back on.
    ASSERT_EQ(list->currentRow(), 0);
    ASSERT_TRUE(list->selectedItems().isEmpty());
    QTest::keyClick(list, GetParam().key);
    Settle();
    // gtest builds the streamed message only when the expectation fails, so shown[0] is read only
    // when shown is non-empty.
    EXPECT_TRUE(messages_->shown.empty()) << messages_->shown[0].text.toStdString();
    EXPECT_TRUE(IsOpen(GetParam().opened));
    EXPECT_EQ(IsOpen(PageId::TestPerceptron), GetParam().hubStaysOpen);
    EXPECT_EQ(State().NewRunFlag, GetParam().newRunFlag);
}

// On TestList, Return, Enter and Space all open ProbeNetwork and keep the hub. On ContinueList the
// first entry opens Perceptron, closes the hub and sets NewRunFlag to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ChoosingKeyTest,
    ::testing::Values(
        KeyCase{"ReturnOnTestList", "TestList", Qt::Key_Return, P::ProbeNetwork, true, kUntouched},
        KeyCase{"EnterOnTestList", "TestList", Qt::Key_Enter, P::ProbeNetwork, true, kUntouched},
        KeyCase{"SpaceOnTestList", "TestList", Qt::Key_Space, P::ProbeNetwork, true, kUntouched},
        KeyCase{"ReturnOnContinueList", "ContinueList", Qt::Key_Return, P::Perceptron, false, 1},
        KeyCase{"SpaceOnContinueList", "ContinueList", Qt::Key_Space, P::Perceptron, false, 1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(TestPerceptronTest, ArrowThenSpace_ActsOnTheEntryMovedTo) {
    QListWidget* list = FocusList("TestList");
    // Two Down presses move from row 0 to row 2, the plot entry. ProbeNetwork staying closed
    // proves that Space acted on row 2 and not on row 0.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    Settle();
    EXPECT_TRUE(IsOpen(PageId::PlotSSEdata));
    EXPECT_FALSE(IsOpen(PageId::ProbeNetwork));
}

// The share of the pixels on the inner edge of `rect` in `image` that have exactly `colour`.
double EdgeShare(const QImage& image, const QRect& rect, const QColor& colour) {
    // The top and bottom rows include the corners, and the side loop skips them so no pixel is
    // counted twice. For example, a 10×4 rectangle gives 10 + 10 + 2 + 2 = 24 pixels. Only rgb()
    // is compared, so alpha is ignored. An empty rectangle returns 0.0.
    int matching = 0;
    int total = 0;
    const auto count = [&](int x, int y) {
        ++total;
        matching += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        count(x, rect.top());
        count(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        count(rect.left(), y);
        count(rect.right(), y);
    }
    return total == 0 ? 0.0 : double(matching) / total;
}

TEST_F(TestPerceptronTest, FocusedList_FramesItsCurrentEntryInHighlightColour) {
    QListWidget* list = FocusList("TestList");
    ASSERT_EQ(list->currentRow(), 0);
    // The grabbed image is in device pixels, so item rectangles are scaled by devicePixelRatio. At
    // ratio 2, an entry 100×20 at (0, 20) becomes 200×40 at (0, 40).
    const QImage image = list->viewport()->grab().toImage();
    const auto pixels = [&](int row) {
        const QRectF entry = list->visualItemRect(list->item(row));
        const qreal scale = image.devicePixelRatio();
        return QRectF(entry.topLeft() * scale, entry.size() * scale).toRect();
    };
    const QColor highlight = list->palette().color(QPalette::Highlight);
    // The 0.95 and 0.05 thresholds allow a few stray pixels either way instead of requiring an
    // exact one-colour frame.
    EXPECT_GE(EdgeShare(image, pixels(0), highlight), 0.95);
    EXPECT_LT(EdgeShare(image, pixels(1), highlight), 0.05); // not current: no frame
}

TEST_F(TestPerceptronTest, DoubleClickOnEmptyPartWithNothingSelected_ShowsMessageOnly) {
    for (const char* name : {"TestList", "ContinueList"}) {
        SCOPED_TRACE(name);
        QListWidget* list = List(name);
        ASSERT_TRUE(list->selectedItems().isEmpty());
        // The point is 4 pixels in from the left and 3 up from the viewport bottom. The assert
        // below confirms that no item lies there, so the double click lands on empty space.
        const QPoint empty(4, list->viewport()->height() - 3);
        ASSERT_EQ(list->itemAt(empty), nullptr);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, empty);
    }
    Settle();
    // Each list shows its own message, one per double click.
    ASSERT_EQ(messages_->shown.size(), 2u);
    for (const MessageRequest& request : messages_->shown) {
        EXPECT_EQ(request.text, QStringLiteral("No method for continuing has been selected!"));
        EXPECT_EQ(request.buttons, MessageButtons::Ok);
        EXPECT_EQ(request.title, QStringLiteral("Talverwick Lite"));
    }
    EXPECT_EQ(State().NewRunFlag, kUntouched);
    // Only the setup page and the hub are open, so the empty double click opened nothing.
    EXPECT_EQ(App().OpenPages().size(), 2u);
}

TEST_F(TestPerceptronTest, KeepWeightsWithSetupPageClosed_OpensItKeepingTheNetwork) {
    // The setup page is closed first. KeepWeights must still bring it back, run one sweep, and
    // keep the fixed network, as the TotalSse of 2.0 shows.
    App().Close(PageId::Perceptron);
    Settle();
    DoubleClick("ContinueList", 1);
    EXPECT_TRUE(IsOpen(PageId::Perceptron));
    EXPECT_FALSE(IsOpen(PageId::TestPerceptron));
    EXPECT_EQ(State().NewRunFlag, 0);
    EXPECT_EQ(log_.sweeps, 1);
    EXPECT_EQ(State().TotalSse, 2.0);
}

TEST_F(TestPerceptronTest, ExitProgram_ClosesSetupPageAndHubOnly) {
    // ProbeNetwork is opened so the test can show that Exit leaves pages other than the setup page
    // and the hub.
    App().Open(PageId::ProbeNetwork);
    App().Open(PageId::TestPerceptron);
    ControlOf<QPushButton>(PageId::TestPerceptron, QStringLiteral("Command2"))->click();
    Settle();
    EXPECT_FALSE(IsOpen(PageId::Perceptron));
    EXPECT_FALSE(IsOpen(PageId::TestPerceptron));
    EXPECT_TRUE(IsOpen(PageId::ProbeNetwork));
}

TEST_F(TestPerceptronTest, CloseBox_LeavesSetupPageAndFlags) {
    State().RecomputeOnActivate = 1;
    // Closing through close() acts like the window's close box. Unlike Exit or the list entries,
    // it must leave both flags as they were.
    App().Find(PageId::TestPerceptron)->close();
    Settle();
    EXPECT_TRUE(IsOpen(PageId::Perceptron));
    EXPECT_EQ(State().NewRunFlag, kUntouched);
    EXPECT_EQ(State().RecomputeOnActivate, 1);
}

TEST_F(TestPerceptronTest, Reopening_ClearsRecomputeOnActivate) {
    // KeepWeights sets the flag to 1 and closes the hub; opening the hub again must reset it to 0.
    DoubleClick("ContinueList", 1);
    ASSERT_EQ(State().RecomputeOnActivate, 1);
    App().Open(PageId::TestPerceptron);
    EXPECT_EQ(State().RecomputeOnActivate, 0);
}

} // namespace
} // namespace talverwick::testing
