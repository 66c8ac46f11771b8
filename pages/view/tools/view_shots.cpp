// talverwick-view-shots: trains a network on a training file with the batch trainer's engine
// and saves a picture of the network view on it.
//
//   talverwick-view-shots <training file> <rule> <epochs> <output.png> [pattern [fields]]
//
// Run it under a display (scripts/screenshots.sh starts one with xvfb-run).
#include <QApplication>
#include <QCheckBox>
#include <QSpinBox>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "network_view.h"
#include "run_driver.h"
#include "trainer_app.h"
#include "training_file.h"

namespace talverwick {
namespace {

// A RunDisplay that drops every status, progress and button call, so a run needs no window. Only
// message texts reach stderr, and StopRequested always answers false, so the display never asks a
// run to stop.
class QuietDisplay final : public RunDisplay {
public:
    void ClearStatus() override {}
    void SetStatusVisible(bool) override {}
    void ShowStatus(const StatusLines&) override {}
    void StartProgress(std::int32_t) override {}
    void SetProgress(std::int32_t) override {}
    void HideProgress() override {}
    void SetRunButtonsVisible(bool) override {}
    // Only the text is printed; the icon and the first string are ignored.
    void ShowMessage(RunMessageIcon, std::string_view, std::string_view text) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    bool StopRequested() override { return false; }
};

// Returns 2 when there are too few arguments, 1 on any failure and 0 once the picture has been
// saved.
int Shoot(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: talverwick-view-shots FILE RULE EPOCHS OUT.png [PATTERN]\n", stderr);
        return 2;
    }
    Services services = Services::Real();
    // A fixed seed replaces the real random source, so repeated runs with the same arguments start
    // from the same random draws and give the same picture.
    services.random = std::make_unique<SeededRandomSource>(20030);
    TrainerApp app(std::move(services));
    NetworkState& state = app.State();
    if (const auto error = ReadTrainingFile(state, argv[1])) {
        std::fprintf(stderr, "%s\n", error->Message.c_str());
        return 1;
    }
    // The network is allocated only after the training file has filled in the state.
    state.AllocateNetwork();
    state.LearningRule = argv[2];
    state.RandomizeOrder = true;
    state.MinStartWeight = -0.5;
    state.MaxStartWeight = 0.5;
    state.WeightSign = kSignBoth;
    state.MinStartThreshold = -0.5;
    state.MaxStartThreshold = 0.5;
    state.ThresholdSign = kSignBoth;
    SetupBoxes boxes;
    // The setup values are texts, as if typed into the setup page's boxes; the number reader
    // passed with them below parses them.
    boxes.SweepsBox = argv[3];
    boxes.PrintSweepsBox = "1";
    // The learning rate depends on the rule: 0.10 for kRuleOrvane and 0.50 for any other rule.
    boxes.LRateBox = state.LearningRule == kRuleOrvane ? "0.10" : "0.50";
    boxes.Check1 = {1, 1};
    QuietDisplay display;
    CLocaleNumberReader numbers;
    // When StartTraining returns false, any message it gives goes through QuietDisplay to stderr.
    if (!StartTraining(state, boxes, RunSeams{app.Random(), numbers, display})) {
        return 1;
    }
    RegisterNetworkView(app);
    // OpenNetworkView returns a generic page pointer; the cast relies on the registration just
    // above having made the view.
    auto* view = static_cast<NetworkView*>(app.OpenNetworkView());
    if (view == nullptr) {
        return 1;
    }
    // Argument 5 sets the StepPattern spin box. atoi gives 0 for non-numeric text, and the spin
    // box's own range decides what an out-of-range value becomes.
    if (argc > 5) {
        view->findChild<QSpinBox*>(QStringLiteral("StepPattern"))->setValue(std::atoi(argv[5]));
    }
    // Argument 6 turns on the field view only when it is exactly "fields".
    if (argc > 6 && std::string_view(argv[6]) == "fields") {
        view->findChild<QCheckBox*>(QStringLiteral("FieldView"))->setChecked(true);
    }
    // Events are run before and after Refresh, so the changed controls and the repaint are both
    // handled before grab takes the picture.
    QApplication::processEvents();
    view->Refresh();
    QApplication::processEvents();
    // grab renders the view widget itself, and save picks the image format from the file
    // extension. A false result, such as for a bad path or extension, ends the tool with 1.
    if (!view->grab().save(QString::fromLocal8Bit(argv[4]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[4]);
        return 1;
    }
    std::printf("wrote %s\n", argv[4]);
    return 0;
}

} // namespace
} // namespace talverwick

// The QApplication must exist before Shoot makes any widget, and it lives for the whole call.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return talverwick::Shoot(argc, argv);
}
