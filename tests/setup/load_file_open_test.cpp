// The load page opened on a training file named from outside (the command line, a file
// manager), and the examples folder in its drive list.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "file_lists.h"
#include "load_file.h"
#include "network_file.h"
#include "setup_test_support.h"

namespace talverwick {
namespace {

// A small training file whose header the page shows as 1, 2 and 4 and which reads as four
// patterns.
constexpr const char* kAnd = "1 0 2 4\n0 0\n0 1\n1 0\n1 1\n0\n0\n0\n1\n";

class LoadFileOpenTest : public SetupPagesTest {
protected:
    LoadFileOpenTest() {
        EXPECT_TRUE(dir_.isValid());
        EXPECT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("lab"))));
        EXPECT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("elsewhere"))));
        // Working from "elsewhere" lets "../lab/and.net" exercise a relative path.
        QDir::setCurrent(dir_.filePath(QStringLiteral("elsewhere")));
    }

    void WriteFile(const QString& relative, const char* text) {
        QFile file(dir_.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString Canonical(const QString& relative) const {
        // canonicalPath resolves symbolic links, for example when the temporary folder lies under
        // a linked path, so these match the canonical paths the page reports.
        return QDir(dir_.filePath(relative)).canonicalPath();
    }
    // The texts of OutputText(0) to (3), or empty texts while they are hidden.
    QStringList ShapeShown(const QWidget* page) {
        QStringList shown;
        for (int k = 0; k < 4; ++k) {
            auto* box = Control<QLineEdit>(page, QStringLiteral("OutputText(%1)").arg(k));
            shown << (box->isHidden() ? QString() : box->text());
        }
        return shown;
    }

    QTemporaryDir dir_;
};

TEST_F(LoadFileOpenTest, GoodFile_OpensItsFolderWithTheFileSelectedAndRead) {
    WriteFile(QStringLiteral("lab/and.net"), kAnd);
    WriteFile(QStringLiteral("lab/other.net"), kAnd);
    struct Row {
        const char* name;
        QString path;
    };
    const Row rows[] = {
        {"absolute path", dir_.filePath(QStringLiteral("lab/and.net"))},
        {"path relative to the current folder", QStringLiteral("../lab/and.net")},
    };
    // Each row opens a fresh load page and closes it at the end, so no row sees another's
    // selection.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LoadFile* load = App().Open<LoadFile>();
        load->OpenFile(row.path);

        EXPECT_EQ(Control<DirList>(load, QStringLiteral("Dir1"))->Path(),
                  Canonical(QStringLiteral("lab")));
        auto* files = Control<FileList>(load, QStringLiteral("File1"));
        EXPECT_EQ(files->Path(), Canonical(QStringLiteral("lab")));
        EXPECT_EQ(files->FileName(), "and.net");
        EXPECT_EQ(ShapeShown(load), QStringList({"and.net", "1", "2", "4"}));
        EXPECT_TRUE(Control<QPushButton>(load, QStringLiteral("NextPage"))->isVisible());
        EXPECT_EQ(State().TrainingFileName, "and.net");
        EXPECT_EQ(State().NumPatterns, 4);
        EXPECT_TRUE(Messages().shown.empty());
        App().Close(PageId::LoadFile);
    }
}

TEST_F(LoadFileOpenTest, FileThatCannotBeRead_GivesTheReadersMessageAndOffersNothing) {
    WriteFile(QStringLiteral("lab/bad.net"), "1 0 2 4\n0 0\n0 x\n1 0\n1 1\n0\n0\n0\n1\n");
    struct Row {
        const char* relative;
        const char* messageStart;
        QString folderShown;
    };
    const Row rows[] = {
        {"lab/bad.net", "bad.net, line 3", Canonical(QStringLiteral("lab"))},
        {"lab/missing.net", "missing.net: the file cannot be opened",
         Canonical(QStringLiteral("lab"))},
        {"no-such-folder/missing.net", "missing.net: the file cannot be opened",
         Canonical(QStringLiteral("elsewhere"))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.relative);
        // Cleared because each row expects exactly one message.
        Messages().shown.clear();
        LoadFile* load = App().Open<LoadFile>();
        // A file in a missing folder leaves the folder list at the current folder, "elsewhere".
        load->OpenFile(dir_.filePath(QString::fromLatin1(row.relative)));

        ASSERT_EQ(Messages().shown.size(), 1U);
        EXPECT_EQ(Messages().shown[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(Messages().shown[0].title, "Talverwick Lite");
        EXPECT_TRUE(Messages().shown[0].text.startsWith(QString::fromLatin1(row.messageStart)))
            << Messages().shown[0].text.toStdString();
        EXPECT_EQ(ShapeShown(load), QStringList({"", "", "", ""}));
        EXPECT_TRUE(Control<QPushButton>(load, QStringLiteral("NextPage"))->isHidden());
        EXPECT_EQ(Control<DirList>(load, QStringLiteral("Dir1"))->Path(), row.folderShown);
        App().Close(PageId::LoadFile);
    }
}

TEST_F(LoadFileOpenTest, CurrentFolderRemoved_StartsInTheHomeFolder) {
    const QByteArray homeBefore = qgetenv("HOME");
    // The guard restores HOME even when an assertion ends the test early.
    const auto restoreHome = qScopeGuard([&homeBefore] { qputenv("HOME", homeBefore); });
    qputenv("HOME", dir_.filePath(QStringLiteral("lab")).toLocal8Bit());
    // Removing the current folder forces the page to fall back to HOME, here "lab".
    ASSERT_TRUE(QDir().rmdir(dir_.filePath(QStringLiteral("elsewhere")))); // the current folder
    LoadFile* load = App().Open<LoadFile>();
    EXPECT_EQ(Control<DirList>(load, QStringLiteral("Dir1"))->Path(),
              Canonical(QStringLiteral("lab")));
    EXPECT_EQ(Control<FileList>(load, QStringLiteral("File1"))->Path(),
              Canonical(QStringLiteral("lab")));
}

TEST_F(LoadFileOpenTest, ExamplesFolder_IsTheLastDriveAndListsTheExamples) {
    App().ExamplesFolder = QStringLiteral(TALVERWICK_EXAMPLES_DIR);
    LoadFile* load = App().Open<LoadFile>();
    auto* drives = Control<QComboBox>(load, QStringLiteral("Drive1"));
    ASSERT_GE(drives->count(), 2);
    // The examples entry comes last, with its cleaned path as data and a label starting "Examples
    // (".
    EXPECT_EQ(drives->itemData(drives->count() - 1).toString(),
              QDir::cleanPath(QStringLiteral(TALVERWICK_EXAMPLES_DIR)));
    EXPECT_TRUE(drives->itemText(drives->count() - 1).startsWith("Examples ("));
    EXPECT_EQ(Control<DirList>(load, QStringLiteral("Dir1"))->Path(),
              Canonical(QStringLiteral("elsewhere"))); // the page still starts here

    drives->setFocus();
    // End selects the combo box's last item, the examples folder.
    QTest::keyClick(drives, Qt::Key_End); // the user picks the examples

    EXPECT_TRUE(Messages().shown.empty());
    EXPECT_EQ(Control<DirList>(load, QStringLiteral("Dir1"))->Path(),
              QDir(QStringLiteral(TALVERWICK_EXAMPLES_DIR)).canonicalPath());
    auto* files = Control<FileList>(load, QStringLiteral("File1"));
    EXPECT_FALSE(files->findItems(QStringLiteral("and.net"), Qt::MatchExactly).isEmpty());
    DoubleClickFile(load, QStringLiteral("xor.net"));
    EXPECT_EQ(ShapeShown(load), QStringList({"xor.net", "1", "2", "4"}));
}

TEST_F(LoadFileOpenTest, NoExamplesFolder_AddsNoEntry) {
    LoadFile* load = App().Open<LoadFile>();
    auto* drives = Control<QComboBox>(load, QStringLiteral("Drive1"));
    const DriveList plain;
    // A DriveList built without an examples folder gives the baseline count; the page must add
    // nothing to it.
    ASSERT_EQ(drives->count(), plain.count());
    for (int k = 0; k < drives->count(); ++k) {
        EXPECT_FALSE(drives->itemText(k).startsWith("Examples"));
    }
}

TEST_F(LoadFileOpenTest, NetworkFile_OpensTheSetupPageOnTheSavedNetwork) {
    NetworkState saved;
    // A false result means success here, as for SaveNetworkFile below.
    ASSERT_FALSE(ParseTrainingSet(kAnd, "and.net", saved));
    saved.TrainingFileName = "and.net";
    saved.AllocateNetwork();
    saved.Weights(1, 1).Weight = 0.25;
    saved.EpochCount = 7;
    saved.StartSseHistory(1.0);
    const QString path = dir_.filePath(QStringLiteral("lab/and.tvn"));
    ASSERT_FALSE(
        SaveNetworkFile(QFile::encodeName(path).toStdString(), saved, NetworkFileExtras{}, "test"));

    auto* load = App().Open<LoadFile>();
    load->OpenFile(QStringLiteral("../lab/and.tvn"));
    // Opening a network file closes the load page through a deferred delete; running deferred
    // deletes now makes Find return null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(App().Find(PageId::Perceptron), nullptr);
    EXPECT_EQ(App().Find(PageId::LoadFile), nullptr);
    EXPECT_EQ(State().EpochCount, 7);
    EXPECT_EQ(State().Weights(1, 1).Weight, 0.25);
    EXPECT_TRUE(Messages().shown.empty());
}

} // namespace
} // namespace talverwick
