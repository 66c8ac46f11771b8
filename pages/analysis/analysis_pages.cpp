#include "analysis_pages.h"

#include <QObject>

#include "generalize.h"
#include "plot_sse_data.h"
#include "probe_network.h"
#include "save_results.h"
#include "test_perceptron.h"
#include "trainer_app.h"

namespace talverwick {
namespace {

// Keeps the analysis pages' seams alive as long as the application object: it is its child.
class ServicesHolder final : public QObject {
public:
    ServicesHolder(QObject* parent, AnalysisServices services)
        : QObject(parent), services_(std::move(services)) {}
    AnalysisServices& Services() { return services_; }

private:
    AnalysisServices services_;
};

} // namespace

void RegisterAnalysisPages(TrainerApp& app) {
    RegisterAnalysisPages(app, AnalysisServices::Real());
}

AnalysisServices& RegisterAnalysisPages(TrainerApp& app, AnalysisServices services) {
    AnalysisServices& seams = (new ServicesHolder(&app, std::move(services)))->Services();
    app.RegisterPage(PageId::TestPerceptron,
                     [](TrainerApp& a) -> TrainerPage* { return new TestPerceptron(a); });
    app.RegisterPage(PageId::ProbeNetwork, [&seams](TrainerApp& a) -> TrainerPage* {
        return new ProbeNetwork(a, seams);
    });
    app.RegisterPage(PageId::SaveResults,
                     [&seams](TrainerApp& a) -> TrainerPage* { return new SaveResults(a, seams); });
    app.RegisterPage(PageId::PlotSSEdata,
                     [&seams](TrainerApp& a) -> TrainerPage* { return new PlotSSEdata(a, seams); });
    app.RegisterPage(PageId::Generalize,
                     [](TrainerApp& a) -> TrainerPage* { return new Generalize(a); });
    return seams;
}

} // namespace talverwick
