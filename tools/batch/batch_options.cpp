/*
 * Turns the arguments after the program name into a BatchOptions record, and builds the --help
 * text. Parse walks the arguments once. Plain words, and everything after "--", become the
 * training file. Options that take a value get it after '=' or from the next argument, and
 * ApplyValue checks it and stores it in the options or in the setup box texts. All other options
 * go to ApplyFlag. After the loop, Parse fills in the rule's default rate and refuses options that
 * need one another. Every refusal throws OptionError, which ParseBatchOptions turns into the
 * one-line error text with no options.
 */
#include "batch_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "box_numbers.h"
#include "learning_rules.h"
#include "random_source.h"

namespace talverwick {

namespace {

// The names --rule accepts, in the order of the rule table.
std::vector<std::string_view> RuleNames() {
    // The names keep the table's order, so OneOf's refusal message lists the rules in that same
    // order.
    std::vector<std::string_view> names;
    for (const LearningRule& rule : kLearningRules) {
        names.push_back(rule.Name);
    }
    return names;
}

// A rate as the setup page writes it into its box, with two decimals ("0.50").
std::string RateText(double rate) {
    char text[32];
    // Always two decimals, so a rate of 0.05 becomes "0.05". A rate with more decimals is rounded
    // to two in the box text.
    std::snprintf(text, sizeof text, "%.2f", rate);
    return text;
}

// A refused command line; the text is the whole reason.
struct OptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every value in an error message is quoted, so an empty or spaced value stays visible. For
// example, an empty rate gives: --rate "" is not a number.
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The option name goes only into the message. Callers that only need the check (--rate,
// --criterion) throw the result away and keep the text as typed.
double NumberValue(const std::string& option, const std::string& text) {
    const std::optional<double> value = CLocaleNumberReader().ReadNumber(text);
    if (!value) {
        throw OptionError(option + " " + Quoted(text) + " is not a number");
    }
    return *value;
}

// A box text that must hold a whole number within the 32-bit range after rounding.
void CheckWholeNumber(const std::string& option, const std::string& text) {
    if (!WholeNumber32(NumberValue(option, text))) {
        throw OptionError(option + " " + Quoted(text) +
                          " is not a whole number from -2147483648 to 2147483647");
    }
}

// The match must be exact and is case-sensitive. The '|' list is built while scanning and is only
// shown when nothing matches. For example, --order "File" gives "must be one of random|file".
template <typename Choices>
std::string OneOf(const std::string& option, const std::string& text, const Choices& choices) {
    std::string list;
    for (std::string_view choice : choices) {
        if (text == choice) {
            return text;
        }
        if (!list.empty()) {
            list += '|';
        }
        list += std::string(choice);
    }
    throw OptionError(option + " " + Quoted(text) + " must be one of " + list);
}

// A braced list of literals cannot deduce the template's Choices type, so this overload fixes it
// as an initializer_list of string_views for calls like OneOf(option, text, {"a", "b"}).
std::string OneOf(const std::string& option, const std::string& text,
                  std::initializer_list<std::string_view> choices) {
    return OneOf<std::initializer_list<std::string_view>>(option, text, choices);
}

// MIN,MAX,SIGN with 0 <= MIN <= MAX, as the range pages accept them.
StartRange RangeValue(const std::string& option, const std::string& text) {
    // Exactly two commas are needed. For "0,0.1,Both", first is 1 and second is 5, and no comma
    // follows. "0,0.1" has no second comma, and "0,1,Both,x" has a third, so both are refused.
    const auto first = text.find(',');
    const auto second = first == std::string::npos ? first : text.find(',', first + 1);
    if (second == std::string::npos || text.find(',', second + 1) != std::string::npos) {
        throw OptionError(option + " " + Quoted(text) +
                          " must be MIN,MAX,SIGN (for example 0,0.1,Both)");
    }
    StartRange range;
    range.Min = NumberValue(option + " minimum", text.substr(0, first));
    // The maximum is the text between the commas: from first + 1, of length second - first - 1. In
    // "0,0.1,Both" that is 3 characters from index 2, "0.1".
    range.Max = NumberValue(option + " maximum", text.substr(first + 1, second - first - 1));
    const std::string sign =
        OneOf(option + " sign", text.substr(second + 1), {kSignPos, kSignNeg, kSignBoth});
    for (std::string_view mode : {kSignPos, kSignNeg, kSignBoth}) {
        if (sign == mode) {
            range.Sign = mode; // the mode's own text, which outlives the command line
        }
    }
    // The parts are checked in a fixed order: minimum is a number, maximum is a number, sign is
    // valid, minimum is not negative, maximum is not below minimum. The first failure is the one
    // reported. Equal bounds such as 0,0,Both pass.
    if (range.Min < 0.0) {
        throw OptionError(option + " minimum " + Quoted(text.substr(0, first)) +
                          " cannot be negative (it is an absolute value)");
    }
    if (range.Max < range.Min) {
        throw OptionError(option + " maximum is below its minimum");
    }
    return range;
}

// The seed text is judged only by ParseSeed. Any text it gives no value for is refused.
std::uint64_t SeedValue(const std::string& option, const std::string& text) {
    if (const std::optional<std::uint64_t> seed = ParseSeed(text)) {
        return *seed;
    }
    throw OptionError(option + " " + Quoted(text) +
                      " is not a whole number from 0 to 18446744073709551615");
}

// A comma-separated list of section indexes 0..6, or an empty text for none.
ReportSections SectionsValue(const std::string& option, const std::string& text) {
    // All sections start off, so only the listed ones are written, and an empty text leaves them
    // all off. Tracing "1,2": the first item is "1" and start becomes 2. Then find gives npos, so
    // comma is clamped to 3, the item is "2", and start becomes 4, which ends the loop. With
    // "1,2," start reaches 4 equal to the size, so an empty item is read and refused. A repeat
    // like "1,1" is accepted.
    ReportSections sections{};
    std::size_t start = 0;
    while (!text.empty() && start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        if (item.size() != 1 || item[0] < '0' || item[0] > '6') {
            throw OptionError(option + " " + Quoted(text) +
                              " must list section numbers from 0 to 6, for example 1,2,3,4");
        }
        sections[static_cast<std::size_t>(item[0] - '0')] = true;
        start = comma + 1;
    }
    return sections;
}

void SetUntil(BatchOptions& options, const std::string& text) {
    const std::string until = OneOf("--until", text, {"max", "hits", "both"});
    // The first flag is on unless the choice is "hits", and the second is on unless it is "max".
    // So max gives {1,0}, hits gives {0,1} and both gives {1,1}.
    options.Boxes.Check1 = {until == "hits" ? 0 : 1, until == "max" ? 0 : 1};
}

// A whole number from 1 to 32767.
std::int32_t PositiveValue(const std::string& option, const std::string& text) {
    // from_chars takes no leading '+' or space and must use up the whole text. So "+5", " 5" and
    // "5x" are refused, as is "0", which is below 1. The upper bound is kMaxCount, and the message
    // states it as 32767.
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    if (text.empty() || fault != std::errc() || stop != end || value < 1 || value > kMaxCount) {
        throw OptionError(option + " needs a whole number from 1 to 32767, not " + Quoted(text));
    }
    return static_cast<std::int32_t>(value);
}

// Two different whole numbers X,Y from 1 to 32767.
std::pair<std::int32_t, std::int32_t> InputPairValue(const std::string& option,
                                                     const std::string& text) {
    // Only the first comma splits the text. In "1,2,3" the Y text is "2,3", which PositiveValue
    // refuses. "2,2" is refused because the inputs must differ.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        throw OptionError(option + " needs two input numbers X,Y, not " + Quoted(text));
    }
    const std::int32_t x = PositiveValue(option, text.substr(0, comma));
    const std::int32_t y = PositiveValue(option, text.substr(comma + 1));
    if (x == y) {
        throw OptionError(option + " needs two different inputs, not " + Quoted(text));
    }
    return {x, y};
}

// Applies one option that takes a value.
void ApplyValue(BatchOptions& options, const std::string& option, const std::string& value,
                bool& rateGiven, bool& sectionsGiven) {
    // Each branch checks its value before writing it. If an option is given twice, the later value
    // replaces the earlier one. Every name in TakesValue has a branch here, so each call stores
    // something.
    if (option == "--rule") {
        options.Rule = OneOf(option, value, RuleNames());
    } else if (option == "--rate") {
        // Called only to refuse non-numbers. The box keeps the text as given, not the parsed
        // double.
        NumberValue(option, value);
        options.Boxes.LRateBox = value;
        rateGiven = true;
    } else if (option == "--criterion") {
        NumberValue(option, value);
        options.Boxes.MinErrorBox = value;
    } else if (option == "--epochs") {
        CheckWholeNumber(option, value);
        options.Boxes.SweepsBox = value;
    } else if (option == "--printout") {
        CheckWholeNumber(option, value);
        options.Boxes.PrintSweepsBox = value;
    } else if (option == "--until") {
        SetUntil(options, value);
    } else if (option == "--order") {
        options.RandomizeOrder = OneOf(option, value, {"random", "file"}) == "random";
    } else if (option == "--thresholds") {
        options.FreezeThresholds = OneOf(option, value, {"train", "freeze"}) == "freeze";
    } else if (option == "--weight-start") {
        options.WeightStart = RangeValue(option, value);
    } else if (option == "--threshold-start") {
        options.ThresholdStart = RangeValue(option, value);
    } else if (option == "--seed") {
        options.Seed = SeedValue(option, value);
    } else if (option == "--report") {
        if (value.empty()) {
            throw OptionError("--report needs a file name");
        }
        options.ReportPath = value;
    } else if (option == "--sections") {
        options.Sections = SectionsValue(option, value);
        sectionsGiven = true;
    } else if (option == "--picture") {
        if (value.empty()) {
            throw OptionError("--picture needs a file name");
        }
        // Only the last four characters are compared, lowercased, so "NET.PNG" is accepted. A name
        // shorter than four characters is compared whole and refused.
        std::string ending = value.substr(value.size() < 4 ? 0 : value.size() - 4);
        std::transform(ending.begin(), ending.end(), ending.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (ending != ".png" && ending != ".svg") {
            throw OptionError("--picture needs a file name ending in .png or .svg, not " +
                              Quoted(value));
        }
        options.PicturePath = value;
    } else if (option == "--picture-inputs") {
        options.PictureInputs = InputPairValue(option, value);
    } else if (option == "--picture-unit") {
        options.PictureUnit = PositiveValue(option, value);
    } else if (option == "--save-network" || option == "--load-network") {
        if (value.empty()) {
            throw OptionError(option + " needs a file name");
        }
        (option == "--save-network" ? options.SaveNetworkPath : options.LoadNetworkPath) = value;
    } else if (option == "--workbook") {
        if (value.empty()) {
            throw OptionError("--workbook needs a file name");
        }
        options.WorkbookPath = value;
    }
    // Recorded only after the value passed its checks. Since Given is a set, a repeated option
    // appears once.
    options.Given.insert(option);
}

bool TakesValue(const std::string& option) {
    // This list must name exactly the options ApplyValue handles. A name missing here is treated
    // as a flag and refused as unknown. A name here without a branch would only be added to Given.
    static const char* const kValued[] = {
        "--rule",     "--rate",    "--criterion",      "--epochs",       "--printout",
        "--until",    "--order",   "--thresholds",     "--weight-start", "--threshold-start",
        "--seed",     "--report",  "--sections",       "--save-network", "--load-network",
        "--workbook", "--picture", "--picture-inputs", "--picture-unit"};
    for (const char* name : kValued) {
        if (option == name) {
            return true;
        }
    }
    return false;
}

void ApplyFlag(BatchOptions& options, const std::string& option) {
    // Only these flags exist. A misspelled option, valued or not, ends up in the refusal below.
    if (option == "--help" || option == "-h") {
        options.Help = true;
    } else if (option == "--version") {
        options.Version = true;
    } else if (option == "--print-weights") {
        options.PrintWeights = true;
    } else {
        throw OptionError("unknown option " + Quoted(option) + " (try --help)");
    }
}

void SetFile(BatchOptions& options, const std::string& argument) {
    // A second training file is refused, for example "a.net b.net".
    if (!options.File.empty()) {
        throw OptionError("unexpected argument " + Quoted(argument) +
                          ": give one training file only");
    }
    options.File = argument;
}

// rateGiven and sectionsGiven stay local to this call. Checks that depend on more than one option
// run after the loop, so the order of options on the command line does not matter.
BatchOptions Parse(const std::vector<std::string>& args) {
    BatchOptions options;
    bool rateGiven = false;
    bool sectionsGiven = false;
    bool optionsEnded = false;
    for (std::size_t n = 0; n < args.size(); ++n) {
        std::string option = args[n];
        // A lone "-" is shorter than two characters, so it is taken as a file name. After "--",
        // even "--rate" is a file name.
        if (optionsEnded || option.size() < 2 || option[0] != '-') {
            SetFile(options, option);
            continue;
        }
        if (option == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> value;
        // The split is at the first '=', so "--report=a=b.txt" gives the path "a=b.txt".
        // "--report=" gives an empty value, which the report branch refuses.
        if (const auto equals = option.find('='); equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
        }
        if (!TakesValue(option)) {
            if (value) {
                throw OptionError("option " + option + " takes no value");
            }
            ApplyFlag(options, option);
            continue;
        }
        if (!value) {
            if (n + 1 == args.size()) {
                throw OptionError("option " + option + " needs a value (try --help)");
            }
            // The next argument is taken as the value whatever it looks like. "--rate -0.5" works,
            // and "--report --help" writes the report to a file named "--help".
            value = args[++n];
        }
        ApplyValue(options, option, *value, rateGiven, sectionsGiven);
    }
    // The default rate is set after the loop because --rule may come after the other options. Rule
    // is either its default or a name that OneOf matched from the rule table.
    if (!rateGiven) {
        // the rate the setup page offers with the rule
        options.Boxes.LRateBox = RateText(FindLearningRule(options.Rule)->DefaultRate);
    }
    if (sectionsGiven && options.ReportPath.empty()) {
        throw OptionError("--sections needs --report FILE");
    }
    if ((options.PictureInputs || options.PictureUnit) && options.PicturePath.empty()) {
        throw OptionError("--picture-inputs and --picture-unit need --picture FILE");
    }
    // --help and --version do not lift these two refusals. They only excuse a missing training
    // file when no network is loaded.
    if (!options.LoadNetworkPath.empty()) {
        if (!options.File.empty()) {
            throw OptionError("unexpected argument " + Quoted(options.File) +
                              ": --load-network takes the training set from the network file");
        }
        if (options.Seed) {
            throw OptionError("--seed cannot be used with --load-network: the saved generator "
                              "state continues the run exactly");
        }
    } else if (!options.Help && !options.Version && options.File.empty()) {
        throw OptionError("no training file given (try --help)");
    }
    return options;
}

} // namespace

// Only OptionError is caught. Any other exception passes to the caller. On success the error text
// is empty.
ParsedOptions ParseBatchOptions(const std::vector<std::string>& args) {
    try {
        return {Parse(args), {}};
    } catch (const OptionError& error) {
        return {std::nullopt, error.what()};
    }
}

namespace {

// "  --rule A|B|C" and "  --rate R" with their explanations, from the rule table.
std::string RuleUsage() {
    std::string names;
    // The first rule's rate always leads. Another rule's rate is added only when it differs
    // exactly from the first. For example, rates of 0.1 and 0.5 give "0.10; 0.50 with" followed by
    // that rule's name.
    std::string rates = RateText(kLearningRules[0].DefaultRate);
    for (const LearningRule& rule : kLearningRules) {
        if (!names.empty()) {
            names += '|';
        }
        names += rule.Name;
        if (rule.DefaultRate != kLearningRules[0].DefaultRate) {
            rates.append("; ")
                .append(RateText(rule.DefaultRate))
                .append(" with ")
                .append(rule.Name);
        }
    }
    std::string usage = "  --rule ";
    usage += names;
    // Pads with spaces to 34 characters, so the explanation lines up with the fixed option lines
    // that follow. When the names are longer than that, two spaces still separate them.
    usage.resize(std::max<std::size_t>(usage.size() + 2, 34), ' ');
    usage.append("learning rule (").append(kLearningRules[0].Name).append(")\n");
    usage.append("  --rate R                        learning rate (").append(rates).append(")\n");
    return usage;
}

} // namespace

// The raw string starts straight after its opening parenthesis, so the help begins with "Usage:".
// The rule and rate lines come from RuleUsage, between the fixed parts.
std::string BatchUsage() {
    return R"(Usage: talverwick-batch FILE.net [options]
       talverwick-batch --load-network FILE.tvn [options]

Trains a single-layer perceptron on the training file FILE.net exactly as the
trainer's "Start Training" button does, without a window, and prints the run.
With --load-network it continues a saved network instead, as the "Continue
Training" button does.

Options (the defaults are those of the training setup page):
)" + RuleUsage() +
           R"(  --criterion C                   squared error below which an output is a hit (0.01)
  --epochs N                      maximum number of epochs (1000)
  --printout K                    epochs between printouts (100; 0 or less prints none)
  --until max|hits|both           end at the maximum, when every output is a hit,
                                  or at whichever comes first (both)
  --order random|file             shuffle the patterns every epoch or keep file order
                                  (random)
  --thresholds train|freeze       train the thresholds or hold them constant (train)
  --weight-start MIN,MAX,SIGN     absolute range and sign (Pos, Neg or Both) of the
                                  random starting weights (0,0.1,Both)
  --threshold-start MIN,MAX,SIGN  the same for the starting thresholds (0,0,Both)
  --seed S                        repeatable random numbers from the whole number S
                                  (default: seeded from the clock)
  --print-weights                 print the trained weights and thresholds
  --save-network PATH             after the run, save the trained network to PATH
                                  (a .tvn network file, written atomically)
  --load-network PATH             continue the network saved in PATH: no training
                                  file is given, --epochs N trains N more epochs, the
                                  options given override the saved settings, and
                                  --seed is refused (the saved generator state makes
                                  the continued run exactly the uninterrupted one)
  --help                          print this help
  --version                       print the program's version
  --report PATH                   after the run, write the results report to PATH,
                                  byte for byte as the results page writes it (dates,
                                  times and numbers in the form of the user's locale)
  --picture PATH                  after the run, draw the network (pattern space and
                                  weights, as the network view's "Save Picture..."
                                  does) to PATH: PNG or SVG by its extension
  --picture-inputs X,Y            the inputs on the picture's axes (1,2); the inputs
                                  off the axes take pattern 1's values
  --picture-unit J                the output unit the picture shows (1)
  --sections LIST                 the report's sections by the results page's check-box
                                  numbers, comma-separated (1,2,3,4): 0 input patterns,
                                  1 general information, 2 network responses, 3 network
                                  errors, 4 connection weights, 5 output patterns,
                                  6 SSE as a function of sweeps; an empty LIST writes the
                                  header only
  --workbook PATH                 after the run, write the results workbook (.xlsx: sheets
                                  Summary, Weights, Patterns and SSE History with its
                                  chart) to PATH; exit status 1 when it cannot be written,
                                  the earlier file of that name left as it was

Numbers are written with a period as decimal point; an option's value may also be
given as --option=VALUE.

Output: one line "epoch <n> sse <sse> hits <h> misses <m>" per printout, then
"final epoch <n> sse <sse> hits <h> misses <m>"; with --print-weights one line
"weight <i> <j> <w>" per connection (input i to output j) and "threshold <j> <t>"
per output unit. Numbers are printed with 17 significant digits.

Ctrl-C stops the run after the current epoch and prints the results so far.
Exit status: 0 when the run ends, 1 when the report, the network file, the workbook or the
picture cannot be written (the earlier file of that name is left as it was), 2 for a bad file
(training or network file), option or value (one line on standard error), 130 when the run was
stopped with Ctrl-C.
)";
}

} // namespace talverwick
