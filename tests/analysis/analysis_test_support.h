// What the analysis page tests share: a fresh application with test doubles for every seam,
// the analysis pages, and small stand-ins for the setup pages they open and close.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "analysis_pages.h"
#include "desktop_doubles.h"
#include "dialog_doubles.h"
#include "fixed_clock.h"
#include "trainer_app.h"

namespace talverwick::testing {

// What the stand-in pages saw; it outlives them.
struct StandInLog {
    std::map<PageId, int> created;
    std::map<PageId, int> activations;
    int sweeps = 0; // evaluation sweeps the setup stand-in ran on activation
};

// A stand-in for a page of another library. The setup page's stand-in acts on
// RecomputeOnActivate like the real one: an evaluation sweep when it is 1.
class StandInPage final : public TrainerPage {
    Q_OBJECT
public:
    StandInPage(TrainerApp& app, PageId id, StandInLog& log);
    void OnActivated() override;

private:
    PageId id_;
    StandInLog& log_;
};

class AnalysisPageTest : public ::testing::Test {
protected:
    // Every seam a test double.
    AnalysisPageTest();
    // The same with `printer` in the printer's place (printer_ is then null).
    explicit AnalysisPageTest(std::unique_ptr<Printer> printer);
    ~AnalysisPageTest() override;

    TrainerApp& App() { return *app_; }
    NetworkState& State() { return app_->State(); }
    // Lets closed pages be destroyed and queued events run.
    static void Settle();
    // The control `name` of the open page `id`.
    template <class Control> Control* ControlOf(PageId id, const QString& name) {
        TrainerPage* page = app_->Find(id);
        return page == nullptr ? nullptr : page->findChild<Control*>(name);
    }
    bool IsOpen(PageId id) const { return app_->Find(id) != nullptr; }
    // Texts of the messages shown so far.
    QStringList MessageTexts() const;

    RecordingMessageBoxes* messages_ = nullptr;
    ScriptedInputBoxes* inputs_ = nullptr;
    RecordingPrinter* printer_ = nullptr;
    RecordingClipboard* clipboard_ = nullptr;
    ScriptedSaveFileChooser* pdfFiles_ = nullptr;
    ScriptedNetworkFileChooser* networkFiles_ = nullptr;
    StandInLog log_;
    QTemporaryDir dir_;

private:
    std::unique_ptr<TrainerApp> app_;
};

// The moment the report clock of the test application stands at.
QDateTime TestMoment();

} // namespace talverwick::testing
