#include "analysis_test_support.h"

#include <QApplication>
#include <QEvent>

#include "learning.h"

namespace talverwick::testing {

namespace {

// A small design: client 3000 x 1500 twips (200 x 100 pixels at 96 dpi).
constexpr FrameDesign kStandInFrame{
    3120, 1905, {0, 1170, 2670, 330}, {2670, 0, 330, 1170}, {2610, 1140, 390, 360}};

} // namespace

// The creation is counted before anything else, and resize gives the page the 200 x 100 pixel
// client size that the frame design describes.
StandInPage::StandInPage(TrainerApp& app, PageId id, StandInLog& log)
    : TrainerPage(app, kStandInFrame), id_(id), log_(log) {
    ++log_.created[id_];
    resize(200, 100);
}

void StandInPage::OnActivated() {
    ++log_.activations[id_];
    if (id_ == PageId::Perceptron && App().State().RecomputeOnActivate == 1) {
        EvaluationSweep(App().State());
        ++log_.sweeps;
    }
}

// A fixed moment for the FixedClock, so report dates and captions in tests don't depend on when
// the tests run.
QDateTime TestMoment() {
    return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
}

AnalysisPageTest::AnalysisPageTest() : AnalysisPageTest(std::make_unique<RecordingPrinter>()) {}

// Each double's raw pointer is taken before its unique_ptr is moved into services. Moving the
// unique_ptr leaves the object where it is, so the pointer still reaches it while app_ lives.
AnalysisPageTest::AnalysisPageTest(std::unique_ptr<Printer> printer) {
    Services services;
    auto messages = std::make_unique<RecordingMessageBoxes>();
    auto inputs = std::make_unique<ScriptedInputBoxes>();
    messages_ = messages.get();
    inputs_ = inputs.get();
    services.messages = std::move(messages);
    services.inputs = std::move(inputs);
    services.random = std::make_unique<SeededRandomSource>(1);
    auto clipboard = std::make_unique<RecordingClipboard>();
    auto pdfFiles = std::make_unique<ScriptedSaveFileChooser>();
    // dynamic_cast yields null when the printer passed in is not a RecordingPrinter, which is how
    // printer_ ends up null for this constructor.
    printer_ = dynamic_cast<RecordingPrinter*>(printer.get());
    clipboard_ = clipboard.get();
    pdfFiles_ = pdfFiles.get();
    services.printer = std::move(printer);
    services.clipboard = std::move(clipboard);
    services.pdfFiles = std::move(pdfFiles);
    services.clock = std::make_unique<FixedClock>(TestMoment());
    auto networkFiles = std::make_unique<ScriptedNetworkFileChooser>();
    networkFiles_ = networkFiles.get();
    services.networkFiles = std::move(networkFiles);
    app_ = std::make_unique<TrainerApp>(std::move(services));
    RegisterAnalysisPages(*app_);
    for (PageId id : {PageId::LoadFile, PageId::Perceptron}) {
        app_->RegisterPage(id, [this, id](TrainerApp& app) -> TrainerPage* {
            return new StandInPage(app, id, log_);
        });
    }
}

AnalysisPageTest::~AnalysisPageTest() {
    Settle(); // pages closed during the test go before the application does
    app_.reset();
    Settle();
}

void AnalysisPageTest::Settle() {
    // Deferred deletes are sent explicitly because processEvents on its own does not run them
    // outside an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

QStringList AnalysisPageTest::MessageTexts() const {
    QStringList texts;
    for (const MessageRequest& request : messages_->shown) {
        texts << request.text;
    }
    return texts;
}

} // namespace talverwick::testing
