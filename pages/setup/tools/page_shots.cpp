// talverwick-page-shots: drives the real setup pages the way a student would and saves
// pictures of them, or opens the first page and quits (to time the program's start).
//
//   talverwick-page-shots <examples folder> <output folder>   load-page.png, setup-page.png
//   talverwick-page-shots --open-only <folder>                 shows the load page, then quits
//
// Run it under a display (scripts/screenshots.sh starts one with xvfb-run).
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "file_lists.h"
#include "load_file.h"
#include "perceptron.h"
#include "setup_pages.h"
#include "trainer_app.h"

namespace talverwick {
namespace {

// The real seams, but a fixed random sequence so the pictures do not change from run to run.
Services ShotServices() {
    Services services = Services::Real();
    services.random = std::make_unique<SeededRandomSource>(20030);
    return services;
}

bool Save(QWidget* page, const QString& path) {
    QApplication::processEvents();
    if (!page->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s\n", qPrintable(path));
    return true;
}

template <class W> W* Control(QWidget* page, const char* name) {
    W* control = page->findChild<W*>(QString::fromLatin1(name));
    if (control == nullptr) {
        std::fprintf(stderr, "no control %s\n", name);
        std::exit(2);
    }
    return control;
}

// Double-clicks `name` in the load page's file list, as a mouse would.
void DoubleClickFile(QWidget* page, const QString& name) {
    auto* files = Control<FileList>(page, "File1");
    const QList<QListWidgetItem*> found = files->findItems(name, Qt::MatchExactly);
    if (found.isEmpty()) {
        std::fprintf(stderr, "%s is not listed\n", qPrintable(name));
        std::exit(2);
    }
    const QPoint centre = files->visualItemRect(found.first()).center();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, centre);
}

int MakeShots(const QString& examples, const QString& output) {
    QDir::setCurrent(examples);
    TrainerApp app(ShotServices());
    RegisterSetupPages(app);
    LoadFile* load = app.Open<LoadFile>();
    if (!QTest::qWaitForWindowExposed(load)) {
        std::fprintf(stderr, "the load page did not appear\n");
        return 1;
    }
    DoubleClickFile(load, QStringLiteral("and.net"));
    if (!Save(load, QDir(output).filePath(QStringLiteral("load-page.png")))) {
        return 1;
    }
    QTest::mouseClick(Control<QPushButton>(load, "NextPage"), Qt::LeftButton);
    auto* setup = app.Find<Perceptron>();
    if (setup == nullptr || !QTest::qWaitForWindowExposed(setup)) {
        std::fprintf(stderr, "the setup page did not appear\n");
        return 1;
    }
    QTest::mouseClick(Control<QPushButton>(setup, "StartTraining"), Qt::LeftButton);
    if (!Save(setup, QDir(output).filePath(QStringLiteral("setup-page.png")))) {
        return 1;
    }
    app.ShowGuide();
    if (!QTest::qWaitForWindowExposed(app.Guide())) {
        std::fprintf(stderr, "the guide did not appear\n");
        return 1;
    }
    return Save(app.Guide(), QDir(output).filePath(QStringLiteral("guide.png"))) ? 0 : 1;
}

// Ends the event loop once the watched page has been painted for the first time.
class QuitWhenPainted final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }
};

int OpenOnly(const QString& folder) {
    QDir::setCurrent(folder);
    TrainerApp app(Services::Real());
    RegisterSetupPages(app);
    QuitWhenPainted quitter;
    app.Open<LoadFile>()->installEventFilter(&quitter);
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); }); // never painted
    return QApplication::exec();
}

} // namespace
} // namespace talverwick

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--open-only")) {
        return talverwick::OpenOnly(args[2]);
    }
    if (args.size() == 3) {
        return talverwick::MakeShots(args[1], args[2]);
    }
    std::fprintf(stderr, "usage: talverwick-page-shots <examples folder> <output folder>\n"
                         "       talverwick-page-shots --open-only <folder>\n");
    return 2;
}
