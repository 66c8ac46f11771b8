// The load page: the road from a double-clicked file to a trained network, refused files
// and drives that cannot be read.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "file_lists.h"
#include "load_file.h"
#include "perceptron.h"
#include "setup_test_support.h"

namespace talverwick {
namespace {

// Adds two helpers to the shared setup-page fixture: one reads the four boxes that describe the
// loaded file, and one writes a training file into a temporary folder.
class LoadFileTest : public SetupPagesTest {
protected:
    // The texts of OutputText(0) to (3), or empty texts while they are hidden.
    QStringList ShapeShown(const QWidget* page) {
        // A hidden box counts as empty, so a page with no file loaded compares equal to four empty
        // strings whatever text its boxes still hold.
        QStringList shown;
        for (int k = 0; k < 4; ++k) {
            auto* box = Control<QLineEdit>(page, QStringLiteral("OutputText(%1)").arg(k));
            shown << (box->isHidden() ? QString() : box->text());
        }
        return shown;
    }

    // ASSERT_TRUE needs a void function. If the file cannot be opened, gtest records the failure
    // and this helper returns before anything is written.
    void WriteFile(const QTemporaryDir& dir, const char* name, const char* text) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // QIODevice::write with a const char* writes up to the terminating zero, so the text goes
        // in byte for byte with its newlines.
        file.write(text);
    }
};

// Runs the whole road with the mouse. The page opens on the current folder, a double-click loads
// the example, Next hands over to the setup page, and training with the default settings scores
// all four patterns as hits.
TEST_F(LoadFileTest, TypicalRoad_AndExampleWithDefaults_TrainsToAllHits) {
    // The file list is expected to start in the current folder, so the folder is set before the
    // page opens. The check compares against the canonical form of that folder.
    QDir::setCurrent(QStringLiteral(TALVERWICK_EXAMPLES_DIR));
    LoadFile* load = App().Open<LoadFile>();
    EXPECT_EQ(Control<FileList>(load, QStringLiteral("File1"))->Path(),
              QDir(QStringLiteral(TALVERWICK_EXAMPLES_DIR)).canonicalPath());
    // Next stays hidden until a file has been accepted.
    EXPECT_TRUE(Control<QPushButton>(load, QStringLiteral("NextPage"))->isHidden());

    DoubleClickFile(load, QStringLiteral("and.net"));
    // The first box shows the file name, and the other three show figures the page read from the
    // file.
    EXPECT_EQ(ShapeShown(load), QStringList({"and.net", "1", "2", "4"}));
    ASSERT_TRUE(Control<QPushButton>(load, QStringLiteral("NextPage"))->isVisible());
    Click(Control<QPushButton>(load, QStringLiteral("NextPage")));

    // Next closes the load page, so the app no longer finds it, and leaves a setup page open on
    // the chosen file.
    EXPECT_EQ(App().Find(PageId::LoadFile), nullptr);
    auto* setup = App().Find<Perceptron>();
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(Control<QLabel>(setup, QStringLiteral("FileLabel"))->text(), "Training: and.net");
    // The results are read straight after the click, so the click returns only once the run is
    // over.
    Click(Control<QPushButton>(setup, QStringLiteral("StartTraining")));

    auto* hits = Control<QLabel>(setup, QStringLiteral("Picture1(4)"));
    // Two spaces pad "Hits" to the width of "Misses", so both labels are twelve characters long.
    // Green marks a run in which all four patterns are hits.
    EXPECT_EQ(hits->text(), "  Hits: 4.00");
    EXPECT_EQ(hits->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(Control<QLabel>(setup, QStringLiteral("Picture1(5)"))->text(), "Misses: 0.00");
    EXPECT_EQ(Control<QLabel>(setup, QStringLiteral("Picture1(1)"))->text(),
              QStringLiteral("Epochs: %1").arg(State().EpochCount));
    EXPECT_EQ(State().Hits, 4);
    // A successful run shows no message box.
    EXPECT_TRUE(Messages().shown.empty());
    auto* testRecall = Control<QPushButton>(setup, QStringLiteral("TestRecall"));
    EXPECT_TRUE(testRecall->isVisible());
    EXPECT_TRUE(Control<QPushButton>(setup, QStringLiteral("Continue"))->isVisible());
    Click(testRecall);
    EXPECT_NE(App().Find(PageId::TestPerceptron), nullptr);
}

// The same road without the mouse, checking at each step where focus lands.
TEST_F(LoadFileTest, TypicalRoad_ByKeyboard_ReachesATrainedNetwork) {
    QDir::setCurrent(QStringLiteral(TALVERWICK_EXAMPLES_DIR));
    LoadFile* load = App().Open<LoadFile>();
    // Focus can only be queried reliably once the window is active, so the test waits for that
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(load));
    auto* files = Control<FileList>(load, QStringLiteral("File1"));
    EXPECT_EQ(QApplication::focusWidget(), files);
    QTest::keyClick(files, Qt::Key_Home); // and.net is listed first
    QTest::keyClick(files, Qt::Key_Return);
    EXPECT_EQ(ShapeShown(load), QStringList({"and.net", "1", "2", "4"}));
    // Tab from the file list must land on Next, which became visible when the file loaded.
    QTest::keyClick(files, Qt::Key_Tab);
    auto* next = Control<QPushButton>(load, QStringLiteral("NextPage"));
    ASSERT_EQ(QApplication::focusWidget(), next);
    QTest::keyClick(next, Qt::Key_Return);

    auto* setup = App().Find<Perceptron>();
    ASSERT_NE(setup, nullptr);
    // The setup page gives Start Training the first focus, so Return alone starts the run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(setup));
    auto* start = Control<QPushButton>(setup, QStringLiteral("StartTraining"));
    ASSERT_EQ(QApplication::focusWidget(), start);
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_EQ(State().Hits, 4);
    EXPECT_EQ(QApplication::focusWidget(), start); // back where it was before the run
}

// A file that fails to parse is refused with one warning naming the file and the line. Whatever
// was loaded before stays in place.
TEST_F(LoadFileTest, RefusedFile_KeepsTheRowsOfTheFileLoaded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The two files differ only in the second figure of their third line, which is "x" in bad.net.
    // That is the line the warning must name.
    WriteFile(dir, "good.net", "1 0 2 4\n0 0\n0 1\n1 0\n1 1\n0\n0\n0\n1\n");
    WriteFile(dir, "bad.net", "1 0 2 4\n0 0\n0 x\n1 0\n1 1\n0\n0\n0\n1\n");
    LoadFile* load = App().Open<LoadFile>();
    // Pointing the folder list at the temporary folder is what makes the two files available for
    // the double-clicks below.
    ASSERT_TRUE(Control<DirList>(load, QStringLiteral("Dir1"))->SetPath(dir.path()));
    auto* next = Control<QPushButton>(load, QStringLiteral("NextPage"));

    DoubleClickFile(load, QStringLiteral("bad.net"));
    // Nothing was loaded before, so the four boxes and Next stay hidden.
    EXPECT_EQ(ShapeShown(load), QStringList({"", "", "", ""}));
    EXPECT_TRUE(next->isHidden());
    ASSERT_EQ(Messages().shown.size(), 1U);
    EXPECT_EQ(Messages().shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(Messages().shown[0].title, "Talverwick Lite");
    // On failure the message text is printed, which shows what the page actually said.
    EXPECT_TRUE(Messages().shown[0].text.startsWith("bad.net, line 3"))
        << Messages().shown[0].text.toStdString();

    // Loading good.net and then refusing bad.net must leave good.net's name, figures, Next button
    // and pattern count in place; the only change is a second warning.
    DoubleClickFile(load, QStringLiteral("good.net"));
    DoubleClickFile(load, QStringLiteral("bad.net"));
    EXPECT_EQ(Messages().shown.size(), 2U);
    EXPECT_EQ(ShapeShown(load), QStringList({"good.net", "1", "2", "4"}));
    EXPECT_FALSE(next->isHidden());
    EXPECT_EQ(State().TrainingFileName, "good.net");
    EXPECT_EQ(State().NumPatterns, 4);
}

// Choosing a drive that leads nowhere draws a warning, and the page turns the drive box and the
// folder list back to where they were.
TEST_F(LoadFileTest, DriveThatCannotBeRead_GoesBackToThePreviousDrive) {
    QDir::setCurrent(QStringLiteral(TALVERWICK_EXAMPLES_DIR));
    LoadFile* load = App().Open<LoadFile>();
    auto* drives = Control<QComboBox>(load, QStringLiteral("Drive1"));
    const int before = drives->currentIndex();
    // A path in the temporary folder that the test never creates serves as a drive that cannot be
    // read. It is both the text and the data of the new item.
    const QString gone = QDir::temp().filePath(QStringLiteral("talverwick-no-such-volume"));
    drives->addItem(gone, gone);

    drives->setFocus();
    QTest::keyClick(drives, Qt::Key_End); // the user picks the last drive

    // Exactly one warning follows the change of drive.
    ASSERT_EQ(Messages().shown.size(), 1U);
    EXPECT_EQ(Messages().shown[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(Messages().shown[0].text.contains("cannot be read"));
    // The drive box index returns to its earlier value, and the folder list stays on the examples
    // folder.
    EXPECT_EQ(drives->currentIndex(), before);
    EXPECT_EQ(Control<DirList>(load, QStringLiteral("Dir1"))->Path(),
              QDir(QStringLiteral(TALVERWICK_EXAMPLES_DIR)).canonicalPath());
}

} // namespace
} // namespace talverwick
