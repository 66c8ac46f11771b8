// The clock the results report reads its date and time from, behind a seam so that tests
// and the batch trainer can fix the moment.
#pragma once

#include <QDateTime>

namespace talverwick {

class Clock {
public:
    virtual ~Clock() = default;
    // The current local date and time.
    virtual QDateTime Now() const = 0;
};

// The system's clock.
class SystemClock final : public Clock {
public:
    QDateTime Now() const override;
};

} // namespace talverwick
