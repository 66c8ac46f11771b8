// What the trainer's pages share, seen on the real pages: the author's notice at their foot
// (one text, never greyed) and the folder the "Save As PDF" chooser starts in.
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "authors_notice.h"
#include "soak_support.h"

namespace talverwick::testing {
namespace {

class SharedPagePartsTest : public WholeTrainerTest {
protected:
    SharedPagePartsTest() : WholeTrainerTest({"and.net"}) {}

    // Opens the load page, reads and.net and goes on to the setup page.
    void ReachSetupPage() {
        App().Open(PageId::LoadFile);
        Settle();
        ASSERT_NO_FATAL_FAILURE(LoadThroughLoadPage("and.net"));
    }
};

struct NoticePage {
    const char* name;
    PageId id;
};

void PrintTo(const NoticePage& page, std::ostream* out) {
    *out << page.name;
}

class AuthorsNoticeTest : public SharedPagePartsTest,
                          public ::testing::WithParamInterface<NoticePage> {};

TEST_P(AuthorsNoticeTest, PageWithNotice_ShowsTheOneNoticeInOrdinaryColour) {
    if (GetParam().id == PageId::LoadFile) {
        App().Open(PageId::LoadFile);
    } else {
        ASSERT_NO_FATAL_FAILURE(ReachSetupPage());
        App().Open(GetParam().id);
    }
    Settle();
    auto* notice = Find<QLabel>(GetParam().id, "Label3");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text().toStdString(), AuthorsNotice().toStdString());
    EXPECT_EQ(notice->text().toStdString(), "Talverwick Lite \u2014 Perceptron Training Program");
    EXPECT_TRUE(notice->isEnabled());
    EXPECT_TRUE(notice->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Pages, AuthorsNoticeTest,
                         ::testing::Values(NoticePage{"LoadFile", PageId::LoadFile},
                                           NoticePage{"Perceptron", PageId::Perceptron},
                                           NoticePage{"TestPerceptron", PageId::TestPerceptron},
                                           NoticePage{"SaveResults", PageId::SaveResults},
                                           NoticePage{"Generalize", PageId::Generalize}),
                         [](const ::testing::TestParamInfo<NoticePage>& info) {
                             return std::string(info.param.name);
                         });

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
    printer_->hasPrinter = false;
    messages_->answers = {MessageAnswer::Yes}; // save the pages as a PDF file instead
    auto* print = Find<QPushButton>(GetParam().id, GetParam().button);
    ASSERT_NE(print, nullptr);
    print->click();
    ASSERT_EQ(pdfFiles_->asked.size(), 1U);
    const QFileInfo suggested(pdfFiles_->asked[0].suggestedPath);
    EXPECT_EQ(suggested.fileName(), QString::fromLatin1(GetParam().suggestedName));
    EXPECT_EQ(QDir(suggested.absolutePath()), QDir(dir_.path()));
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
