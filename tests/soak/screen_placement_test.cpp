// Where pages open: every page of the trainer, at its own size, opened over the page it is
// reached from, lies entirely on a 1366 x 768 and a 1280 x 1024 screen and leaves the page
// beneath recognisable (a strip of it in view); a new training file closes the pages of the old
// problem.
#include <QListWidget>
#include <QPushButton>

#include <map>
#include <optional>

#include "file_lists.h"
#include "page_placement.h"
#include "soak_support.h"

namespace talverwick::testing {
namespace {

class ScreenPlacementTest : public WholeTrainerTest {
protected:
    ScreenPlacementTest() : WholeTrainerTest({"and.net", "or.net"}) {}

    // The client size of every page, from pages opened on a trained network.
    std::map<PageId, QSize> PageSizes() {
        std::map<PageId, QSize> sizes;
        const auto note = [&](PageId id) {
            TrainerPage* page = App().Open(id);
            EXPECT_NE(page, nullptr) << int(id);
            if (page != nullptr) {
                sizes[id] = page->size();
            }
        };
        note(PageId::LoadFile);
        EXPECT_NO_FATAL_FAILURE(LoadThroughLoadPage("and.net"));
        Click(Find<QPushButton>(PageId::Perceptron, "StartTraining"));
        for (PageId id :
             {PageId::Perceptron, PageId::WeightStart, PageId::BiasStart, PageId::TestPerceptron,
              PageId::ProbeNetwork, PageId::SaveResults, PageId::PlotSSEdata, PageId::Generalize}) {
            note(id);
        }
        return sizes;
    }
};

TEST_F(ScreenPlacementTest, EveryPageOverTheOneItIsReachedFrom_LiesOnTheScreen) {
    const std::map<PageId, QSize> sizes = PageSizes();
    ASSERT_EQ(sizes.size(), kPageCount);
    // Each page and the page it is opened over; the load page also opens over the test page
    // ("Train A New Network On A New Problem").
    const std::pair<PageId, std::optional<PageId>> chain[] = {
        {PageId::LoadFile, std::nullopt},
        {PageId::Perceptron, PageId::LoadFile},
        {PageId::WeightStart, PageId::Perceptron},
        {PageId::BiasStart, PageId::Perceptron},
        {PageId::TestPerceptron, PageId::Perceptron},
        {PageId::ProbeNetwork, PageId::TestPerceptron},
        {PageId::SaveResults, PageId::TestPerceptron},
        {PageId::PlotSSEdata, PageId::TestPerceptron},
        {PageId::Generalize, PageId::TestPerceptron},
        {PageId::LoadFile, PageId::TestPerceptron},
    };
    const QMargins decoration(4, 30, 4, 4);
    for (const QRect available : {QRect(0, 0, 1366, 768 - 40), QRect(0, 0, 1280, 1024 - 40)}) {
        SCOPED_TRACE(available.width());
        std::map<PageId, QRect> placed;
        for (const auto& [id, beneath] : chain) {
            const std::optional<QRect> below =
                beneath ? std::optional<QRect>(placed.at(*beneath)) : std::nullopt;
            const QRect client = PagePlacement(sizes.at(id), decoration, available, below);
            EXPECT_EQ(client.size(), sizes.at(id));
            EXPECT_TRUE(available.contains(client.marginsAdded(decoration))) << int(id);
            if (below) { // a strip of the page beneath stays in view
                EXPECT_GE(std::max(std::abs(client.left() - below->left()),
                                   std::abs(client.top() - below->top())),
                          kCascadeStep)
                    << int(id);
            }
            placed[id] = client;
        }
    }
}

TEST_F(ScreenPlacementTest, NewTrainingFile_ClosesThePagesOfTheOldProblem) {
    App().Open(PageId::LoadFile);
    ASSERT_NO_FATAL_FAILURE(LoadThroughLoadPage("and.net"));
    Click(Find<QPushButton>(PageId::Perceptron, "StartTraining"));
    for (PageId id : {PageId::TestPerceptron, PageId::ProbeNetwork, PageId::PlotSSEdata}) {
        ASSERT_NE(App().Open(id), nullptr);
    }
    App().Open(PageId::LoadFile);
    auto* files = Find<FileList>(PageId::LoadFile, "File1");
    ASSERT_NE(files, nullptr);
    DoubleClickEntry(files, QStringLiteral("or.net"));
    Settle();

    EXPECT_EQ(State().TrainingFileName, "or.net");
    for (PageId id : {PageId::TestPerceptron, PageId::ProbeNetwork, PageId::PlotSSEdata}) {
        EXPECT_FALSE(IsOpen(id)) << int(id);
    }
    EXPECT_TRUE(IsOpen(PageId::Perceptron));
}

} // namespace
} // namespace talverwick::testing
