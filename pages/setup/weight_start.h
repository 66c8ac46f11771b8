// The range page for random starting weights.
#pragma once

#include "range_page.h"

namespace talverwick {

class WeightStart final : public RangePage {
    Q_OBJECT
public:
    static constexpr PageId kId = PageId::WeightStart;
    explicit WeightStart(TrainerApp& app);
};

} // namespace talverwick
