// talverwick-lite: the perceptron trainer. It starts on the load page.
#include <QApplication>

#include "analysis_pages.h"
#include "load_file.h"
#include "product.h"
#include "setup_pages.h"
#include "trainer_app.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(talverwick::kProgramTitle));
    QApplication::setQuitOnLastWindowClosed(false);

    talverwick::TrainerApp app(talverwick::Services::Real());
    talverwick::RegisterSetupPages(app);
    talverwick::RegisterAnalysisPages(app);
    QObject::connect(&app, &talverwick::TrainerApp::lastPageClosed, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    app.Open<talverwick::LoadFile>();
    return QApplication::exec();
}
