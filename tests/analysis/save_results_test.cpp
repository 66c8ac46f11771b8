// The results page: typed names, the overwrite question, failed writes, new folders, and the
// report written with the page's sections.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include "analysis_test_support.h"
#include "file_lists.h"
#include "fixed_network.h"
#include "save_results.h"

namespace talverwick::testing {
namespace {

// A file that cannot be opened reads as "<unreadable>" rather than as empty bytes, so a missing
// file shows up as a plain mismatch in EXPECT_EQ.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE in a void helper only returns from the helper, so the calling test keeps running
// after a failed open.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SaveResultsTest : public AnalysisPageTest {
protected:
    // State is filled and the folder set before Open, so the page lists the test's folder from its
    // first paint.
    SaveResultsTest() : previousFolder_(QDir::currentPath()) {
        FillFixedNetwork(State());
        QDir::setCurrent(dir_.path()); // the page starts in the current folder
        page_ = static_cast<SaveResults*>(App().Open(PageId::SaveResults));
    }
    ~SaveResultsTest() override { QDir::setCurrent(previousFolder_); }

    // Types `name` into the "Name File" box.
    void NameFile(const std::optional<QString>& name) {
        // The answer is queued before the click because the click asks for the name at once.
        // std::nullopt plays a cancelled dialog.
        inputs_->answers.push_back(name);
        Button("FileButton")->click();
    }
    void Save() { Button("SaveFile")->click(); }
    QPushButton* Button(const char* name) {
        return page_->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QLabel* FileNameLabel() { return page_->findChild<QLabel*>(QStringLiteral("FileNameLabel")); }
    QColor LabelBackground() { return FileNameLabel()->palette().color(QPalette::Window); }
    QString Results() { return QString::fromStdString(State().ResultsFileName); }
    // The report the page should write for `sections`.
    QByteArray ExpectedReport(const ReportSections& sections) {
        NetworkState copy;
        FillFixedNetwork(copy);
        // The expected report is built from a freshly filled copy with the fixed clock. Changes a
        // test makes to State, such as TotalSse = 99, therefore cannot leak into the expected
        // bytes.
        return WriteReport(copy, sections, FixedClock(TestMoment())).value();
    }

    QString previousFolder_;
    SaveResults* page_ = nullptr;
};

TEST_F(SaveResultsTest, TypedNames_FollowTheTxtRuleInTheListedFolder) {
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {{"run1", "run1.txt"}, {"run1.txt", "run1.txt"}, {"RUN1.TXT", "RUN1.TXT.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        NameFile(QString::fromLatin1(c.typed));
        EXPECT_EQ(FileNameLabel()->text(), QString::fromLatin1(c.name));
        // ResultsFileName holds the full path in the listed folder, which is the test's folder
        // because the page started there.
        EXPECT_EQ(Results(), QDir(dir_.path()).filePath(QString::fromLatin1(c.name)));
    }
    // Only the first request is checked. Every NameFile call adds one, so asked[0] belongs to the
    // first case.
    EXPECT_EQ(inputs_->asked[0].prompt, QStringLiteral("Enter name of file to save:"));
    EXPECT_EQ(inputs_->asked[0].title, QStringLiteral("Name File"));
}

TEST_F(SaveResultsTest, NamesWithAFolderPart_AreRefusedWithMessage) {
    // A valid name is chosen first so the test can show that a refused name also clears the
    // choice: Results() must be empty afterwards, not "kept.txt".
    NameFile(QStringLiteral("kept"));
    // The cases cover a parent step, a subfolder, a bare "..", and a backslash separator.
    for (const char* typed : {"../escape", "sub/run1", "..", "a\\b"}) {
        SCOPED_TRACE(typed);
        messages_->shown.clear();
        NameFile(QString::fromLatin1(typed));
        ASSERT_EQ(messages_->shown.size(), 1u);
        EXPECT_TRUE(messages_->shown[0].text.contains(QStringLiteral("is not a file name")));
        EXPECT_TRUE(Results().isEmpty());
        Save();
        // The folder has no files at all: "kept.txt" was only named, never saved, and the refused
        // name must not have been written either.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList());
    }
}

TEST_F(SaveResultsTest, CancelledName_LeavesNoFileChosenAndSaveDoesNothing) {
    NameFile(QStringLiteral("run1"));
    NameFile(std::nullopt);
    // Cancelling clears the chosen path, but the label still shows the last name, so the label
    // alone does not tell whether a file is chosen.
    EXPECT_TRUE(Results().isEmpty());
    EXPECT_EQ(FileNameLabel()->text(), QStringLiteral("run1.txt"));
    Save();
    EXPECT_TRUE(messages_->shown.empty());
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("run1.txt"))));
}

TEST_F(SaveResultsTest, Save_WritesReportOfTickedSectionsAndTurnsLabelGreen) {
    // Ticking "Check1(0)" corresponds to sections[0] = true below. Every other section keeps its
    // default.
    page_->findChild<QCheckBox*>(QStringLiteral("Check1(0)"))->setChecked(true);
    NameFile(QStringLiteral("run1"));
    State().TotalSse = 99; // recomputed before writing
    Save();
    ReportSections sections = kDefaultReportSections;
    sections[0] = true;
    EXPECT_EQ(page_->ChosenSections(), sections);
    EXPECT_EQ(ReadAll(dir_.filePath(QStringLiteral("run1.txt"))), ExpectedReport(sections));
    // The 99 set before saving must have been replaced by the recomputed 2.0.
    EXPECT_EQ(State().TotalSse, 2.0);
    EXPECT_EQ(FileNameLabel()->text(), QStringLiteral("run1.txt has been saved!"));
    // Pure green (0, 255, 0) marks success; the failed-write test checks that this colour never
    // appears.
    EXPECT_EQ(LabelBackground(), QColor(0, 255, 0));
    EXPECT_EQ(page_->findChild<FileList*>(QStringLiteral("File1"))->FileName(),
              QStringLiteral("run1.txt"));
    EXPECT_TRUE(messages_->shown.empty());
}

TEST_F(SaveResultsTest, OverwriteAnsweredNo_LeavesFileAndLabelUntouched) {
    const QString path = dir_.filePath(QStringLiteral("run1.txt"));
    WriteAll(path, "earlier");
    NameFile(QStringLiteral("run1"));
    // With No queued, the first Save must stop at the question; No is also the question's default
    // button.
    messages_->answers = {MessageAnswer::No};
    Save();
    ASSERT_EQ(messages_->shown.size(), 1u);
    const MessageRequest& question = messages_->shown[0];
    EXPECT_EQ(question.text, QStringLiteral("File already exists -- overwrite it?"));
    EXPECT_EQ(question.title, QStringLiteral("Pre-existing Filename"));
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.defaultButton, MessageAnswer::No);
    EXPECT_EQ(ReadAll(path), QByteArray("earlier"));
    EXPECT_EQ(FileNameLabel()->text(), QStringLiteral("run1.txt"));

    // The second Save asks the same question again. This time the Yes answer lets the report
    // replace "earlier".
    messages_->answers = {MessageAnswer::Yes};
    Save();
    EXPECT_EQ(ReadAll(path), ExpectedReport(kDefaultReportSections));
}

// A write that fails names the path and the system's reason, keeps what was there and never
// shows the label green.
TEST_F(SaveResultsTest, FailedWrite_SaysWhyAndKeepsEarlierFile) {
    struct Case {
        const char* why;
        QString path;
        QString keptFile; // a file that must come through unchanged
    };
    const QString plain = dir_.filePath(QStringLiteral("plain"));
    WriteAll(plain, "plain");
    // A non-empty folder named "taken.txt" occupies the report's path. The file inside shows
    // whether the folder was disturbed.
    QDir(dir_.path()).mkpath(QStringLiteral("taken.txt"));
    WriteAll(dir_.filePath(QStringLiteral("taken.txt/inside")), "inside");
    std::vector<Case> cases{
        {"parent is a file", plain + QStringLiteral("/run1.txt"), plain},
        {"name taken by a folder", dir_.filePath(QStringLiteral("taken.txt")),
         dir_.filePath(QStringLiteral("taken.txt/inside"))},
    };
    const QString readOnly = dir_.filePath(QStringLiteral("readonly"));
    // The read-only case is added only for non-root users, so the number of cases varies with who
    // runs the test.
    if (geteuid() != 0) { // permissions do not stop root
        QDir(dir_.path()).mkpath(QStringLiteral("readonly"));
        WriteAll(readOnly + QStringLiteral("/run1.txt"), "earlier");
        // The folder keeps owner read and execute but loses write, so its existing "run1.txt" can
        // be read back for the comparison.
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
        cases.push_back({"read-only folder", readOnly + QStringLiteral("/run1.txt"),
                         readOnly + QStringLiteral("/run1.txt")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const QByteArray kept = ReadAll(c.keptFile);
        messages_->shown.clear();
        // Yes is queued so that, where the path already exists, the overwrite question is answered
        // and the write is actually attempted.
        messages_->answers = {MessageAnswer::Yes};
        // The path is set directly rather than through NameFile, which would refuse these full
        // paths because they contain folder parts.
        State().ResultsFileName = c.path.toStdString();
        Save();
        ASSERT_FALSE(messages_->shown.empty());
        const QString text = messages_->shown.back().text;
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("The report could not be saved as \"%1\": ").arg(c.path)))
            << text.toStdString();
        // The prefix without the final "." plus the path takes up template length minus one plus
        // path length. The check therefore requires a reason longer than 4 characters; for
        // example, a 3-character reason fails.
        EXPECT_GT(text.size(), QStringLiteral("The report could not be saved as \"\": .").size() +
                                   c.path.size() + 3);
        EXPECT_EQ(ReadAll(c.keptFile), kept);
        EXPECT_NE(LabelBackground(), QColor(0, 255, 0));
        EXPECT_FALSE(FileNameLabel()->text().contains(QStringLiteral("saved")));
    }
    // Owner write is given back so the folder and its file can be deleted afterwards.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(SaveResultsTest, NewFolder_IsCreatedAndListed) {
    inputs_->answers = {QStringLiteral("reports")};
    Button("DirButton")->click();
    const QString folder = dir_.filePath(QStringLiteral("reports"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // After creation, both the folder list and the file list move into the new folder.
    EXPECT_EQ(page_->findChild<DirList*>(QStringLiteral("Dir1"))->Path(), folder);
    EXPECT_EQ(page_->findChild<FileList*>(QStringLiteral("File1"))->Path(), folder);
    EXPECT_EQ(inputs_->asked[0].prompt, QStringLiteral("Enter name of directory:"));
    EXPECT_EQ(inputs_->asked[0].title, QStringLiteral("Create Directory"));
    NameFile(QStringLiteral("run1"));
    // Names typed afterwards resolve inside the new folder rather than the starting one.
    EXPECT_EQ(Results(), folder + QStringLiteral("/run1.txt"));
}

TEST_F(SaveResultsTest, FolderThatCannotBeCreated_GivesMessage) {
    // A plain file named "occupied" blocks creating a folder of that name.
    WriteAll(dir_.filePath(QStringLiteral("occupied")), "a file");
    const struct {
        const char* typed;
        QString message;
    } cases[] = {
        {"occupied", QStringLiteral("The folder \"%1\" could not be created: ")
                         .arg(dir_.filePath(QStringLiteral("occupied")))},
        {"../up", QStringLiteral("\"../up\" is not a folder name")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages_->shown.clear();
        inputs_->answers.push_back(QString::fromLatin1(c.typed));
        Button("DirButton")->click();
        ASSERT_EQ(messages_->shown.size(), 1u);
        EXPECT_TRUE(messages_->shown[0].text.startsWith(c.message))
            << messages_->shown[0].text.toStdString();
        // After either failure the folder list stays on the test's folder.
        EXPECT_EQ(page_->findChild<DirList*>(QStringLiteral("Dir1"))->Path(), dir_.path());
    }
}

TEST_F(SaveResultsTest, TrainingSetOfAnotherShape_IsRefusedWithMessage) {
    NameFile(QStringLiteral("run1"));
    // Changing NumInputs after the name is chosen makes the network's input count disagree with
    // the fixed training set. Save must then refuse with one message and write no file.
    State().NumInputs = 3;
    Save();
    ASSERT_EQ(messages_->shown.size(), 1u);
    EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("run1.txt"))));
}

} // namespace
} // namespace talverwick::testing
