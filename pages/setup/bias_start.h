// The range page for random starting thresholds (biases).
#pragma once

#include "range_page.h"

namespace talverwick {

class BiasStart final : public RangePage {
    Q_OBJECT
public:
    static constexpr PageId kId = PageId::BiasStart;
    explicit BiasStart(TrainerApp& app);
};

} // namespace talverwick
