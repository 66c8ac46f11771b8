#include "setup_test_support.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTest>

#include "desktop_doubles.h"
#include "file_lists.h"
#include "perceptron.h"
#include "setup_pages.h"
#include "training_file.h"

namespace talverwick {

SetupPagesTest::SetupPagesTest() : folderBefore_(QDir::currentPath()), localeBefore_(QLocale()) {
    Services services;
    auto messages = std::make_unique<RecordingMessageBoxes>();
    messages_ = messages.get();
    services.messages = std::move(messages);
    services.inputs = std::make_unique<ScriptedInputBoxes>();
    services.random = std::make_unique<SeededRandomSource>(7);
    services.networkFiles = std::make_unique<ScriptedNetworkFileChooser>();
    app_ = std::make_unique<TrainerApp>(std::move(services));
    RegisterSetupPages(*app_);
    app_->RegisterPage(PageId::TestPerceptron,
                       [](TrainerApp& app) -> TrainerPage* { return new StandInTestPage(app); });
}

SetupPagesTest::~SetupPagesTest() {
    // Closed pages delete themselves later; let them go while their application exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app_.reset();
    QDir::setCurrent(folderBefore_);
    QLocale::setDefault(localeBefore_);
}

void SetupPagesTest::LoadExample(const char* name) {
    ASSERT_FALSE(ReadTrainingFile(State(), ExamplePath(name).toStdString()).has_value());
    State().TrainingFileName = name;
    State().NewRunFlag = 1;
}

Perceptron* SetupPagesTest::OpenSetupPageOn(const char* name) {
    LoadExample(name);
    return App().Open<Perceptron>();
}

QString Spoken(const QString& caption) {
    QString text = caption;
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QChar('&'));
    return text.replace(QChar('\x01'), QChar('&'));
}

void Click(QWidget* control) {
    ASSERT_NE(control, nullptr);
    const QPoint onCaption(std::min(12, control->width() / 2), control->height() / 2);
    QTest::mouseClick(control, Qt::LeftButton, {}, onCaption);
}

void DoubleClickFile(QWidget* page, const QString& name) {
    auto* files = page->findChild<FileList*>(QStringLiteral("File1"));
    ASSERT_NE(files, nullptr);
    const QList<QListWidgetItem*> found = files->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString() << " is not listed";
    QApplication::processEvents(); // the list lays its items out later
    const QRect place = files->visualItemRect(found.first());
    ASSERT_TRUE(place.isValid());
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, place.center());
}

QString ExamplePath(const char* name) {
    return QDir(QStringLiteral(TALVERWICK_EXAMPLES_DIR)).filePath(QString::fromLatin1(name));
}

} // namespace talverwick
