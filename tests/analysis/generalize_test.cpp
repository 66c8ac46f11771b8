// The generalization page: the header check on double click, its verdict across openings,
// and "Read The New File" with the re-check of the selected file at the press.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "analysis_test_support.h"
#include "file_lists.h"
#include "training_file.h"

namespace talverwick::testing {
namespace {

// The message a double click gives on a file whose number of inputs or outputs differs from the
// trained network's.
const QString kMismatch =
    QStringLiteral("New file does not have the same number of inputs or outputs as the old!");
// The message at Read The New File when the file is refused for its shape.
const QString kRefused = QStringLiteral(
    "New file not input because it does not have the same number of inputs or outputs as the old!");

class GeneralizeTest : public AnalysisPageTest {
protected:
    // The values set by hand after the read are markers: ExpectStateUntouched checks them to see
    // whether a later read replaced the state. EXPECT_FALSE holds because the reader gives an
    // empty result on success.
    GeneralizeTest() {
        // A network trained on and_four.net: 2 inputs, 1 output, 4 patterns.
        EXPECT_FALSE(ReadTrainingFile(State(), Fixture("and_four.net").toStdString()));
        State().TrainingFileName = "and_four.net";
        State().AllocateNetwork();
        State().Weights(1, 1).Weight = 0.75;
        State().EpochCount = 40;
        State().NewRunFlag = 5;
        OpenPage();
    }

    static QString Fixture(const char* name) {
        // The fixture folder comes from the TALVERWICK_ANALYSIS_FIXTURES definition, joined to the
        // file name with a slash.
        return QStringLiteral(TALVERWICK_ANALYSIS_FIXTURES "/") + QString::fromLatin1(name);
    }
    // Each opening points the directory list at the fixture folder, so the file list shows those
    // files.
    void OpenPage() {
        App().Open(PageId::Generalize);
        ControlOf<DirList>(PageId::Generalize, QStringLiteral("Dir2"))
            ->SetPath(QStringLiteral(TALVERWICK_ANALYSIS_FIXTURES));
    }
    FileList* Files() { return ControlOf<FileList>(PageId::Generalize, QStringLiteral("File2")); }
    // The centre of the named item's rectangle. A missing or repeated name fails the test, and a
    // missing name yields a null point.
    QPoint At(const char* name) {
        const QList<QListWidgetItem*> found = Files()->findItems(name, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << name;
        return found.isEmpty() ? QPoint() : Files()->visualItemRect(found.first()).center();
    }
    void Click(const char* name) {
        QTest::mouseClick(Files()->viewport(), Qt::LeftButton, {}, At(name));
    }
    // The single click selects the item first, and mouseDClick then sends the double click at the
    // same spot.
    void DoubleClick(const char* name) {
        Click(name);
        QTest::mouseDClick(Files()->viewport(), Qt::LeftButton, {}, At(name));
    }
    // Settle lets a page closed by the read be destroyed before a test checks IsOpen.
    void PressRead() {
        ControlOf<QPushButton>(PageId::Generalize, QStringLiteral("ReadNewFile"))->click();
        Settle();
    }
    // The text of OutputText(k); the tests expect the file name at 0 and header values at 1 to 3.
    QString Shown(int k) {
        return ControlOf<QLineEdit>(PageId::Generalize, QStringLiteral("OutputText(%1)").arg(k))
            ->text();
    }
    // The state is still the one trained on and_four.net.
    void ExpectStateUntouched() {
        EXPECT_EQ(State().NumPatterns, 4);
        EXPECT_EQ(State().TrainingFileName, "and_four.net");
        EXPECT_EQ(State().EpochCount, 40);
        EXPECT_EQ(State().NewRunFlag, 5);
    }
};

// After a successful read, the pattern count and file name come from the new file, NewRunFlag and
// EpochCount are 0, weight (1, 1) keeps its 0.75, and the page closes.
TEST_F(GeneralizeTest, MatchingFileWithOtherPatternCount_IsReadAndPageCloses) {
    auto* heading = ControlOf<QLabel>(PageId::Generalize, QStringLiteral("Label8(0)"));
    EXPECT_TRUE(heading->isHidden());
    DoubleClick("two_in_three_patterns.net");
    EXPECT_FALSE(heading->isHidden());
    EXPECT_EQ(Shown(0), QStringLiteral("two_in_three_patterns.net"));
    EXPECT_EQ(Shown(1), QStringLiteral("1"));
    EXPECT_EQ(Shown(2), QStringLiteral("2"));
    EXPECT_EQ(Shown(3), QStringLiteral("3"));
    EXPECT_FALSE(App().NewFileShapeMismatch);
    PressRead();
    EXPECT_TRUE(messages_->shown.empty());
    EXPECT_EQ(State().NumPatterns, 3);
    EXPECT_EQ(State().TrainingFileName, "two_in_three_patterns.net");
    EXPECT_EQ(State().NewRunFlag, 0);
    EXPECT_EQ(State().EpochCount, 0);
    EXPECT_EQ(State().Weights(1, 1).Weight, 0.75);
    EXPECT_FALSE(IsOpen(PageId::Generalize));
}

// The mismatch flag set by one double click is cleared by the next check that matches.
TEST_F(GeneralizeTest, MismatchThenMatch_ReadsTheMatchingFile) {
    DoubleClick("three_inputs.net");
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_EQ(messages_->shown[0].text, kMismatch);
    EXPECT_EQ(messages_->shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(messages_->shown[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(App().NewFileShapeMismatch);
    DoubleClick("two_in_three_patterns.net");
    EXPECT_FALSE(App().NewFileShapeMismatch);
    PressRead();
    EXPECT_EQ(State().NumPatterns, 3);
}

// The mismatch flag sits on App, not on the page, so it survives closing and reopening the page,
// and the press is refused though nothing was checked on the new page.
TEST_F(GeneralizeTest, MismatchOnEarlierVisit_RefusesReadOnFreshPage) {
    DoubleClick("three_inputs.net");
    App().Close(PageId::Generalize);
    Settle();
    OpenPage();
    messages_->shown.clear();
    PressRead();
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_EQ(messages_->shown[0].text, kRefused);
    ExpectStateUntouched();
    EXPECT_TRUE(IsOpen(PageId::Generalize));
}

// The single click selects a file of another shape after a matching check, and the press itself
// finds the mismatch: the state keeps its 2 inputs.
TEST_F(GeneralizeTest, SingleClickOnOtherShapeAfterCheck_IsRefusedAtPress) {
    DoubleClick("two_in_three_patterns.net");
    Click("three_inputs.net");
    PressRead();
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_EQ(messages_->shown[0].text, kRefused);
    ExpectStateUntouched();
    EXPECT_EQ(State().NumInputs, 2);
}

// A press with no file selected gives one message and leaves the state as it was.
TEST_F(GeneralizeTest, NothingSelected_SaysSo) {
    PressRead();
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_EQ(messages_->shown[0].text, QStringLiteral("No file name has been selected!"));
    ExpectStateUntouched();
}

// Files the reader refuses: a message with the reader's reason, and nothing changes.
TEST_F(GeneralizeTest, UnreadableFiles_GiveReaderMessageAndChangeNothing) {
    // A file the reader refuses at the double click gives one message naming it, leaves the
    // mismatch flag clear and keeps the header heading hidden.
    DoubleClick("bad_header.net");
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_TRUE(messages_->shown[0].text.contains(QStringLiteral("bad_header.net")));
    EXPECT_FALSE(App().NewFileShapeMismatch);
    EXPECT_TRUE(ControlOf<QLabel>(PageId::Generalize, QStringLiteral("Label8(0)"))->isHidden());

    // truncated.net passes the double-click check with no new message, so only the read at the
    // press fails: a second message names it and the page stays open.
    DoubleClick("truncated.net"); // its header matches
    EXPECT_EQ(messages_->shown.size(), 1u);
    PressRead();
    ASSERT_EQ(messages_->shown.size(), 2u);
    EXPECT_TRUE(messages_->shown[1].text.contains(QStringLiteral("truncated.net")));
    ExpectStateUntouched();
    EXPECT_TRUE(IsOpen(PageId::Generalize));
}

} // namespace
} // namespace talverwick::testing
