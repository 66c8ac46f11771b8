// Test double for the report's clock: always the same moment.
#pragma once

#include <QDateTime>

#include <utility>

#include "report_clock.h"

namespace talverwick {

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime moment) : moment_(std::move(moment)) {}
    QDateTime Now() const override { return moment_; }

private:
    QDateTime moment_;
};

} // namespace talverwick
