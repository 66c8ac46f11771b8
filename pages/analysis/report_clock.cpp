/*
 * Reads the system's local date and time for the results report.
 */
#include "report_clock.h"

namespace talverwick {

QDateTime SystemClock::Now() const {
    return QDateTime::currentDateTime();
}

} // namespace talverwick
