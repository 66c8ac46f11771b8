// The application's page registry: one slot per page id, the last id included.
#include <set>

#include "analysis_test_support.h"

namespace talverwick::testing {
namespace {

class PageRegistryTest : public AnalysisPageTest {};

TEST_F(PageRegistryTest, OpenEveryPageId_EachPageGetsItsOwnSlot) {
    std::set<TrainerPage*> opened;
    for (std::size_t k = 0; k < kPageCount; ++k) {
        const auto id = static_cast<PageId>(k);
        App().RegisterPage(id, [this, id](TrainerApp& app) -> TrainerPage* {
            return new StandInPage(app, id, log_);
        });
        TrainerPage* page = App().Open(id);
        ASSERT_NE(page, nullptr) << "page id " << k;
        opened.insert(page);
    }
    EXPECT_EQ(opened.size(), kPageCount);
    EXPECT_EQ(App().OpenPages().size(), kPageCount);
    for (std::size_t k = 0; k < kPageCount; ++k) {
        const auto id = static_cast<PageId>(k);
        EXPECT_EQ(log_.created[id], 1) << "page id " << k;
        EXPECT_NE(App().Find(id), nullptr) << "page id " << k;
    }
    EXPECT_EQ(kPageCount, static_cast<std::size_t>(PageId::Generalize) + 1);
}

} // namespace
} // namespace talverwick::testing
