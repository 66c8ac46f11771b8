// When the network view repaints during a training run: at a printout, but never sooner than
// kMinIntervalMs after its last repaint (at most 20 repaints a second), whichever is rarer.
#pragma once

#include <cstdint>
#include <optional>

namespace talverwick {

class RepaintThrottle {
public:
    static constexpr std::int64_t kMinIntervalMs = 50;

    // A printout at `nowMs` (a steady clock in milliseconds): true when the view repaints for
    // it, and then it counts as the last repaint.
    bool Printout(std::int64_t nowMs) {
        if (last_ && nowMs - *last_ < kMinIntervalMs) {
            return false;
        }
        last_ = nowMs;
        return true;
    }
    // A repaint for another reason (a run ended, a new network) at `nowMs`.
    void Repainted(std::int64_t nowMs) { last_ = nowMs; }

private:
    std::optional<std::int64_t> last_;
};

} // namespace talverwick
