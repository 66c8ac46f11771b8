// A fresh trainer for every test: recorded messages, a fixed random sequence, the setup
// pages and a stand-in for the test-and-continue page.
#pragma once

#include <QLocale>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

#include "dialog_doubles.h"
#include "trainer_app.h"

// Lets GoogleTest print texts in its failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace talverwick {

class Perceptron;

// Stands in for the test-and-continue page, which belongs to the analysis pages.
class StandInTestPage final : public TrainerPage {
    Q_OBJECT
public:
    static constexpr PageId kId = PageId::TestPerceptron;
    // A small design: client 3000 x 1500 twips.
    static constexpr FrameDesign kFrame{
        3120, 1905, {0, 1170, 2670, 330}, {2670, 0, 330, 1170}, {2610, 1140, 390, 360}};
    explicit StandInTestPage(TrainerApp& app) : TrainerPage(app, kFrame) {}
};

class SetupPagesTest : public ::testing::Test {
protected:
    SetupPagesTest();
    ~SetupPagesTest() override;

    TrainerApp& App() { return *app_; }
    NetworkState& State() { return app_->State(); }
    RecordingMessageBoxes& Messages() { return *messages_; }

    // Reads examples/<name> into the state as the load page does and sets NewRunFlag to 1.
    void LoadExample(const char* name);
    // Loads examples/<name> and opens the setup page on it.
    Perceptron* OpenSetupPageOn(const char* name);

    // The control named `name` of `page`; fails the test when there is none.
    template <class W> W* Control(const QWidget* page, const QString& name) {
        W* control = page->findChild<W*>(name);
        EXPECT_NE(control, nullptr) << "no control " << name.toStdString();
        return control;
    }

private:
    std::unique_ptr<TrainerApp> app_;
    RecordingMessageBoxes* messages_ = nullptr;
    QString folderBefore_;
    QLocale localeBefore_;
};

// A button or group caption as a person reads it: access-key markers removed, "&&" as "&".
QString Spoken(const QString& caption);

// Clicks a button, option or check box with the mouse, on its caption's first letters.
void Click(QWidget* control);

// Double-clicks the file `name` in a page's file list with the mouse.
void DoubleClickFile(QWidget* page, const QString& name);

// The path of an example file.
QString ExamplePath(const char* name);

} // namespace talverwick
