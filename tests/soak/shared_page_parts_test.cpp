// What the trainer's pages share, seen on the real pages: the author's notice at their foot
// (one text, never greyed), the drive, folder and file lists, and the folder the "Save As PDF"
// chooser starts in.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "authors_notice.h"
#include "file_lists.h"
#include "soak_support.h"
#include "twips.h"

namespace talverwick::testing {
namespace {

// Every test in this file starts from the temporary working folder holding only and.net; the three
// parameterised suites below derive from this fixture and share its ReachSetupPage.
class SharedPagePartsTest : public WholeTrainerTest {
protected:
    SharedPagePartsTest() : WholeTrainerTest({"and.net"}) {}

    // Opens the load page, reads and.net and goes on to the setup page.
    void ReachSetupPage() {
        // LoadThroughLoadPage looks for File1 on the open load page, so that page must be open and
        // settled first.
        App().Open(PageId::LoadFile);
        Settle();
        ASSERT_NO_FATAL_FAILURE(LoadThroughLoadPage("and.net"));
    }
};

// The name becomes the test-name suffix and is what PrintTo shows.
struct NoticePage {
    const char* name;
    PageId id;
};

// Lets googletest print the parameter by its name in failure messages instead of dumping its raw
// bytes.
void PrintTo(const NoticePage& page, std::ostream* out) {
    *out << page.name;
}

class AuthorsNoticeTest : public SharedPagePartsTest,
                          public ::testing::WithParamInterface<NoticePage> {};

TEST_P(AuthorsNoticeTest, PageWithNotice_ShowsTheOneNoticeInOrdinaryColour) {
    // The load page opens directly; the other pages are opened only after and.net has been read,
    // with the setup page open.
    if (GetParam().id == PageId::LoadFile) {
        App().Open(PageId::LoadFile);
    } else {
        ASSERT_NO_FATAL_FAILURE(ReachSetupPage());
        App().Open(GetParam().id);
    }
    Settle();
    auto* notice = Find<QLabel>(GetParam().id, "Label3");
    ASSERT_NE(notice, nullptr);
    // Checking against both AuthorsNotice() and the literal text means a change to either the
    // shared text or one page's copy of it fails the test.
    EXPECT_EQ(notice->text().toStdString(), AuthorsNotice().toStdString());
    EXPECT_EQ(notice->text().toStdString(), "Talverwick Lite \u2014 Perceptron Training Program");
    // An enabled label is not drawn greyed.
    EXPECT_TRUE(notice->isEnabled());
    EXPECT_TRUE(notice->isVisible());
}

// The lambda names each instance after its page, so a failure reads as, for example,
// Pages/AuthorsNoticeTest.PageWithNotice_ShowsTheOneNoticeInOrdinaryColour/Generalize.
INSTANTIATE_TEST_SUITE_P(Pages, AuthorsNoticeTest,
                         ::testing::Values(NoticePage{"LoadFile", PageId::LoadFile},
                                           NoticePage{"Perceptron", PageId::Perceptron},
                                           NoticePage{"TestPerceptron", PageId::TestPerceptron},
                                           NoticePage{"SaveResults", PageId::SaveResults},
                                           NoticePage{"Generalize", PageId::Generalize}),
                         [](const ::testing::TestParamInfo<NoticePage>& info) {
                             return std::string(info.param.name);
                         });

// Names the three lists of one page and gives their design places in twips; the drive list's
// height is not stored because every page gives it 360 twips.
struct BrowsingPage {
    const char* name;
    PageId id;
    const char* drive;
    const char* dir;
    const char* file;
    int left; // twips; the three lists share their left edge and width
    int width;
    int driveTop;
    int dirTop;
    int dirHeight;
    int fileTop;
    int fileHeight;
};

void PrintTo(const BrowsingPage& page, std::ostream* out) {
    *out << page.name;
}

class FileBrowserTest : public SharedPagePartsTest,
                        public ::testing::WithParamInterface<BrowsingPage> {
protected:
    // Where `control` stands within its page, in pixels.
    static QRect PlaceOnPage(const QWidget* control) {
        return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
    }
};

TEST_P(FileBrowserTest, OpenPage_ListsStandAtDesignPlacesAndShowTheCurrentFolder) {
    const BrowsingPage& page = GetParam();
    if (page.id == PageId::LoadFile) {
        App().Open(PageId::LoadFile);
    } else {
        ASSERT_NO_FATAL_FAILURE(ReachSetupPage());
        App().Open(page.id);
    }
    Settle();
    auto* drive = Find<DriveList>(page.id, page.drive);
    auto* dir = Find<DirList>(page.id, page.dir);
    auto* file = Find<FileList>(page.id, page.file);
    ASSERT_NE(drive, nullptr);
    ASSERT_NE(dir, nullptr);
    ASSERT_NE(file, nullptr);
    // TwipsRectToPixels takes this window, so the conversion is done for the page the lists stand
    // on.
    const QWidget* window = drive->window();
    EXPECT_EQ(PlaceOnPage(drive),
              TwipsRectToPixels(window, page.left, page.driveTop, page.width, 360));
    EXPECT_EQ(PlaceOnPage(dir),
              TwipsRectToPixels(window, page.left, page.dirTop, page.width, page.dirHeight));
    EXPECT_EQ(PlaceOnPage(file),
              TwipsRectToPixels(window, page.left, page.fileTop, page.width, page.fileHeight));
    // Both lists should start in the working folder, which the fixture set to the temporary
    // folder.
    EXPECT_EQ(QDir(dir->Path()), QDir::current());
    EXPECT_EQ(QDir(file->Path()), QDir::current());
}

// On each page the file list starts 120 twips below the bottom of the folder list: LoadFile 1920 +
// 2880 = 4800 with File1 at 4920, SaveResults 1500 + 2640 = 4140 against 4260, Generalize 2700 +
// 2640 = 5340 against 5460.
INSTANTIATE_TEST_SUITE_P(
    Pages, FileBrowserTest,
    ::testing::Values(BrowsingPage{"LoadFile", PageId::LoadFile, "Drive1", "Dir1", "File1", 360,
                                   4800, 1440, 1920, 2880, 4920, 3120},
                      BrowsingPage{"SaveResults", PageId::SaveResults, "Drive1", "Dir1", "File1",
                                   240, 4800, 1080, 1500, 2640, 4260, 2280},
                      BrowsingPage{"Generalize", PageId::Generalize, "Drive2", "Dir2", "File2", 240,
                                   4800, 2280, 2700, 2640, 5460, 2640}),
    [](const ::testing::TestParamInfo<BrowsingPage>& info) {
        return std::string(info.param.name);
    });

// Holds the object name of the page's print button and the file name the PDF chooser is expected
// to suggest.
struct PrintingPage {
    const char* name;
    PageId id;
    const char* button;
    const char* suggestedName;
};

void PrintTo(const PrintingPage& page, std::ostream* out) {
    *out << page.name;
}

class PdfChooserTest : public SharedPagePartsTest,
                       public ::testing::WithParamInterface<PrintingPage> {};

TEST_P(PdfChooserTest, PrintWithoutPrinter_ChooserStartsInTheCurrentFolder) {
    ASSERT_NO_FATAL_FAILURE(ReachSetupPage());
    App().Open(GetParam().id);
    Settle();
    // With no printer the page asks whether to save as PDF instead; the queued Yes makes it go on
    // to the chooser.
    printer_->hasPrinter = false;
    messages_->answers = {MessageAnswer::Yes}; // save the pages as a PDF file instead
    auto* print = Find<QPushButton>(GetParam().id, GetParam().button);
    ASSERT_NE(print, nullptr);
    print->click();
    // The chooser double records each request, and one click must ask exactly once.
    ASSERT_EQ(pdfFiles_->asked.size(), 1U);
    const QFileInfo suggested(pdfFiles_->asked[0].suggestedPath);
    EXPECT_EQ(suggested.fileName(), QString::fromLatin1(GetParam().suggestedName));
    EXPECT_EQ(QDir(suggested.absolutePath()), QDir(dir_.path()));
    // Printing must also leave the working folder where it was.
    EXPECT_EQ(QDir::current(), QDir(dir_.path()));
}

INSTANTIATE_TEST_SUITE_P(Pages, PdfChooserTest,
                         ::testing::Values(PrintingPage{"ProbeNetwork", PageId::ProbeNetwork,
                                                        "PrintResults", "probe-responses.pdf"},
                                           PrintingPage{"PlotSSEdata", PageId::PlotSSEdata,
                                                        "PrintThisGraph", "sse-graph.pdf"}),
                         [](const ::testing::TestParamInfo<PrintingPage>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace talverwick::testing
