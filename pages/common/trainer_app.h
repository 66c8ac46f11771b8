// The application object of the trainer: it owns the network state, the program-wide values,
// the seams to the outside world and one instance slot per page.
//
// Opening a page creates it when it is absent (its constructor does the page's load handling,
// once), shows it non-modal and makes it the active page; an open page is only raised.
// Closing a page destroys it. The program ends when its last page closes, or at once through
// ExitProgram.
//
// "Activation" of a page means that the page becomes the active one among the program's own
// pages. Returning from another application, the close of a
// message box and anything during a training run do not count.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "desktop_seams.h"
#include "frame_design.h"
#include "message_boxes.h"
#include "network_state.h"
#include "print_seams.h"
#include "random_source.h"
#include "random_start.h"
#include "report_clock.h"
#include "run_driver.h"

namespace talverwick {

class GuideWindow;

class FormFrame;
class TrainerApp;
class TrainerPage;

// The pages of the trainer. Each page class names its own id as `static constexpr PageId kId`.
enum class PageId {
    LoadFile,
    Perceptron,
    WeightStart,
    BiasStart,
    TestPerceptron,
    ProbeNetwork,
    SaveResults,
    PlotSSEdata,
    Generalize,
    Count, // not a page: the number of pages
};
inline constexpr std::size_t kPageCount = static_cast<std::size_t>(PageId::Count);

// Creates a page; its constructor does the page's load handling.
using PageFactory = std::function<TrainerPage*(TrainerApp&)>;
// Creates the window that shows the network in force (a top-level widget that deletes itself
// when closed).
using NetworkViewFactory = std::function<QWidget*(TrainerApp&)>;

// Every page of the trainer derives from this: it knows the application, joins the
// scrollable form frame with the page's design and is told when it becomes the active page.
class TrainerPage : public QWidget {
    Q_OBJECT
public:
    // Joins the form frame with `design` (the page's design size and the design places of
    // its frame controls) and gives the window its design inner size.
    TrainerPage(TrainerApp& app, const FrameDesign& design);
    ~TrainerPage() override;

    TrainerApp& App() const { return app_; }
    // Runs each time the page becomes the active page of the program.
    virtual void OnActivated() {}

protected:
    // The page's form frame; pages apply its load rule at the end of their load.
    FormFrame& Frame() const { return *frame_; }

    // Pages that handle their close box call this base after deciding to close.
    void closeEvent(QCloseEvent* event) override;

private:
    TrainerApp& app_;
    FormFrame* frame_; // a child of the page
};

// What the setup page finds again when it is created anew on a network it keeps.
struct SetupRecord {
    // The network has been trained or re-evaluated since its units and weights were sized, so
    // the status boxes have its numbers to show.
    bool NetworkEvaluated = false;
    // The box texts and ending ticks of the last run that took place.
    std::optional<SetupBoxes> LastRunBoxes;
    // The seed of the last Start Training when its starts were repeatable.
    std::optional<QString> LastRunSeed;
};

// Settings a student chose to keep for the next training file: the learning rule, the box
// texts and ending ticks of the last run, the pattern order and the start ranges.
struct CarriedSettings {
    std::string LearningRule;
    SetupBoxes Boxes;
    bool RandomizeOrder = true;
    StartRange WeightStart;
    StartRange ThresholdStart;
};

// The seams to the world outside the program, all owned by the application object. Tests
// put doubles in their place.
struct Services {
    std::unique_ptr<MessageBoxes> messages;
    std::unique_ptr<InputBoxes> inputs;
    std::unique_ptr<RandomSource> random;
    std::unique_ptr<Printer> printer;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<SaveFileChooser> pdfFiles;        // where a PDF file is saved
    std::unique_ptr<Clock> clock;                     // the results report's date and time
    std::unique_ptr<NetworkFileChooser> networkFiles; // where a network file is saved or opened

    // The real implementations.
    static Services Real();
};

class TrainerApp final : public QObject {
    Q_OBJECT
public:
    explicit TrainerApp(Services services);
    ~TrainerApp() override;

    NetworkState& State() { return state_; }
    Services& World() { return services_; }
    // The generator of the present network: a seeded one after a repeatable Start Training,
    // the program's own otherwise.
    RandomSource& Random() { return runRandom_ ? *runRandom_ : *services_.random; }
    // Makes `random` the generator of the network just started; null returns to the
    // program's own.
    void UseRunRandom(std::unique_ptr<RandomSource> random) { runRandom_ = std::move(random); }

    // Shows a message over `parent` through the message seam.
    MessageAnswer Message(QWidget* parent, const MessageRequest& request);

    // Result of the last shape check of the generalization page; outlives that page.
    bool NewFileShapeMismatch = false;
    // The setup page's record of the network and its last run; outlives that page.
    SetupRecord Setup;
    // The network has been trained since it was last saved or opened: ending the program or
    // starting on a new problem asks first whether to save it.
    bool TrainedSinceSaved = false;
    // Settings kept for the next training file, taken by the next fresh setup page.
    std::optional<CarriedSettings> Carried;

    // The installed folder of example training files, offered in the load page's drive list;
    // empty when there is none.
    QString ExamplesFolder;

    // Tells the application how to create a page. Each page library registers its pages
    // (RegisterSetupPages, RegisterAnalysisPages), so libraries need not know each other.
    void RegisterPage(PageId id, PageFactory factory);

    // Tells the application how to create the network view.
    void RegisterNetworkView(NetworkViewFactory factory);
    // Creates the network view when it is absent, shows and raises it; nullptr when no view is
    // registered or no network exists (units and weights that fit the training set).
    QWidget* OpenNetworkView();
    // The open network view, or nullptr.
    QWidget* NetworkView() const { return networkView_.data(); }
    // Pages call this when the network in force changes (a run begins or ends, new weights, a
    // new shape or training file); the view follows at once.
    void NoteNetworkChange() { emit networkChanged(); }
    // The run driver's display calls this at every printout of a run: it only counts, so that
    // a printout every epoch costs nothing; the view looks at the count a few times a second.
    void NotePrintout() { ++printouts_; }
    std::uint64_t Printouts() const { return printouts_; }

    // The open page, or nullptr.
    TrainerPage* Find(PageId id) const;
    template <class P> P* Find() const { return static_cast<P*>(Find(P::kId)); }

    // Creates the page when it is absent, shows it and makes it the active page.
    TrainerPage* Open(PageId id);
    template <class P> P* Open() { return static_cast<P*>(Open(P::kId)); }

    // Closes (destroys) the page when it is open.
    void Close(PageId id);
    void ClosePage(TrainerPage* page);

    // Opens the built-in guide (F1 on every page), or brings it to the front.
    void ShowGuide();
    QWidget* Guide() const;

    // Closes the pages that show results of the network of the training set in force: a new
    // training set makes them stale.
    void CloseAnalysisPages();

    // Ends the program at once: every page closes, nothing is asked or saved. (Closing the last
    // page otherwise asks about unsaved training first; see MayDiscardTrainedNetwork.)
    void ExitProgram();

    // The program's own page that is active, or nullptr.
    TrainerPage* ActivePage() const { return activePage_; }
    // Every open page, the most recently activated last.
    std::vector<TrainerPage*> OpenPages() const;

    // While a run goes, no page takes input except `stopControl` (and Esc, which presses it);
    // no page is activated and no page can be closed. Once the run has lasted
    // kBlockedLookDelayMs the blocked controls also look blocked (disabled), so short runs do
    // not flash.
    void BeginRun(QWidget* stopControl);
    void EndRun();
    bool RunInProgress() const { return !stopControl_.isNull(); }
    static constexpr int kBlockedLookDelayMs = 200;

signals:
    // The last page has closed.
    void LastPageClosed();
    // The network in force changed (see NoteNetworkChange).
    void networkChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TrainerPage;
    void ShowAndActivate(TrainerPage* page);
    void Place(TrainerPage* page);
    void PageClosed(TrainerPage* page);
    void NoteActivation(TrainerPage* page);
    bool BlockedDuringRun(QObject* watched, QEvent* event);
    void CloseNetworkView();
    void ShowControlsBlocked();

    NetworkState state_;
    Services services_;
    std::unique_ptr<RandomSource> runRandom_;
    std::unique_ptr<GuideWindow> guide_;
    std::array<PageFactory, kPageCount> factories_;
    std::array<TrainerPage*, kPageCount> pages_{};
    std::vector<TrainerPage*> stacking_;         // open pages, the most recently activated last
    std::vector<QPointer<TrainerPage>> created_; // pages not yet destroyed, open or closing
    TrainerPage* activePage_ = nullptr;
    QPointer<QWidget> stopControl_;
    NetworkViewFactory networkViewFactory_;
    QPointer<QWidget> networkView_;
    std::uint64_t printouts_ = 0;
    QTimer* blockedLook_ = nullptr;               // starts the disabled look of a long run
    std::vector<QPointer<QWidget>> shownBlocked_; // controls disabled for the run's look
    bool exiting_ = false;
};

} // namespace talverwick
