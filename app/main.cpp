// talverwick-lite: the perceptron trainer. It starts on the load page, with the training file
// named on the command line read when there is one.
#include <QApplication>
#include <QString>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>

#include "analysis_pages.h"
#include "installed_examples.h"
#include "load_file.h"
#include "network_view.h"
#include "product.h"
#include "setup_pages.h"
#include "trainer_app.h"

namespace {

constexpr const char* kUsage = R"(Usage: talverwick-lite [FILE.net]

Starts the perceptron trainer on its load page, in the current folder; with FILE.net,
in that file's folder with the training file read.

  --help     print this help
  --version  print the program's version
)";

// The training file named on the command line after Qt has taken its own options: empty
// text for none, nothing when the command line is refused (with the reason on stderr).
std::optional<QString> TrainingFileArgument(int argc, char* argv[]) {
    QString file;
    bool optionsEnded = false;
    for (int k = 1; k < argc; ++k) {
        const char* argument = argv[k];
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            std::fprintf(stderr, "talverwick-lite: unknown option \"%s\" (try --help)\n", argument);
            return std::nullopt;
        }
        if (!file.isEmpty()) {
            std::fprintf(stderr, "talverwick-lite: give one training file only\n");
            return std::nullopt;
        }
        file = QString::fromLocal8Bit(argument);
    }
    return file;
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before Qt starts, so they work without a display.
    for (int k = 1; k < argc && std::strcmp(argv[k], "--") != 0; ++k) {
        if (std::strcmp(argv[k], "--version") == 0) {
            std::fputs("talverwick-lite " TALVERWICK_VERSION "\n", stdout);
            return 0;
        }
        if (std::strcmp(argv[k], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(talverwick::kProgramTitle));
    QApplication::setApplicationVersion(QStringLiteral(TALVERWICK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("invalid.talverwick_lite.TalverwickLite"));
    QApplication::setQuitOnLastWindowClosed(false);
    const std::optional<QString> file = TrainingFileArgument(argc, argv);
    if (!file) {
        return 2;
    }

    talverwick::TrainerApp app(talverwick::Services::Real());
    app.ExamplesFolder =
        talverwick::InstalledExamplesFolder(QCoreApplication::applicationDirPath());
    talverwick::RegisterSetupPages(app);
    talverwick::RegisterAnalysisPages(app);
    talverwick::RegisterNetworkView(app);
    QObject::connect(&app, &talverwick::TrainerApp::LastPageClosed, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    auto* load = app.Open<talverwick::LoadFile>();
    if (!file->isEmpty()) {
        // Once the page is on screen, so that a refusal shows over it.
        QTimer::singleShot(0, load, [load, path = *file] { load->OpenFile(path); });
    }
    return QApplication::exec();
}
