// Where the results page and the PDF chooser start: the current folder when it can take the
// file, otherwise the home folder.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include "analysis_test_support.h"
#include "file_lists.h"
#include "fixed_network.h"

namespace talverwick::testing {
namespace {

class SaveFolderPageTest : public AnalysisPageTest {
protected:
    // The current folder and HOME are saved before anything changes so the destructor can restore
    // both. "home" and "work" are made under the test's folder so each row has a real folder to
    // end up in.
    SaveFolderPageTest() : folderBefore_(QDir::currentPath()), homeBefore_(qgetenv("HOME")) {
        FillFixedNetwork(State());
        EXPECT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("home"))));
        EXPECT_TRUE(QDir().mkpath(dir_.filePath(QStringLiteral("work"))));
        // HOME now points at a folder the test owns, so the fallback start folder is predictable
        // and can be compared through Proposed.
        qputenv("HOME", dir_.filePath(QStringLiteral("home")).toLocal8Bit());
    }
    ~SaveFolderPageTest() override {
        // Restoring matters most after the removed-folder row, which leaves the process inside a
        // folder that no longer exists.
        QDir::setCurrent(folderBefore_);
        qputenv("HOME", homeBefore_);
    }

    struct Row {
        const char* name;
        bool currentFolderRemoved;
        const char* proposed; // below the test's folder
    };
    // Each row pairs a state of the current folder with where the page should start. A writable
    // "work" folder is used as it is. Once "work" is removed, the start falls back to "home", the
    // HOME set in the constructor.
    static constexpr Row kRows[] = {
        {"writable current folder", false, "work"},
        {"current folder removed", true, "home"},
    };

    // Makes the row's current folder current.
    void EnterCurrentFolder(const Row& row) {
        const QString folder = dir_.filePath(QStringLiteral("work"));
        // mkpath brings "work" back if an earlier row removed it, so every row starts from the
        // same folder.
        QDir().mkpath(folder);
        ASSERT_TRUE(QDir::setCurrent(folder));
        if (row.currentFolderRemoved) {
            // The folder is removed only after it has become current, so the process is left
            // sitting in a deleted folder.
            ASSERT_TRUE(QDir().rmdir(folder));
        }
    }
    QString Proposed(const Row& row) const {
        // canonicalPath resolves symbolic links in the test's folder, so the comparison does not
        // depend on how the temporary path was spelled.
        return QDir(dir_.filePath(QString::fromLatin1(row.proposed))).canonicalPath();
    }

private:
    QString folderBefore_;
    QByteArray homeBefore_;
};

TEST_F(SaveFolderPageTest, ResultsPage_StartsInTheProposedFolder) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        EnterCurrentFolder(row);
        App().Open(PageId::SaveResults);
        const auto* folders = ControlOf<DirList>(PageId::SaveResults, QStringLiteral("Dir1"));
        ASSERT_NE(folders, nullptr);
        EXPECT_EQ(folders->Path(), Proposed(row));
        EXPECT_EQ(ControlOf<FileList>(PageId::SaveResults, QStringLiteral("File1"))->Path(),
                  Proposed(row));
        // The page is closed and settled between rows so the next Open builds it again and picks
        // its start folder afresh.
        App().Close(PageId::SaveResults);
        Settle();
    }
}

TEST_F(SaveFolderPageTest, PdfInsteadOfPrinting_IsProposedInTheProposedFolder) {
    // Without a printer the PrintResults button takes the PDF route that the test name describes.
    // The queued Yes answer lets it go on to the file chooser.
    printer_->hasPrinter = false;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        EnterCurrentFolder(row);
        // The queues are reset for each row so asked[0] is always this row's request.
        pdfFiles_->asked.clear();
        pdfFiles_->answers = {std::nullopt}; // the user cancels the chooser
        messages_->answers = {MessageAnswer::Yes};
        messages_->shown.clear();
        App().Open(PageId::ProbeNetwork);
        ControlOf<QPushButton>(PageId::ProbeNetwork, QStringLiteral("PrintResults"))->click();
        ASSERT_EQ(pdfFiles_->asked.size(), 1u);
        // Only the folder part of the suggested path is compared; the file name the page proposes
        // is not checked here.
        EXPECT_EQ(QFileInfo(pdfFiles_->asked[0].suggestedPath).absolutePath(), Proposed(row));
        App().Close(PageId::ProbeNetwork);
        Settle();
    }
}

} // namespace
} // namespace talverwick::testing
