// The optimised epoch and evaluation sweep. They compute exactly the bits of the plain
// step-by-step routines (plain_epoch.h): every sum is formed in the same order, only the
// order of independent operations changes. Speed comes from these things:
// - Output units never influence each other while learning, so the epoch runs panel by
//   panel: up to sixteen output units go through all patterns of the epoch together, and
//   then the next sixteen. A panel's weights are copied into rows that start on cache lines
//   and hold a whole number of vectors, and its net inputs and learning factors stay in
//   registers across the whole input loop.
// - The weight change of one pattern is fused into the net-input pass of the next pattern
//   (each weight is read once per pattern instead of twice).
// - The evaluation sweep runs several patterns through each weight row at once, and keeps
//   each pattern's hits and squared errors apart until all panels are done; they are then
//   added up in file order.
// - The hot loops are compiled for x86-64-v4 (AVX-512: twice the vector registers) and AVX2
//   machines as well as for plain x86-64, picked at load time. Multiplications and additions
//   stay separate instructions (-ffp-contract=off): never a fused multiply-add.
// - The input rows of the patterns to come are fetched from memory ahead of their use.
// A learning step that could produce a value that is not finite takes a careful path that
// stops that unit's update at the first such value, like the plain rules.
//
// Lanes beyond a panel's last output unit take part in the vector arithmetic: their weights
// and learning factors are 0, and nothing reads their results.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "learning.h"

namespace talverwick {
namespace {

// TALVERWICK_EPOCH_ONE_TARGET builds the epoch for the instruction set the compiler is told
// (the tests build an AVX2 copy this way, whatever machine they run on).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) &&                             \
    !defined(TALVERWICK_EPOCH_ONE_TARGET)
#define TALVERWICK_HOT __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define TALVERWICK_HOT
#endif
#define TALVERWICK_INLINE inline __attribute__((always_inline))

// Weights and thresholds stay far below the double range while their magnitude bound stays
// below this; past it every step is checked value by value.
constexpr double kSafeMagnitude = 1e300;

// Four doubles handled as one vector (one AVX instruction, two SSE2 ones). A scalar in an
// expression with lanes stands for four copies of itself. (Eight-lane AVX-512 vectors were
// tried and were slower on the machines this was measured on.)
constexpr std::size_t kLanes = 4;
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));
// Vectors of output units in one panel, and the panel's width in output units.
constexpr std::size_t kPanelVectors = 4;
constexpr std::size_t kPanelLanes = kLanes * kPanelVectors;
// Bytes a panel's weight rows are aligned to.
constexpr std::size_t kRowAlignment = 64;

// The lane helpers and kernels below are always inlined, so how a vector would be passed to
// a real call (which differs with and without AVX) never matters.
#pragma GCC diagnostic ignored "-Wpsabi"

TALVERWICK_INLINE Lanes Load(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
TALVERWICK_INLINE void Store(double* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}

// Calls work(std::integral_constant<std::size_t, R>{}) for the R that equals `row`, where R
// runs over the rows of the rule table and kNoRule. Each row's functions are then called by
// name inside `work`, so they are inlined (the only call left per unit is exp itself), and
// the choice of rule is made once per loop, not once per unit.
template <typename Work, std::size_t... R>
TALVERWICK_INLINE void WithRowAs(std::size_t row, Work&& work, std::index_sequence<R...>) {
    static_cast<void>(
        ((row == R ? (work(std::integral_constant<std::size_t, R>{}), true) : false) || ...));
}
template <typename Work> TALVERWICK_INLINE void WithRow(std::size_t row, Work&& work) {
    WithRowAs(row, work, std::make_index_sequence<kLearningRules.size() + 1>{});
}

// The response of a unit whose type is row R of the rule table; kNoRule keeps `previous`.
template <std::size_t R> TALVERWICK_INLINE double ResponseOf(double net, double previous) {
    if constexpr (R < kLearningRules.size()) {
        constexpr auto activation = kLearningRules[R].Activation; // a call the compiler inlines
        return activation(net);
    } else {
        return previous;
    }
}

// The factor of rule R; 0 for kNoRule.
template <std::size_t R> TALVERWICK_INLINE double FactorOf(double rate, const UnitStep& unit) {
    if constexpr (R < kLearningRules.size()) {
        constexpr auto factor = kLearningRules[R].Factor;
        return factor(rate, unit);
    } else {
        return 0.0;
    }
}

// Larger of `bound` and |v|; a value that is not a number makes the bound NaN, which fails
// every safety test.
double Widen(double bound, double v) {
    const double a = std::fabs(v);
    return (a <= bound || std::isnan(bound)) ? bound : a;
}

// The largest |x_i|, i = 1..count; NaN when some x_i is NaN. Without their sign bit the bit
// patterns of doubles order like the magnitudes, with every NaN above infinity.
TALVERWICK_HOT double LargestMagnitude(const double* x, std::int32_t count) {
    using Bits = std::uint64_t __attribute__((vector_size(4 * sizeof(std::uint64_t))));
    constexpr std::uint64_t kMagnitude = ~(std::uint64_t{1} << 63);
    constexpr int kChains = 4; // independent maxima, so the comparisons overlap
    Bits largest[kChains] = {};
    std::int32_t i = 1;
    for (; i + 4 * kChains - 1 <= count; i += 4 * kChains) {
        for (int k = 0; k < kChains; ++k) {
            Bits bits;
            std::memcpy(&bits, x + i + 4 * k, sizeof bits);
            bits &= kMagnitude;
            largest[k] = bits > largest[k] ? bits : largest[k];
        }
    }
    std::uint64_t result = 0;
    for (const Bits& chain : largest) {
        result = std::max({result, chain[0], chain[1], chain[2], chain[3]});
    }
    for (; i <= count; ++i) {
        std::uint64_t bits;
        std::memcpy(&bits, x + i, sizeof bits);
        result = std::max(result, bits & kMagnitude);
    }
    double value;
    std::memcpy(&value, &result, sizeof value);
    return value;
}

// The weights into one panel of output units (first..first + count - 1), copied out of the
// weight table: lane l of row i is the weight from input i into output first + l; the lanes
// past `count` are zero. Rows start on cache lines and hold a whole number of vectors. Like
// a span, it hands out writable rows through any reference.
class PanelWeights {
public:
    void CopyFrom(const Table2D<ConnectionRecord>& weights, std::int32_t first,
                  std::int32_t count) {
        inputs_ = weights.Rows();
        first_ = first;
        count_ = count;
        width_ = (static_cast<std::size_t>(count) + kLanes - 1) / kLanes * kLanes;
        const std::size_t size = static_cast<std::size_t>(inputs_) * width_;
        storage_.assign(size + kRowAlignment / sizeof(double), 0.0);
        void* start = storage_.data();
        std::size_t space = storage_.size() * sizeof(double);
        rows_ =
            static_cast<double*>(std::align(kRowAlignment, size * sizeof(double), start, space));
        for (std::int32_t i = 1; i <= inputs_; ++i) {
            const ConnectionRecord* from = weights.Row(i) + first;
            double* to = Row(i);
            for (std::int32_t l = 0; l < count; ++l) {
                to[l] = from[l].Weight;
            }
        }
    }

    void CopyTo(Table2D<ConnectionRecord>& weights) const {
        for (std::int32_t i = 1; i <= inputs_; ++i) {
            ConnectionRecord* to = weights.Row(i) + first_;
            const double* from = Row(i);
            for (std::int32_t l = 0; l < count_; ++l) {
                to[l].Weight = from[l];
            }
        }
    }

    double* Row(std::int32_t i) const { return rows_ + static_cast<std::size_t>(i - 1) * width_; }
    std::int32_t Inputs() const { return inputs_; }
    std::int32_t Count() const { return count_; }
    std::size_t Width() const { return width_; } // lanes per row, a multiple of kLanes

private:
    std::vector<double> storage_;
    double* rows_ = nullptr; // row 1
    std::size_t width_ = 0;
    std::int32_t inputs_ = 0;
    std::int32_t first_ = 0;
    std::int32_t count_ = 0;
};

// Net inputs of B patterns for the K vectors of a panel: net_l = x_i * w_il + net_l over
// i = 1..inputs, from zero, for each pattern. The B rows from `ahead` on are fetched into the
// cache on the way.
template <int K, int B>
TALVERWICK_INLINE void NetKernel(const PanelWeights& w, const double* const* x, double* const* net,
                                 const double* ahead) {
    const double* xb[B];
    Lanes sum[B][K];
    for (int b = 0; b < B; ++b) {
        xb[b] = x[b];
        for (int k = 0; k < K; ++k) {
            sum[b][k] = Lanes{};
        }
    }
    const std::int32_t inputs = w.Inputs();
    const std::size_t stride = w.Width();
    const double* row = w.Row(1);
    for (std::int32_t i = 1; i <= inputs; ++i, row += stride) {
        __builtin_prefetch(ahead + B * i);
        for (int b = 0; b < B; ++b) {
            const double xi = xb[b][i];
            for (int k = 0; k < K; ++k) {
                sum[b][k] = xi * Load(row + kLanes * k) + sum[b][k];
            }
        }
    }
    for (int b = 0; b < B; ++b) {
        for (int k = 0; k < K; ++k) {
            Store(net[b] + kLanes * k, sum[b][k]);
        }
    }
}

template <int B>
TALVERWICK_INLINE void NetInputsOf(const PanelWeights& w, const double* const* x,
                                   double* const* net, const double* ahead) {
    static_assert(kPanelVectors == 4);
    switch (w.Width() / kLanes) {
    case 1:
        NetKernel<1, B>(w, x, net, ahead);
        break;
    case 2:
        NetKernel<2, B>(w, x, net, ahead);
        break;
    case 3:
        NetKernel<3, B>(w, x, net, ahead);
        break;
    default:
        NetKernel<4, B>(w, x, net, ahead);
        break;
    }
}

// Net inputs of one pattern (input row x) into the panel's lanes of `net`.
TALVERWICK_HOT void NetInputs(const PanelWeights& w, const double* x, double* net) {
    NetInputsOf<1>(w, &x, &net, x);
}

// Patterns per batch of the evaluation sweep: as many as keep twelve vectors of sums in
// registers (eight for the narrowest panel).
constexpr std::int32_t kMaxBatch = 8;
std::int32_t SweepBatch(const PanelWeights& w) {
    const auto vectors = static_cast<std::int32_t>(w.Width() / kLanes);
    return vectors == 1 ? kMaxBatch : 12 / vectors;
}

// Net inputs of `count` patterns (up to SweepBatch) in one pass over the panel's weights.
TALVERWICK_HOT void BatchNetInputs(const PanelWeights& w, std::int32_t count,
                                   const double* const* x, double* const* net,
                                   const double* ahead) {
    switch (count) {
    case 8:
        NetInputsOf<8>(w, x, net, ahead);
        break;
    case 6:
        NetInputsOf<6>(w, x, net, ahead);
        break;
    case 4:
        NetInputsOf<4>(w, x, net, ahead);
        break;
    case 3:
        NetInputsOf<3>(w, x, net, ahead);
        break;
    default:
        for (std::int32_t b = 0; b < count; ++b) {
            NetInputsOf<1>(w, x + b, net + b, ahead);
        }
        break;
    }
}

// For the K vectors of a panel: w_il = c_l * x_i + w_il, and with the changed weight the
// next pattern's net_l = x'_i * w_il + net_l, from zero, in input order. `ahead` is the
// input row wanted after the next one; it is fetched into the cache on the way.
template <int K>
TALVERWICK_INLINE void ChangeAndNetKernel(const PanelWeights& w, const double* x, const double* c,
                                          const double* nextX, const double* ahead,
                                          double* nextNet) {
    Lanes factor[K];
    Lanes sum[K];
    for (int k = 0; k < K; ++k) {
        factor[k] = Load(c + kLanes * k);
        sum[k] = Lanes{};
    }
    const std::int32_t inputs = w.Inputs();
    const std::size_t stride = w.Width();
    double* row = w.Row(1);
    for (std::int32_t i = 1; i <= inputs; ++i, row += stride) {
        __builtin_prefetch(ahead + i);
        const double xi = x[i];
        Lanes changed[K];
        for (int k = 0; k < K; ++k) {
            changed[k] = factor[k] * xi + Load(row + kLanes * k);
            Store(row + kLanes * k, changed[k]);
        }
        // Read only now, so the compiler broadcasts it straight from memory.
        const double nextXi = nextX[i];
        for (int k = 0; k < K; ++k) {
            sum[k] = nextXi * changed[k] + sum[k];
        }
    }
    for (int k = 0; k < K; ++k) {
        Store(nextNet + kLanes * k, sum[k]);
    }
}

TALVERWICK_HOT void ChangeAndNetInputs(const PanelWeights& w, const double* x, const double* c,
                                       const double* nextX, const double* ahead, double* nextNet) {
    static_assert(kPanelVectors == 4);
    switch (w.Width() / kLanes) {
    case 1:
        ChangeAndNetKernel<1>(w, x, c, nextX, ahead, nextNet);
        break;
    case 2:
        ChangeAndNetKernel<2>(w, x, c, nextX, ahead, nextNet);
        break;
    case 3:
        ChangeAndNetKernel<3>(w, x, c, nextX, ahead, nextNet);
        break;
    default:
        ChangeAndNetKernel<4>(w, x, c, nextX, ahead, nextNet);
        break;
    }
}

// w_il = c_l * x_i + w_il for every weight of the panel (the last pattern of an epoch).
TALVERWICK_HOT void ChangeOnly(const PanelWeights& w, const double* x, const double* c) {
    const std::size_t stride = w.Width();
    for (std::int32_t i = 1; i <= w.Inputs(); ++i) {
        double* row = w.Row(i);
        const double xi = x[i];
        for (std::size_t l = 0; l < stride; l += kLanes) {
            Store(row + l, Load(c + l) * xi + Load(row + l));
        }
    }
}

// The output layer during one epoch, gathered from the unit records into plain arrays
// (index 1..M, then room for a panel's spare lanes) and scattered back at the end.
struct OutputLayer {
    // `kinds` when the units' types differ.
    static constexpr std::size_t kMixedKinds = kNoRule + 1;

    std::size_t outputs = 0;
    std::vector<std::size_t> kind; // row of the rule table whose unit type the unit has
    std::size_t kinds = kNoRule;   // the row all units share, or kMixedKinds
    std::vector<double> threshold, activation, error, desired, net, nextNet, change;

    void Gather(const NetworkState& state) {
        outputs = static_cast<std::size_t>(state.NumOutputs);
        const std::size_t size = outputs + 1 + kPanelLanes;
        kind.assign(size, kNoRule);
        kinds = kNoRule;
        for (auto* v : {&threshold, &activation, &error, &desired, &net, &nextNet, &change}) {
            v->assign(size, 0.0);
        }
        for (std::size_t j = 1; j <= outputs; ++j) {
            const UnitRecord& unit = state.OutputUnits[j];
            kind[j] = UnitTypeIndex(unit.ActivationType);
            kinds = j == 1 || kind[j] == kinds ? kind[j] : kMixedKinds;
            threshold[j] = unit.Threshold;
            activation[j] = unit.Activation;
        }
    }

    void Scatter(NetworkState& state, const double* lastInputs) const {
        for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
            state.InputUnits[static_cast<std::size_t>(i)].Activation = lastInputs[i];
        }
        for (std::size_t j = 1; j <= outputs; ++j) {
            UnitRecord& unit = state.OutputUnits[j];
            unit.Threshold = threshold[j];
            unit.NetInput = net[j];
            unit.Activation = activation[j];
            unit.Error = error[j];
            unit.Desired = desired[j];
        }
    }

    // For units first..last: net_j = theta_j + net_j, the activation, e_j = t_j - a_j, for
    // pattern row `target`; lane l of `netLanes` is the net input of unit first + l.
    TALVERWICK_INLINE void Respond(std::size_t first, std::size_t last, const double* target,
                                   double* netLanes) {
        if (kinds == kMixedKinds) {
            for (std::size_t j = first; j <= last; ++j) {
                WithRow(kind[j], [&](auto r) { RespondUnit<r>(j, target, netLanes[j - first]); });
            }
            return;
        }
        WithRow(kinds, [&](auto r) {
            for (std::size_t j = first; j <= last; ++j) {
                RespondUnit<r>(j, target, netLanes[j - first]);
            }
        });
    }

    // The factor c_j of rule `rule` (a row of the rule table) for units first..last.
    void Factors(std::size_t first, std::size_t last, std::size_t rule, double eta,
                 const double* netLanes) {
        WithRow(rule, [&](auto r) {
            for (std::size_t j = first; j <= last; ++j) {
                const UnitStep unit{netLanes[j - first], activation[j], error[j], desired[j]};
                change[j] = FactorOf<r>(eta, unit);
            }
        });
    }

private:
    template <std::size_t R>
    TALVERWICK_INLINE void RespondUnit(std::size_t j, const double* target, double& netInput) {
        netInput = threshold[j] + netInput;
        activation[j] = ResponseOf<R>(netInput, activation[j]);
        error[j] = target[j] - activation[j];
        desired[j] = target[j];
    }
};

// The largest |values[j]| for j = first..last (NaN when one is NaN).
double Largest(const std::vector<double>& values, std::size_t first, std::size_t last) {
    double largest = 0.0;
    for (std::size_t j = first; j <= last; ++j) {
        largest = Widen(largest, values[j]);
    }
    return largest;
}

// The careful change of every unit of the panel: stops a unit at its first value that is
// not finite. Returns the number of units cut short.
std::int64_t CarefulChange(const PanelWeights& w, OutputLayer& layer, std::size_t first,
                           const double* x, bool learnThresholds) {
    std::int64_t overflows = 0;
    for (std::int32_t l = 0; l < w.Count(); ++l) {
        const std::size_t j = first + static_cast<std::size_t>(l);
        const double c = layer.change[j];
        bool finite = true;
        for (std::int32_t i = 1; i <= w.Inputs() && finite; ++i) {
            double& weight = w.Row(i)[l];
            const double changed = c * x[i] + weight;
            finite = std::isfinite(changed);
            if (finite) {
                weight = changed;
            }
        }
        if (finite && learnThresholds) {
            const double changed = c + layer.threshold[j];
            finite = std::isfinite(changed);
            if (finite) {
                layer.threshold[j] = changed;
            }
        }
        overflows += finite ? 0 : 1;
    }
    return overflows;
}

double LargestWeight(const PanelWeights& w) {
    double largest = 0.0;
    for (std::int32_t i = 1; i <= w.Inputs(); ++i) {
        const double* row = w.Row(i);
        for (std::int32_t l = 0; l < w.Count(); ++l) {
            largest = Widen(largest, row[l]);
        }
    }
    return largest;
}

// Bounds on |w| and |theta| that let a change skip the value-by-value checks.
struct MagnitudeBounds {
    double weight = 0.0;
    double threshold = 0.0;

    bool Allow(double factor, double input) const {
        return factor * input + weight < kSafeMagnitude && factor + threshold < kSafeMagnitude;
    }
    void Grow(double factor, double input) {
        weight = weight + factor * input;
        threshold = threshold + factor;
    }
};

// One epoch of learning for the panel of output units first..first + w.Count() - 1, whose
// weights `w` holds: Learn(q) for q = 1..NumPatterns, then Finish().
class PanelEpoch {
public:
    PanelEpoch(const NetworkState& state, OutputLayer& layer, const PanelWeights& w,
               std::size_t first)
        : state_(state), layer_(layer), w_(w), first_(first),
          last_(first + static_cast<std::size_t>(w.Count()) - 1),
          rule_(RuleIndex(state.LearningRule)), net_(layer.net.data() + first),
          nextNet_(layer.nextNet.data() + first), x_(InputRow(1)) {
        ResetBounds();
        largestX_ = LargestMagnitude(x_, state.NumInputs);
        NetInputs(w_, x_, net_);
    }

    // Presents the pattern at position q (its net inputs are ready), lets the panel learn
    // from it and computes the net inputs of the pattern at q + 1 with the changed weights.
    void Learn(std::int32_t q) {
        const std::int32_t p = state_.PatternOrder[static_cast<std::size_t>(q)];
        layer_.Respond(first_, last_, state_.DesiredOutputs.Row(p), net_);
        layer_.Factors(first_, last_, rule_, state_.LearningRate, net_);
        const bool lastPattern = q == state_.NumPatterns;
        const double* nextX = lastPattern ? nullptr : InputRow(q + 1);
        const double nextLargestX = lastPattern ? 0.0 : LargestMagnitude(nextX, state_.NumInputs);
        Change(nextX, FetchAhead(q + 2));
        if (!lastPattern) {
            std::swap(net_, nextNet_);
            x_ = nextX;
            largestX_ = nextLargestX;
        }
    }

    // Leaves the last pattern's net inputs in layer.net; returns the units cut short.
    std::int64_t Finish() {
        if (net_ != layer_.net.data() + first_) {
            std::copy(net_, net_ + w_.Count(), layer_.net.data() + first_);
        }
        return overflows_;
    }

private:
    const double* InputRow(std::int32_t q) const {
        return state_.InputPatterns.Row(state_.PatternOrder[static_cast<std::size_t>(q)]);
    }

    // Starts fetching the rows of the pattern at position q; returns its input row (the
    // current one when there is no such pattern).
    const double* FetchAhead(std::int32_t q) const {
        if (q > state_.NumPatterns) {
            return x_;
        }
        const std::int32_t p = state_.PatternOrder[static_cast<std::size_t>(q)];
        __builtin_prefetch(state_.DesiredOutputs.Row(p) + first_);
        return state_.InputPatterns.Row(p);
    }

    void ResetBounds() { bounds_ = {LargestWeight(w_), Largest(layer_.threshold, first_, last_)}; }

    // True when no weight or threshold the change produces can leave the double range.
    bool Safe(double factor) {
        if (factor * 0.0 != 0.0) {
            return false;
        }
        if (!bounds_.Allow(factor, largestX_)) {
            ResetBounds();
        }
        return bounds_.Allow(factor, largestX_);
    }

    // The learning step of the rule with the present factors, fused with the next pattern's
    // net inputs when there is a next pattern (nextX not null).
    void Change(const double* nextX, const double* ahead) {
        const double* c = layer_.change.data() + first_;
        const double factor = rule_ == kNoRule ? 0.0 : Largest(layer_.change, first_, last_);
        if (rule_ == kNoRule) {
            if (nextX != nullptr) {
                NetInputs(w_, nextX, nextNet_);
            }
        } else if (Safe(factor)) {
            if (nextX != nullptr) {
                ChangeAndNetInputs(w_, x_, c, nextX, ahead, nextNet_);
            } else {
                ChangeOnly(w_, x_, c);
            }
            ChangeThresholds();
            bounds_.Grow(factor, largestX_);
        } else {
            overflows_ += CarefulChange(w_, layer_, first_, x_, !state_.FreezeThresholds);
            ResetBounds();
            if (nextX != nullptr) {
                NetInputs(w_, nextX, nextNet_);
            }
        }
    }

    void ChangeThresholds() {
        if (!state_.FreezeThresholds) {
            for (std::size_t j = first_; j <= last_; ++j) {
                layer_.threshold[j] = layer_.change[j] + layer_.threshold[j];
            }
        }
    }

    const NetworkState& state_;
    OutputLayer& layer_;
    const PanelWeights& w_;
    const std::size_t first_;
    const std::size_t last_;
    const std::size_t rule_; // row of the rule table, kNoRule for none
    double* net_;            // lane l: net input of unit first + l for the present pattern
    double* nextNet_;        // the same for the next pattern
    const double* x_;        // input row of the present pattern
    double largestX_ = 0.0;
    MagnitudeBounds bounds_;
    std::int64_t overflows_ = 0;
};

// The evaluation sweep of one panel: adds each pattern's hits to patternHits[p] and its
// squared errors, in unit order, to patternSse[p]. Leaves the last pattern in `layer`.
void SweepPanel(const NetworkState& state, OutputLayer& layer, const PanelWeights& w,
                std::size_t first, std::vector<double>& batch, std::int32_t* patternHits,
                double* patternSse) {
    const std::int32_t patterns = state.NumPatterns;
    const std::size_t last = first + static_cast<std::size_t>(w.Count()) - 1;
    const std::int32_t size = SweepBatch(w);
    const std::size_t width = w.Width();
    batch.assign(width * static_cast<std::size_t>(size), 0.0);
    double* net[kMaxBatch];
    const double* x[kMaxBatch];
    for (std::int32_t start = 1; start <= patterns; start += size) {
        const std::int32_t count = std::min(size, patterns - start + 1);
        for (std::int32_t b = 0; b < count; ++b) {
            net[b] = batch.data() + width * static_cast<std::size_t>(b);
            x[b] = state.InputPatterns.Row(start + b);
        }
        // The rows of the batch after the next one, fetched into the cache on the way (the
        // current batch's own rows when there is no such full batch).
        const bool fullBatchLater = start + 3 * size - 1 <= patterns;
        const double* ahead = state.InputPatterns.Row(fullBatchLater ? start + 2 * size : start);
        BatchNetInputs(w, count, x, net, ahead);
        for (std::int32_t b = 0; b < count; ++b) {
            const std::int32_t p = start + b;
            layer.Respond(first, last, state.DesiredOutputs.Row(p), net[b]);
            std::int32_t hits = 0;
            double sse = patternSse[p];
            for (std::size_t j = first; j <= last; ++j) {
                const double e = layer.error[j];
                hits += (e * e < state.HitCriterion) ? 1 : 0;
                sse = sse + e * e;
            }
            patternHits[p] += hits;
            patternSse[p] = sse;
            if (p == patterns) {
                std::copy(net[b], net[b] + w.Count(), layer.net.data() + first);
            }
        }
    }
}

// Runs `work(weights, first)` for each panel of output units in turn, with the panel's
// weights copied out of the table into `weights`; copies them back when `store` is true.
template <typename Work>
void ForEachPanel(NetworkState& state, PanelWeights& weights, bool store, Work work) {
    for (std::int32_t first = 1; first <= state.NumOutputs;
         first += static_cast<std::int32_t>(kPanelLanes)) {
        const std::int32_t count =
            std::min(static_cast<std::int32_t>(kPanelLanes), state.NumOutputs - first + 1);
        weights.CopyFrom(state.Weights, first, count);
        work(weights, static_cast<std::size_t>(first));
        if (store) {
            weights.CopyTo(state.Weights);
        }
    }
}

} // namespace

struct EpochWorkspace::Buffers {
    PanelWeights weights;
    OutputLayer layer;
    std::vector<double> batch;             // net inputs of a sweep's batch of patterns
    std::vector<std::int32_t> patternHits; // per pattern, summed over the panels
    std::vector<double> patternSse;        // per pattern, summed over the panels
};

EpochWorkspace::EpochWorkspace() : buffers_(std::make_unique<Buffers>()) {}
EpochWorkspace::~EpochWorkspace() = default;
EpochWorkspace::EpochWorkspace(EpochWorkspace&&) noexcept = default;
EpochWorkspace& EpochWorkspace::operator=(EpochWorkspace&&) noexcept = default;

EpochOutcome TrainEpoch(NetworkState& state, RandomSource& random, EpochWorkspace& workspace) {
    ShufflePatternOrder(state, random);
    EpochOutcome outcome;
    if (state.NumPatterns < 1) {
        return outcome;
    }
    EpochWorkspace::Buffers& buffers = workspace.Get();
    OutputLayer& layer = buffers.layer;
    layer.Gather(state);
    ForEachPanel(state, buffers.weights, true, [&](const PanelWeights& weights, std::size_t first) {
        PanelEpoch epoch(state, layer, weights, first);
        for (std::int32_t q = 1; q <= state.NumPatterns; ++q) {
            epoch.Learn(q);
        }
        outcome.Overflows += epoch.Finish();
    });
    const std::int32_t last = state.PatternOrder[static_cast<std::size_t>(state.NumPatterns)];
    layer.Scatter(state, state.InputPatterns.Row(last));
    return outcome;
}

EpochOutcome TrainEpoch(NetworkState& state, RandomSource& random) {
    EpochWorkspace workspace;
    return TrainEpoch(state, random, workspace);
}

void EvaluationSweep(NetworkState& state, EpochWorkspace& workspace) {
    state.Hits = 0;
    state.TotalSse = 0.0;
    const std::int32_t patterns = state.NumPatterns;
    if (patterns < 1) {
        return;
    }
    EpochWorkspace::Buffers& buffers = workspace.Get();
    OutputLayer& layer = buffers.layer;
    layer.Gather(state);
    buffers.patternHits.assign(static_cast<std::size_t>(patterns) + 1, 0);
    buffers.patternSse.assign(static_cast<std::size_t>(patterns) + 1, 0.0);
    ForEachPanel(state, buffers.weights, false,
                 [&](const PanelWeights& weights, std::size_t first) {
                     SweepPanel(state, layer, weights, first, buffers.batch,
                                buffers.patternHits.data(), buffers.patternSse.data());
                 });
    for (std::size_t p = 1; p <= static_cast<std::size_t>(patterns); ++p) {
        state.Hits = buffers.patternHits[p] + state.Hits;
        state.TotalSse = state.TotalSse + buffers.patternSse[p];
    }
    layer.Scatter(state, state.InputPatterns.Row(patterns));
}

void EvaluationSweep(NetworkState& state) {
    EpochWorkspace workspace;
    EvaluationSweep(state, workspace);
}

} // namespace talverwick
