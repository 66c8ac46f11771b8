// The optimised epoch and evaluation sweep. They compute exactly the bits of the plain
// step-by-step routines (plain_epoch.h): every sum is formed in the same order, only the
// order of independent stores changes. Speed comes from three things:
// - the loops over output units are innermost and vectorised;
// - the weight change of one pattern is fused into the net-input pass of the next pattern
//   (each weight is read once per pattern instead of twice);
// - the evaluation sweep runs several patterns through each weight row at once.
// A learning step that could produce a value that is not finite takes a careful path that
// stops that unit's update at the first such value, like the plain rules.
#include <algorithm>
#include <cmath>
#include <vector>

#include "activation.h"
#include "learning.h"

namespace talverwick {
namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TALVERWICK_HOT __attribute__((target_clones("avx2", "default")))
#else
#define TALVERWICK_HOT
#endif

// Weights and thresholds stay far below the double range while their magnitude bound stays
// below this; past it every step is checked value by value.
constexpr double kSafeMagnitude = 1e300;
// Patterns per weight row in the evaluation sweep.
constexpr std::int32_t kSweepBatch = 4;

enum class Kind : unsigned char { None, Binary, IntDev, Value };
enum class Rule : unsigned char { None, Delta, Gradient, Orvane };

Kind KindOf(const std::string& type) {
    if (type == kTypeBinary) {
        return Kind::Binary;
    }
    if (type == kTypeIntDev) {
        return Kind::IntDev;
    }
    if (type == kTypeValue) {
        return Kind::Value;
    }
    return Kind::None;
}

Rule RuleOf(const std::string& rule) {
    if (rule == kRuleDelta) {
        return Rule::Delta;
    }
    if (rule == kRuleGradient) {
        return Rule::Gradient;
    }
    if (rule == kRuleOrvane) {
        return Rule::Orvane;
    }
    return Rule::None;
}

double Activate(Kind kind, double net, double previous) {
    switch (kind) {
    case Kind::Binary:
        return StepActivation(net);
    case Kind::IntDev:
        return LogisticActivation(net);
    case Kind::Value:
        return GaussianActivation(net);
    case Kind::None:
        break;
    }
    return previous;
}

// Larger of `bound` and |v|; a value that is not a number makes the bound NaN, which fails
// every safety test.
double Widen(double bound, double v) {
    const double a = std::fabs(v);
    return (a <= bound || std::isnan(bound)) ? bound : a;
}

// The output layer during one epoch, gathered from the unit records into plain arrays
// (index 1..M) and scattered back at the end.
struct OutputLayer {
    std::vector<Kind> kind;
    std::vector<double> threshold, activation, error, desired, net, nextNet, change;

    void Gather(const NetworkState& state) {
        const auto size = static_cast<std::size_t>(state.NumOutputs) + 1;
        kind.assign(size, Kind::None);
        for (auto* v : {&threshold, &activation, &error, &desired, &net, &nextNet, &change}) {
            v->assign(size, 0.0);
        }
        for (std::size_t j = 1; j < size; ++j) {
            const UnitRecord& unit = state.OutputUnits[j];
            kind[j] = KindOf(unit.ActivationType);
            threshold[j] = unit.Threshold;
            activation[j] = unit.Activation;
        }
    }

    void Scatter(NetworkState& state, const double* lastInputs, const double* lastNet) const {
        for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
            state.InputUnits[static_cast<std::size_t>(i)].Activation = lastInputs[i];
        }
        for (std::size_t j = 1; j < kind.size(); ++j) {
            UnitRecord& unit = state.OutputUnits[j];
            unit.Threshold = threshold[j];
            unit.NetInput = lastNet[j];
            unit.Activation = activation[j];
            unit.Error = error[j];
            unit.Desired = desired[j];
        }
    }

    // net_j = theta_j + net_j, the activation, e_j = t_j - a_j, for pattern row `target`.
    void Respond(const double* target, double* netInputs) {
        for (std::size_t j = 1; j < kind.size(); ++j) {
            netInputs[j] = threshold[j] + netInputs[j];
            activation[j] = Activate(kind[j], netInputs[j], activation[j]);
            error[j] = target[j] - activation[j];
            desired[j] = target[j];
        }
    }
};

// net_j = x_i * w_ij + net_j over i, from zero. Returns the largest |x_i|.
TALVERWICK_HOT double NetInputs(const Table2D<ConnectionRecord>& weights, std::int32_t inputs,
                                std::int32_t outputs, const double* x, double* net) {
    std::fill(net + 1, net + outputs + 1, 0.0);
    double largest = 0.0;
    for (std::int32_t i = 1; i <= inputs; ++i) {
        const ConnectionRecord* w = weights.Row(i);
        const double xi = x[i];
        largest = Widen(largest, xi);
#pragma omp simd
        for (std::int32_t j = 1; j <= outputs; ++j) {
            net[j] = xi * w[j].Weight + net[j];
        }
    }
    return largest;
}

// w_ij = c_j * x_i + w_ij for every connection, and at the same time the next pattern's
// net_j = x'_i * w_ij + net_j with the changed weight. Returns the largest |x'_i|.
TALVERWICK_HOT double ChangeAndNetInputs(Table2D<ConnectionRecord>& weights, std::int32_t inputs,
                                         std::int32_t outputs, const double* x, const double* c,
                                         const double* nextX, double* nextNet) {
    std::fill(nextNet + 1, nextNet + outputs + 1, 0.0);
    double largest = 0.0;
    for (std::int32_t i = 1; i <= inputs; ++i) {
        ConnectionRecord* w = weights.Row(i);
        const double xi = x[i];
        const double nxi = nextX[i];
        largest = Widen(largest, nxi);
#pragma omp simd
        for (std::int32_t j = 1; j <= outputs; ++j) {
            const double changed = c[j] * xi + w[j].Weight;
            w[j].Weight = changed;
            nextNet[j] = nxi * changed + nextNet[j];
        }
    }
    return largest;
}

// w_ij = c_j * x_i + w_ij for every connection (the last pattern of an epoch).
TALVERWICK_HOT void Change(Table2D<ConnectionRecord>& weights, std::int32_t inputs,
                           std::int32_t outputs, const double* x, const double* c) {
    for (std::int32_t i = 1; i <= inputs; ++i) {
        ConnectionRecord* w = weights.Row(i);
        const double xi = x[i];
#pragma omp simd
        for (std::int32_t j = 1; j <= outputs; ++j) {
            w[j].Weight = c[j] * xi + w[j].Weight;
        }
    }
}

// The rule's factor c_j, formed left to right as the rules write their products.
void Factors(Rule rule, double eta, OutputLayer& layer, const double* net) {
    const double twoPi = -2.0 * Pi();
    for (std::size_t j = 1; j < layer.kind.size(); ++j) {
        const double a = layer.activation[j];
        const double e = layer.error[j];
        switch (rule) {
        case Rule::Delta:
            layer.change[j] = eta * e;
            break;
        case Rule::Gradient:
            layer.change[j] = eta * ((1.0 - a) * a) * e;
            break;
        case Rule::Orvane: {
            const double d = twoPi * net[j] * a;
            layer.change[j] = eta * (d * e - layer.desired[j] * net[j]);
            break;
        }
        case Rule::None:
            layer.change[j] = 0.0;
            break;
        }
    }
}

// The careful change of every unit: stops a unit at its first value that is not finite.
// Returns the number of units cut short.
std::int64_t CarefulChange(Table2D<ConnectionRecord>& weights, OutputLayer& layer,
                           std::int32_t inputs, const double* x, bool learnThresholds) {
    std::int64_t overflows = 0;
    for (std::size_t j = 1; j < layer.kind.size(); ++j) {
        const double c = layer.change[j];
        bool finite = true;
        for (std::int32_t i = 1; i <= inputs && finite; ++i) {
            double& w = weights(i, static_cast<std::int32_t>(j)).Weight;
            const double changed = c * x[i] + w;
            finite = std::isfinite(changed);
            if (finite) {
                w = changed;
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

double LargestWeight(const Table2D<ConnectionRecord>& weights, std::int32_t inputs,
                     std::int32_t outputs) {
    double largest = 0.0;
    for (std::int32_t i = 1; i <= inputs; ++i) {
        const ConnectionRecord* w = weights.Row(i);
        for (std::int32_t j = 1; j <= outputs; ++j) {
            largest = Widen(largest, w[j].Weight);
        }
    }
    return largest;
}

double Largest(const std::vector<double>& values) {
    double largest = 0.0;
    for (std::size_t j = 1; j < values.size(); ++j) {
        largest = Widen(largest, values[j]);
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

} // namespace

EpochOutcome TrainEpoch(NetworkState& state, RandomSource& random) {
    ShufflePatternOrder(state, random);
    EpochOutcome outcome;
    const std::int32_t patterns = state.NumPatterns;
    const std::int32_t inputs = state.NumInputs;
    const std::int32_t outputs = state.NumOutputs;
    if (patterns < 1) {
        return outcome;
    }
    thread_local OutputLayer layer;
    layer.Gather(state);
    const Rule rule = RuleOf(state.LearningRule);
    const double eta = state.LearningRate;
    const bool learnThresholds = !state.FreezeThresholds;
    Table2D<ConnectionRecord>& weights = state.Weights;

    MagnitudeBounds bounds{LargestWeight(weights, inputs, outputs), Largest(layer.threshold)};
    double* net = layer.net.data();
    double* nextNet = layer.nextNet.data();
    const double* x = state.InputPatterns.Row(state.PatternOrder[1]);
    double largestX = NetInputs(weights, inputs, outputs, x, net);

    for (std::int32_t q = 1; q <= patterns; ++q) {
        const std::int32_t p = state.PatternOrder[static_cast<std::size_t>(q)];
        layer.Respond(state.DesiredOutputs.Row(p), net);
        Factors(rule, eta, layer, net);
        const double factor = rule == Rule::None ? 0.0 : Largest(layer.change);
        bool safe = factor * 0.0 == 0.0 && bounds.Allow(factor, largestX);
        if (!safe && factor * 0.0 == 0.0) {
            bounds = {LargestWeight(weights, inputs, outputs), Largest(layer.threshold)};
            safe = bounds.Allow(factor, largestX);
        }
        const bool last = q == patterns;
        const double* nextX =
            last ? nullptr
                 : state.InputPatterns.Row(state.PatternOrder[static_cast<std::size_t>(q) + 1]);
        double nextLargestX = 0.0;
        if (rule == Rule::None) {
            if (!last) {
                nextLargestX = NetInputs(weights, inputs, outputs, nextX, nextNet);
            }
        } else if (safe) {
            if (last) {
                Change(weights, inputs, outputs, x, layer.change.data());
            } else {
                nextLargestX = ChangeAndNetInputs(weights, inputs, outputs, x, layer.change.data(),
                                                  nextX, nextNet);
            }
            if (learnThresholds) {
                for (std::int32_t j = 1; j <= outputs; ++j) {
                    layer.threshold[static_cast<std::size_t>(j)] =
                        layer.change[static_cast<std::size_t>(j)] +
                        layer.threshold[static_cast<std::size_t>(j)];
                }
            }
            bounds.Grow(factor, largestX);
        } else {
            outcome.Overflows += CarefulChange(weights, layer, inputs, x, learnThresholds);
            bounds = {LargestWeight(weights, inputs, outputs), Largest(layer.threshold)};
            if (!last) {
                nextLargestX = NetInputs(weights, inputs, outputs, nextX, nextNet);
            }
        }
        if (last) {
            layer.Scatter(state, x, net);
        } else {
            std::swap(net, nextNet);
            x = nextX;
            largestX = nextLargestX;
        }
    }
    return outcome;
}

namespace {

// Net inputs of `count` consecutive patterns from `first`, through each weight row once.
TALVERWICK_HOT void BatchNetInputs(const NetworkState& state, std::int32_t first,
                                   std::int32_t count, double* const* net) {
    const std::int32_t inputs = state.NumInputs;
    const std::int32_t outputs = state.NumOutputs;
    for (std::int32_t b = 0; b < count; ++b) {
        std::fill(net[b] + 1, net[b] + outputs + 1, 0.0);
    }
    for (std::int32_t i = 1; i <= inputs; ++i) {
        const ConnectionRecord* w = state.Weights.Row(i);
        for (std::int32_t b = 0; b < count; ++b) {
            const double xi = state.InputPatterns(first + b, i);
            double* n = net[b];
#pragma omp simd
            for (std::int32_t j = 1; j <= outputs; ++j) {
                n[j] = xi * w[j].Weight + n[j];
            }
        }
    }
}

} // namespace

void EvaluationSweep(NetworkState& state) {
    state.Hits = 0;
    state.TotalSse = 0.0;
    const std::int32_t patterns = state.NumPatterns;
    if (patterns < 1) {
        return;
    }
    thread_local OutputLayer layer;
    thread_local std::vector<double> batch;
    layer.Gather(state);
    const auto width = static_cast<std::size_t>(state.NumOutputs) + 1;
    batch.assign(width * kSweepBatch, 0.0);
    double* net[kSweepBatch];
    for (std::int32_t b = 0; b < kSweepBatch; ++b) {
        net[b] = batch.data() + width * static_cast<std::size_t>(b);
    }
    const double criterion = state.HitCriterion;
    for (std::int32_t first = 1; first <= patterns; first += kSweepBatch) {
        const std::int32_t count = std::min(kSweepBatch, patterns - first + 1);
        BatchNetInputs(state, first, count, net);
        for (std::int32_t b = 0; b < count; ++b) {
            layer.Respond(state.DesiredOutputs.Row(first + b), net[b]);
            std::int32_t hits = 0;
            double sse = 0.0;
            for (std::size_t j = 1; j < width; ++j) {
                const double e = layer.error[j];
                hits += (e * e < criterion) ? 1 : 0;
                sse = sse + e * e;
            }
            state.Hits = hits + state.Hits;
            state.TotalSse = state.TotalSse + sse;
            if (first + b == patterns) {
                layer.Scatter(state, state.InputPatterns.Row(patterns), net[b]);
            }
        }
    }
}

} // namespace talverwick
