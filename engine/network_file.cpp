/*
 * Writes a whole training run to a line-based text file and reads it back. The file holds, in
 * order, a first line with a magic word and format version, the shape, the settings, the run
 * counters, unit records, weights, presentation order, SSE history, the random generator's state
 * and the training set, then the word "end". WriteNetworkFile streams these through ChunkWriter
 * into any NetworkFileSink, and SaveNetworkFile writes to a temporary file that is renamed over
 * the target only after everything is written and synced. NetworkFileReader reads the same
 * sections in the same order, one keyed line at a time, and throws a Refusal naming the line at
 * the first thing it won't accept. ReadFrom fills a fresh NetworkState, so the caller's state
 * changes only when the whole file was read.
 */
#include "network_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "bare_name.h"
#include "counted.h"
#include "learning_rules.h"

namespace talverwick {
namespace {

// The last line of every network file, after the training set.
constexpr const char* kEndWord = "end";
// The longest line the reader takes: a row of 32767 weights fits with room to spare.
constexpr std::size_t kMaxLineLength = std::size_t{4} << 20;
// Bytes the writer gathers before handing them to the sink.
constexpr std::size_t kWriteChunk = std::size_t{1} << 20;
// Characters of a line quoted in an error message.
constexpr std::size_t kQuotedLength = 40;

// ---- Writing ----

class ChunkWriter {
public:
    // The buffer is left uninitialised. The kRoom bytes past the chunk let Char, Whole and Number
    // write between two FlushIfFull calls.
    explicit ChunkWriter(NetworkFileSink& sink)
        : sink_(sink), buffer_(std::make_unique_for_overwrite<char[]>(kWriteChunk + kRoom)) {}

    // Copies in pieces no larger than the space left and flushes whenever a chunk fills, so a text
    // longer than the whole buffer still goes out whole.
    void Text(std::string_view text) {
        while (!text.empty()) {
            const std::size_t n = std::min(text.size(), kWriteChunk + kRoom - used_);
            std::memcpy(buffer_.get() + used_, text.data(), n);
            used_ += n;
            text.remove_prefix(n);
            FlushIfFull();
        }
    }
    // No bounds check of its own; callers count on the kRoom bytes.
    void Char(char c) { buffer_[used_++] = c; }
    // Any int64 takes at most 20 characters (sign and 19 digits), inside the 24 allowed; used_
    // moves to just past the digits.
    void Whole(std::int64_t value) {
        used_ = static_cast<std::size_t>(
            std::to_chars(buffer_.get() + used_, buffer_.get() + used_ + 24, value).ptr -
            buffer_.get());
    }
    // The shortest decimal that reads back to `value`; inf, -inf or nan when not finite.
    void Number(double value) {
        // to_chars can write "-nan" for a NaN with its sign bit set. Writing "nan" for every NaN
        // keeps to the one spelling NumberWord accepts.
        if (std::isnan(value)) {
            Text("nan");
            return;
        }
        // With no precision given, to_chars gives the shortest form that reads back to the same
        // double, and writes infinities as "inf" or "-inf", which the reader takes.
        used_ = static_cast<std::size_t>(
            std::to_chars(buffer_.get() + used_, buffer_.get() + used_ + 32, value).ptr -
            buffer_.get());
    }
    void EndLine() {
        buffer_[used_++] = '\n';
        FlushIfFull();
    }
    // Returns false if any sink write failed, not only the last one, because Flush stops writing
    // after the first failure.
    bool Finish() {
        Flush();
        return ok_;
    }
    // Keeps room for the next number of a long row.
    void Room() { FlushIfFull(); }

private:
    // Room past the chunk for what is written between two checks: at most one short line, or
    // one number of a long row and its blank.
    static constexpr std::size_t kRoom = 1024;

    // Called after every line and every text; rows of numbers call it between numbers.
    void FlushIfFull() {
        // Measured against the chunk, not the buffer's capacity, so the kRoom bytes beyond it stay
        // free for what comes next.
        if (used_ >= kWriteChunk) {
            Flush();
        }
    }
    void Flush() {
        if (ok_ && used_ > 0) {
            ok_ = sink_.Write(std::string_view(buffer_.get(), used_));
        }
        // Reset even after a failed write, so the buffer keeps being reused while the rest of the
        // output is dropped.
        used_ = 0;
    }

    NetworkFileSink& sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

// A text kept whole on the rest of its line: backslash, control characters and DEL are
// written as \\ and \xHH.
std::string Escaped(std::string_view text) {
    // Example: a, tab, b, backslash, c becomes a\x09b\\c. Bytes from 0x80 up pass unchanged, and
    // TextLine reverses this when reading.
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            escaped += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            constexpr const char* kHex = "0123456789ABCDEF";
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string_view OrEmptyMark(const std::string& text) {
    // An empty text would leave an empty word on the line. It is written as "-", which the reader
    // turns back into an empty string.
    return text.empty() ? std::string_view("-") : std::string_view(text);
}

void KeyLine(ChunkWriter& out, std::string_view key, std::string_view text) {
    out.Text(key);
    out.Char(' ');
    out.Text(text);
    out.EndLine();
}

void NumberLine(ChunkWriter& out, std::string_view key, double value) {
    out.Text(key);
    out.Char(' ');
    out.Number(value);
    out.EndLine();
}

void WholeLine(ChunkWriter& out, std::string_view key, std::int64_t value) {
    out.Text(key);
    out.Char(' ');
    out.Whole(value);
    out.EndLine();
}

void RangeLine(ChunkWriter& out, std::string_view key, double min, double max,
               const std::string& sign) {
    out.Text(key);
    out.Char(' ');
    out.Number(min);
    out.Char(' ');
    out.Number(max);
    out.Char(' ');
    out.Text(OrEmptyMark(sign));
    out.EndLine();
}

void WriteRow(ChunkWriter& out, const double* row, std::int32_t count) {
    // Row entries sit at 1..count. Room before each number keeps a row of thousands of numbers
    // within the buffer's spare bytes.
    for (std::int32_t k = 1; k <= count; ++k) {
        out.Room();
        if (k > 1) {
            out.Char(' ');
        }
        out.Number(row[k]);
    }
    out.EndLine();
}

void WriteSettings(ChunkWriter& out, const NetworkState& state, const SetupBoxes& boxes) {
    // These lines go out in exactly the order ReadSettings reads them. Flags are written as whole
    // numbers 0 or 1, and the two choices as words.
    KeyLine(out, "rule", state.LearningRule);
    NumberLine(out, "learning-rate", state.LearningRate);
    NumberLine(out, "hit-criterion", state.HitCriterion);
    WholeLine(out, "maximum-epochs", state.MaxEpochs);
    WholeLine(out, "printout-interval", state.PrintoutInterval);
    WholeLine(out, "stop-at-maximum-epochs", state.StopAtMaxEpochs);
    WholeLine(out, "stop-when-all-hits", state.StopWhenAllHits);
    KeyLine(out, "pattern-order", state.RandomizeOrder ? "random" : "file");
    KeyLine(out, "thresholds", state.FreezeThresholds ? "freeze" : "train");
    RangeLine(out, "weight-start", state.MinStartWeight, state.MaxStartWeight, state.WeightSign);
    RangeLine(out, "threshold-start", state.MinStartThreshold, state.MaxStartThreshold,
              state.ThresholdSign);
    // The box texts are escaped so any byte they hold stays on one line.
    KeyLine(out, "box-maximum-epochs", Escaped(boxes.SweepsBox));
    KeyLine(out, "box-learning-rate", Escaped(boxes.LRateBox));
    KeyLine(out, "box-printout-interval", Escaped(boxes.PrintSweepsBox));
    KeyLine(out, "box-hit-criterion", Escaped(boxes.MinErrorBox));
    out.Text("box-ending-methods ");
    out.Whole(boxes.Check1[0]);
    out.Char(' ');
    out.Whole(boxes.Check1[1]);
    out.EndLine();
}

void WriteRunState(ChunkWriter& out, const NetworkState& state) {
    WholeLine(out, "epochs", state.EpochCount);
    NumberLine(out, "total-sse", state.TotalSse);
    WholeLine(out, "hits", state.Hits);
    NumberLine(out, "last-printed-sse", state.LastPrintedSse);
    WholeLine(out, "new-run-flag", state.NewRunFlag);
}

// Each output line starts with its number j and each weights line with its input i. The reader
// checks both against its own count, and a weights line holds w_i1..w_iM.
void WriteNetwork(ChunkWriter& out, const NetworkState& state) {
    out.Text("input-activations");
    for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
        out.Room();
        out.Char(' ');
        out.Number(state.InputUnits[static_cast<std::size_t>(i)].Activation);
    }
    out.EndLine();
    for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
        const UnitRecord& unit = state.OutputUnits[static_cast<std::size_t>(j)];
        out.Text("output ");
        out.Whole(j);
        out.Char(' ');
        out.Text(OrEmptyMark(unit.ActivationType));
        out.Char(' ');
        out.Text(OrEmptyMark(unit.UnitLabel));
        for (const double value :
             {unit.Threshold, unit.NetInput, unit.Activation, unit.Desired, unit.Error}) {
            out.Char(' ');
            out.Number(value);
        }
        out.EndLine();
    }
    for (std::int32_t i = 1; i <= state.NumInputs; ++i) {
        out.Text("weights ");
        out.Whole(i);
        for (std::int32_t j = 1; j <= state.NumOutputs; ++j) {
            out.Room();
            out.Char(' ');
            out.Number(state.Weights(i, j).Weight);
        }
        out.EndLine();
    }
    out.Text("presentation-order");
    for (std::int32_t q = 1; q <= state.NumPatterns; ++q) {
        out.Room();
        out.Char(' ');
        out.Whole(state.PatternOrder[static_cast<std::size_t>(q)]);
    }
    out.EndLine();
}

void WriteHistory(ChunkWriter& out, const NetworkState& state) {
    // The header gives the row count and whether the history was cut, so the reader knows how many
    // "epoch sse" lines follow.
    const std::int32_t rows = state.SseRowsInUse();
    out.Text("history ");
    out.Whole(rows);
    out.Text(state.SseHistoryCut ? " cut" : " whole");
    out.EndLine();
    for (std::int32_t k = 1; k <= rows; ++k) {
        const SseRecord& row = state.SseHistory[static_cast<std::size_t>(k)];
        out.Number(row.Epoch);
        out.Char(' ');
        out.Number(row.Sse);
        out.EndLine();
    }
}

void WriteTrainingSet(ChunkWriter& out, const NetworkState& state) {
    KeyLine(out, "training-set", Escaped(state.TrainingFileName));
    // The header order is outputs, HeaderSecondValue, inputs, patterns, unlike the shape line. All
    // input rows come first, then all desired-output rows.
    out.Whole(state.NumOutputs);
    out.Char(' ');
    out.Whole(state.HeaderSecondValue);
    out.Char(' ');
    out.Whole(state.NumInputs);
    out.Char(' ');
    out.Whole(state.NumPatterns);
    out.EndLine();
    for (std::int32_t q = 1; q <= state.NumPatterns; ++q) {
        WriteRow(out, state.InputPatterns.Row(q), state.NumInputs);
    }
    for (std::int32_t q = 1; q <= state.NumPatterns; ++q) {
        WriteRow(out, state.DesiredOutputs.Row(q), state.NumOutputs);
    }
}

// ---- Reading ----

struct FileCloser {
    // Lets FilePtr close the stream on every return path.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A refused file: the message and where.
struct Refusal {
    // Thrown by Fail so any depth of the reader unwinds straight to ReadFrom, which catches it and
    // returns this error.
    ReadError Error;
};

// The line as it may be quoted in a message: printable ASCII only, at most 40 characters.
std::string Quoted(std::string_view text) {
    // Example: a 50-character line shows as its first 40 characters plus "...", in quotes, with a
    // tab shown as '?'.
    std::string quoted;
    const std::size_t n = std::min(text.size(), kQuotedLength);
    for (std::size_t k = 0; k < n; ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        quoted += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    if (text.size() > kQuotedLength) {
        quoted += "...";
    }
    return "\"" + quoted + "\"";
}

// Splits a line into words separated by single blanks.
class Words {
public:
    // Blanks are not merged: "a  b" gives a, an empty word and b. After "a b " the line isn't
    // finished, so EndOfLine refuses it, and an empty line yields one empty word.
    explicit Words(std::string_view line) : rest_(line) {}
    bool Next(std::string_view& word) {
        if (done_) {
            return false;
        }
        const std::size_t blank = rest_.find(' ');
        word = rest_.substr(0, blank);
        if (blank == std::string_view::npos) {
            done_ = true;
        } else {
            rest_.remove_prefix(blank + 1);
        }
        return true;
    }
    bool AtEnd() const { return done_; }

private:
    std::string_view rest_;
    bool done_ = false;
};

// Reads one stream from start to end. line_ counts lines for messages, text_ holds the current
// line that returned views point into, and order_ keeps the presentation order from ReadNetwork
// until ReadTrainingSet hands it on.
class NetworkFileReader {
public:
    NetworkFileReader(std::FILE* file, std::string_view fileName, std::int64_t size)
        : file_(file), name_(fileName), size_(size) {}

    // Later steps depend on earlier ones: ReadRunState bounds hits by the TotalResponses that
    // ReadShape set, and ReadNetwork allocates by the shape.
    void Read(NetworkState& loaded, NetworkFileExtras& extras) {
        ReadFirstLine();
        ReadShape(loaded);
        ReadSettings(loaded, extras.Boxes);
        ReadRunState(loaded);
        ReadNetwork(loaded);
        ReadHistory(loaded);
        ReadGenerator(extras);
        ReadTrainingSet(loaded);
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        // line_ is the number of the line last read, so the message points at the line being
        // refused.
        throw Refusal{ReadError{name_ + ", line " + std::to_string(line_) + ": " + what, line_, 0}};
    }

    // The next line without its line break; a missing line is a cut-short file.
    std::string_view NextLine(std::string_view expected) {
        // A last line without a line break is accepted; only end of file with nothing read counts
        // as a missing line. The limit is 4 << 20 = 4194304 characters.
        ++line_;
        text_.clear();
        int c = 0;
        while ((c = getc_unlocked(file_)) != EOF && c != '\n') {
            if (text_.size() == kMaxLineLength) {
                Fail("the line is longer than " + std::to_string(kMaxLineLength) + " characters.");
            }
            text_.push_back(static_cast<char>(c));
        }
        if (std::ferror(file_)) {
            Fail(std::string("the file could not be read to its end (") + std::strerror(EIO) +
                 ").");
        }
        if (c == EOF && text_.empty()) {
            Fail("the file ends where the line \"" + std::string(expected) +
                 "\" should follow (the file is cut short).");
        }
        // Drops a carriage return before the line break, so files with CRLF line ends read the
        // same.
        if (!text_.empty() && text_.back() == '\r') {
            text_.pop_back();
        }
        return text_;
    }

    // The next line, which must start with `key`; returns what follows the key and one blank.
    std::string_view KeyedLine(std::string_view key) {
        const std::string_view line = NextLine(key);
        // The key must be the whole first word, so "weightsx 1" is refused, while a line of just
        // the key gives an empty rest. The view points into text_ and holds only until the next
        // NextLine.
        if (line.substr(0, key.size()) != key ||
            (line.size() > key.size() && line[key.size()] != ' ')) {
            Fail("the line \"" + std::string(key) + "\" should follow, but the line is " +
                 Quoted(line) + ".");
        }
        return line.size() > key.size() ? line.substr(key.size() + 1) : std::string_view();
    }

    std::string_view Word(Words& words, std::string_view what) {
        std::string_view word;
        if (!words.Next(word)) {
            Fail("the line ends where " + std::string(what) + " should follow.");
        }
        return word;
    }

    void EndOfLine(const Words& words) {
        if (!words.AtEnd()) {
            Fail("the line holds more than it should (" + Quoted(text_) + ").");
        }
    }

    std::int64_t WholeWord(Words& words, std::string_view what, std::int64_t low,
                           std::int64_t high) {
        const std::string_view word = Word(words, what);
        std::int64_t value = 0;
        const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // from_chars takes no leading blank or plus sign and reports values beyond int64 as an
        // error, so each is refused. low and high are inclusive, so passing j, j demands exactly
        // j.
        if (word.empty() || error != std::errc{} || stop != word.data() + word.size()) {
            Fail(Quoted(word) + " (" + std::string(what) + ") is not a whole number.");
        }
        if (value < low || value > high) {
            Fail(Quoted(word) + " (" + std::string(what) + ") must lie between " +
                 std::to_string(low) + " and " + std::to_string(high) + ".");
        }
        return value;
    }

    double NumberWord(Words& words, std::string_view what, bool finiteOnly) {
        const std::string_view word = Word(words, what);
        // Only these three spellings pass for non-finite values. from_chars would also parse forms
        // such as "INF" or "infinity", but the isfinite test below refuses whatever it reads as
        // not finite.
        if (word == "inf" || word == "-inf" || word == "nan") {
            if (finiteOnly) {
                Fail(Quoted(word) + " (" + std::string(what) + ") is not a finite number.");
            }
            return word == "nan" ? std::nan("") : word == "inf" ? HUGE_VAL : -HUGE_VAL;
        }
        double value = 0.0;
        const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (word.empty() || error != std::errc{} || stop != word.data() + word.size() ||
            !std::isfinite(value)) {
            Fail(Quoted(word) + " (" + std::string(what) + ") is not a number.");
        }
        return value;
    }

    std::string_view ChoiceWord(Words& words, std::string_view what,
                                std::initializer_list<std::string_view> choices) {
        const std::string_view word = Word(words, what);
        std::string list;
        for (const std::string_view choice : choices) {
            // Returns the matching entry of `choices` rather than the word, so the result points
            // at the caller's literal, not into the line buffer.
            if (word == choice) {
                return choice;
            }
            list += (list.empty() ? "" : ", ") + std::string(choice);
        }
        Fail(Quoted(word) + " (" + std::string(what) + ") must be one of " + list + ".");
    }

    std::int64_t WholeLine(std::string_view key, std::int64_t low, std::int64_t high) {
        Words words(KeyedLine(key));
        const std::int64_t value = WholeWord(words, key, low, high);
        EndOfLine(words);
        return value;
    }

    double NumberLine(std::string_view key, bool finiteOnly) {
        Words words(KeyedLine(key));
        const double value = NumberWord(words, key, finiteOnly);
        EndOfLine(words);
        return value;
    }

    std::string_view ChoiceLine(std::string_view key,
                                std::initializer_list<std::string_view> choices) {
        Words words(KeyedLine(key));
        const std::string_view value = ChoiceWord(words, key, choices);
        EndOfLine(words);
        return value;
    }

    std::string TextLine(std::string_view key) {
        const std::string_view escaped = KeyedLine(key);
        std::string text;
        for (std::size_t k = 0; k < escaped.size(); ++k) {
            if (escaped[k] != '\\') {
                text += escaped[k];
                continue;
            }
            if (k + 1 < escaped.size() && escaped[k + 1] == '\\') {
                text += '\\';
                ++k;
                continue;
            }
            unsigned byte = 0;
            const char* const first = escaped.data() + k + 2;
            // Requiring k + 3 to lie within the text makes both hex digits exist before from_chars
            // reads them. Any other backslash is refused.
            if (k + 3 >= escaped.size() || escaped[k + 1] != 'x' ||
                std::from_chars(first, first + 2, byte, 16).ptr != first + 2) {
                Fail("the text " + Quoted(escaped) + " holds a backslash that is not \\\\ or " +
                     "\\x followed by two hexadecimal digits.");
            }
            text += static_cast<char>(byte);
            k += 3;
        }
        return text;
    }

    void ReadFirstLine() {
        const std::string_view line = NextLine(kNetworkFileMagic);
        Words words(line);
        std::string_view word;
        words.Next(word);
        if (word != kNetworkFileMagic) {
            Fail("this is not a network file (its first line is " + Quoted(line) + ").");
        }
        // The version must lie from 1 up to what this program writes. The program version after
        // "program" must be present but isn't checked.
        const std::int64_t version = WholeWord(words, "the format version", 1, INT32_MAX);
        if (version > kNetworkFileVersion) {
            Fail("the file has format version " + std::to_string(version) +
                 ", written by a newer program; this program reads format versions up to " +
                 std::to_string(kNetworkFileVersion) + ".");
        }
        if (Word(words, "the word \"program\"") != "program") {
            Fail("the first line must name the program version after the word \"program\".");
        }
        Word(words, "the program version");
        EndOfLine(words);
    }

    void ReadShape(NetworkState& loaded) {
        Words words(KeyedLine("shape"));
        const auto inputs = WholeWord(words, "the number of input units", 1, kMaxCount);
        const auto outputs = WholeWord(words, "the number of output units", 1, kMaxCount);
        const auto patterns = WholeWord(words, "the number of patterns", 1, kMaxCount);
        EndOfLine(words);
        // Every weight and every value of the training set takes at least one character and
        // one separator: a file too short to hold them is refused before anything is allocated.
        const std::int64_t numbers = inputs * outputs + patterns * (inputs + outputs);
        if (2 * numbers > size_) {
            Fail("the shape promises " + Counted(numbers, "number", "numbers") +
                 " (weights and training set), but the file is far too short to hold them (" +
                 Counted(size_, "byte", "bytes") + ").");
        }
        loaded.NumInputs = static_cast<std::int32_t>(inputs);
        loaded.NumOutputs = static_cast<std::int32_t>(outputs);
        loaded.NumPatterns = static_cast<std::int32_t>(patterns);
        // Later bounds the hit count read by ReadRunState.
        loaded.TotalResponses = loaded.NumOutputs * loaded.NumPatterns;
    }

    void ReadRange(std::string_view key, double& min, double& max, std::string& sign) {
        Words words(KeyedLine(key));
        min = NumberWord(words, "the smallest start", true);
        max = NumberWord(words, "the largest start", true);
        const std::string_view mode =
            ChoiceWord(words, "the sign mode", {"-", kSignPos, kSignNeg, kSignBoth});
        sign = mode == "-" ? std::string() : std::string(mode); // "-": none chosen yet
        EndOfLine(words);
    }

    void ReadSettings(NetworkState& loaded, SetupBoxes& boxes) {
        loaded.LearningRule = TextLine("rule");
        // The name must match a row of kLearningRules exactly, case included.
        if (FindLearningRule(loaded.LearningRule) == nullptr) {
            Fail(Quoted(loaded.LearningRule) + " is not a learning rule of this program.");
        }
        loaded.LearningRate = NumberLine("learning-rate", true);
        loaded.HitCriterion = NumberLine("hit-criterion", true);
        loaded.MaxEpochs =
            static_cast<std::int32_t>(WholeLine("maximum-epochs", INT32_MIN, INT32_MAX));
        loaded.PrintoutInterval =
            static_cast<std::int32_t>(WholeLine("printout-interval", INT32_MIN, INT32_MAX));
        loaded.StopAtMaxEpochs =
            static_cast<std::int32_t>(WholeLine("stop-at-maximum-epochs", 0, 1));
        loaded.StopWhenAllHits = static_cast<std::int32_t>(WholeLine("stop-when-all-hits", 0, 1));
        loaded.RandomizeOrder = ChoiceLine("pattern-order", {"random", "file"}) == "random";
        loaded.FreezeThresholds = ChoiceLine("thresholds", {"train", "freeze"}) == "freeze";
        ReadRange("weight-start", loaded.MinStartWeight, loaded.MaxStartWeight, loaded.WeightSign);
        ReadRange("threshold-start", loaded.MinStartThreshold, loaded.MaxStartThreshold,
                  loaded.ThresholdSign);
        boxes.SweepsBox = TextLine("box-maximum-epochs");
        boxes.LRateBox = TextLine("box-learning-rate");
        boxes.PrintSweepsBox = TextLine("box-printout-interval");
        boxes.MinErrorBox = TextLine("box-hit-criterion");
        Words words(KeyedLine("box-ending-methods"));
        boxes.Check1[0] =
            static_cast<std::int32_t>(WholeWord(words, "the first ending method", 0, 1));
        boxes.Check1[1] =
            static_cast<std::int32_t>(WholeWord(words, "the second ending method", 0, 1));
        EndOfLine(words);
    }

    void ReadRunState(NetworkState& loaded) {
        loaded.EpochCount = static_cast<std::int32_t>(WholeLine("epochs", 0, kMaxEpochCount));
        loaded.TotalSse = NumberLine("total-sse", false);
        // Hits can't exceed outputs times patterns, which is why the shape must be read first.
        loaded.Hits = static_cast<std::int32_t>(WholeLine("hits", 0, loaded.TotalResponses));
        loaded.LastPrintedSse = NumberLine("last-printed-sse", false);
        loaded.NewRunFlag = static_cast<std::int32_t>(WholeLine("new-run-flag", 0, 1));
    }

    void ReadNetwork(NetworkState& loaded) {
        // Sized by the shape just read; every row below must match it.
        loaded.AllocateNetwork();
        {
            Words words(KeyedLine("input-activations"));
            for (std::int32_t i = 1; i <= loaded.NumInputs; ++i) {
                loaded.InputUnits[static_cast<std::size_t>(i)].Activation =
                    NumberWord(words, "an input activation", false);
            }
            EndOfLine(words);
        }
        for (std::int32_t j = 1; j <= loaded.NumOutputs; ++j) {
            Words words(KeyedLine("output"));
            // The number must be exactly j, so output lines that are missing or out of order are
            // refused.
            WholeWord(words, "the output unit's number", j, j);
            UnitRecord& unit = loaded.OutputUnits[static_cast<std::size_t>(j)];
            const std::string_view type =
                ChoiceWord(words, "the unit type", {"-", kTypeBinary, kTypeIntDev, kTypeValue});
            unit.ActivationType = type == "-" ? std::string() : std::string(type);
            const std::string_view label = ChoiceWord(words, "the unit label", {"-", "Out"});
            unit.UnitLabel = label == "-" ? std::string() : std::string(label);
            // Thresholds and, below, weights must be finite. Net input, activation, desired value
            // and error may be inf or nan.
            unit.Threshold = NumberWord(words, "the threshold", true);
            unit.NetInput = NumberWord(words, "the net input", false);
            unit.Activation = NumberWord(words, "the activation", false);
            unit.Desired = NumberWord(words, "the desired value", false);
            unit.Error = NumberWord(words, "the error", false);
            EndOfLine(words);
        }
        for (std::int32_t i = 1; i <= loaded.NumInputs; ++i) {
            Words words(KeyedLine("weights"));
            WholeWord(words, "the input unit's number", i, i);
            for (std::int32_t j = 1; j <= loaded.NumOutputs; ++j) {
                loaded.Weights(i, j).Weight = NumberWord(words, "a weight", true);
            }
            EndOfLine(words);
        }
        Words words(KeyedLine("presentation-order"));
        // order_ is 1-based, so slot 0 is never filled.
        order_.assign(static_cast<std::size_t>(loaded.NumPatterns) + 1, 0);
        std::vector<bool> seen(order_.size(), false);
        bool allZero = true;
        for (std::int32_t q = 1; q <= loaded.NumPatterns; ++q) {
            const auto p = static_cast<std::int32_t>(
                WholeWord(words, "a pattern number", 0, loaded.NumPatterns));
            order_[static_cast<std::size_t>(q)] = p;
            allZero = allZero && p == 0;
            if (p != 0) {
                if (seen[static_cast<std::size_t>(p)]) {
                    Fail("pattern " + std::to_string(p) +
                         " appears twice in the presentation order.");
                }
                seen[static_cast<std::size_t>(p)] = true;
            }
        }
        // Each value lies in 0..P and no nonzero value repeats, so an order with no zero names
        // every pattern once. With P = 3, "2 3 1" and "0 0 0" pass, "2 2 1" fails as a repeat, and
        // "2 0 1" fails here.
        if (!allZero && std::find(order_.begin() + 1, order_.end(), 0) != order_.end()) {
            Fail("the presentation order must name every pattern once (or be all zeros).");
        }
        EndOfLine(words);
    }

    void ReadHistory(NetworkState& loaded) {
        Words words(KeyedLine("history"));
        const std::int64_t rows = WholeWord(words, "the number of rows", 0, kMaxHistoryRows);
        loaded.SseHistoryCut = ChoiceWord(words, "whole or cut", {"whole", "cut"}) == "cut";
        EndOfLine(words);
        // Each row needs at least four bytes, "0 0" and its line break, so a count above a quarter
        // of the file is refused before the history is allocated.
        if (4 * rows > size_) {
            Fail("the history promises " + Counted(rows, "row", "rows") +
                 ", but the file is far too short to hold them.");
        }
        // Holds rows + 1 entries, so the rows sit at 1..rows.
        loaded.SseHistory.assign(static_cast<std::size_t>(rows) + 1, SseRecord{});
        for (std::int64_t k = 1; k <= rows; ++k) {
            Words row(NextLine("a history row"));
            SseRecord& record = loaded.SseHistory[static_cast<std::size_t>(k)];
            record.Epoch = NumberWord(row, "the epoch of a history row", true);
            record.Sse = NumberWord(row, "the SSE of a history row", false);
            EndOfLine(row);
        }
        loaded.SseRecordCount = static_cast<std::int32_t>(rows);
    }

    void ReadGenerator(NetworkFileExtras& extras) {
        const std::string_view state = KeyedLine("generator");
        if (state == "none") {
            extras.GeneratorState.clear();
        } else if (IsMersenneStateText(state)) {
            // Copied because the view into text_ won't outlive the next line read.
            extras.GeneratorState = std::string(state);
        } else {
            Fail("the generator state is not 313 whole numbers separated by blanks.");
        }
    }

    void ReadTrainingSet(NetworkState& loaded) {
        loaded.TrainingFileName = TextLine("training-set");
        // The position just after the training-set name. left is the number of bytes from there to
        // the end, or 0 when ftell fails.
        const long position = std::ftell(file_);
        const std::int64_t left = size_ - (position < 0 ? size_ : position);
        CheckTrainingSetShape(loaded);
        // CheckTrainingSetShape has read the header ahead, so the stream goes back to that
        // position for the set's reader to read it again.
        if (position < 0 || std::fseek(file_, position, SEEK_SET) != 0) {
            Fail(std::string("the file could not be read to its end (") + std::strerror(EIO) +
                 ").");
        }
        TrainingSet set;
        // Starting at line_ + 1, the header's own number, makes the set's line numbers count lines
        // of the whole file.
        if (auto error = ReadTrainingSetSection(file_, name_, left, line_ + 1, kEndWord, set)) {
            // Every refusal names its line, also those the training-set reader gives without.
            const std::string bare = name_ + ": ";
            if (error->Line == 0) {
                error->Line = line_ + 1;
            }
            if (error->Message.rfind(bare, 0) == 0) {
                error->Message = name_ + ", line " + std::to_string(error->Line) + ": " +
                                 error->Message.substr(bare.size());
            }
            throw Refusal{*error};
        }
        // The order read earlier goes into the set, so AdoptTrainingSet installs it together with
        // the patterns.
        set.PatternOrder = std::move(order_);
        loaded.AdoptTrainingSet(std::move(set));
    }

    // Reads the training set's header line ahead and holds it against the shape, so a set of
    // another shape is refused before its numbers are read.
    void CheckTrainingSetShape(const NetworkState& loaded) {
        const std::string_view line = NextLine("the training set's header");
        // line_ is stepped back so the counts agree once the set's reader reads this line again.
        // It is stepped forward before Fail so the message names the header line.
        --line_; // the set's reader counts this line again
        TrainingFileHeader header;
        // A header that ParseTrainingFileHeader rejects, or one with other counts, is refused here
        // with the network's shape in the message.
        if (ParseTrainingFileHeader(line, name_, header) || header.NumInputs != loaded.NumInputs ||
            header.NumOutputs != loaded.NumOutputs || header.NumPatterns != loaded.NumPatterns) {
            ++line_;
            Fail("the training set's header " + Quoted(line) + " does not give the shape " +
                 "of the network (" + Counted(loaded.NumOutputs, "output", "outputs") + ", " +
                 Counted(loaded.NumInputs, "input", "inputs") + ", " +
                 Counted(loaded.NumPatterns, "pattern", "patterns") + ").");
        }
    }

    std::FILE* file_;
    std::string name_;
    std::int64_t size_;
    std::int64_t line_ = 0;
    std::string text_;
    std::vector<std::int32_t> order_;
};

std::optional<ReadError> ReadFrom(std::FILE* file, std::string_view fileName, std::int64_t size,
                                  NetworkState& state, NetworkFileExtras& extras) {
    // Reading into fresh objects leaves the caller's state and extras untouched when the file is
    // refused.
    NetworkState loaded;
    NetworkFileExtras read;
    try {
        NetworkFileReader(file, fileName, size).Read(loaded, read);
    } catch (const Refusal& refusal) {
        return refusal.Error;
    } catch (const std::bad_alloc&) {
        return ReadError{
            std::string(fileName) + ": there is not enough memory to open this network.", 0, 0};
    }
    // The results file name and RecomputeOnActivate are not in the file, so they carry over from
    // the caller's state.
    loaded.ResultsFileName = std::move(state.ResultsFileName);
    loaded.RecomputeOnActivate = state.RecomputeOnActivate;
    state = std::move(loaded);
    extras = std::move(read);
    return std::nullopt;
}

class FileSink final : public NetworkFileSink {
public:
    explicit FileSink(std::FILE* file) : file_(file) {}
    bool Write(std::string_view bytes) override {
        // True only when fwrite took every byte.
        return std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size();
    }

private:
    std::FILE* file_;
};

} // namespace

bool WriteNetworkFile(const NetworkState& state, const NetworkFileExtras& extras,
                      std::string_view programVersion, NetworkFileSink& sink) {
    ChunkWriter out(sink);
    out.Text(kNetworkFileMagic);
    out.Char(' ');
    out.Whole(kNetworkFileVersion);
    out.Text(" program ");
    // An empty program version is written as "-" so the first line keeps the word ReadFirstLine
    // requires after "program".
    out.Text(programVersion.empty() ? std::string_view("-") : programVersion);
    out.EndLine();
    out.Text("shape ");
    out.Whole(state.NumInputs);
    out.Char(' ');
    out.Whole(state.NumOutputs);
    out.Char(' ');
    out.Whole(state.NumPatterns);
    out.EndLine();
    WriteSettings(out, state, extras.Boxes);
    WriteRunState(out, state);
    WriteNetwork(out, state);
    WriteHistory(out, state);
    KeyLine(out, "generator",
            extras.GeneratorState.empty() ? std::string_view("none") : extras.GeneratorState);
    WriteTrainingSet(out, state);
    out.Text(kEndWord);
    out.EndLine();
    return out.Finish();
}

std::optional<std::string> SaveNetworkFile(const std::string& path, const NetworkState& state,
                                           const NetworkFileExtras& extras,
                                           std::string_view programVersion) {
    // The temporary sits next to the target, so the rename stays on one file system. mkstemp
    // replaces the XXXXXX and creates the file.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return path + " cannot be written: " + std::strerror(errno) + ".";
    }
    FilePtr file(fdopen(descriptor, "wb"));
    if (!file) {
        const int error = errno;
        // No FILE owns the descriptor yet, so it is closed by hand.
        close(descriptor);
        unlink(temporary.c_str());
        return path + " cannot be written: " + std::strerror(error) + ".";
    }
    FileSink sink(file.get());
    bool ok = WriteNetworkFile(state, extras, programVersion, sink);
    // errno from the failing fwrite; a zero becomes EIO in the message below.
    int error = ok ? 0 : errno;
    // The data is flushed and synced before the rename, so the renamed file holds everything
    // written.
    if (ok && (std::fflush(file.get()) != 0 || fsync(fileno(file.get())) != 0)) {
        ok = false;
        error = errno;
    }
    // A new file gets the permissions of any other file the user makes.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fileno(file.get()), 0666 & ~mask);
    // release keeps FilePtr from closing the stream a second time. A close error counts only if
    // nothing failed before.
    if (std::fclose(file.release()) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // The rename replaces path in one step; until then the old file is left as it was.
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        // On any failure the temporary file is removed, so no partial file is left behind.
        unlink(temporary.c_str());
        return path + " cannot be written: " + std::strerror(error != 0 ? error : EIO) + ".";
    }
    return std::nullopt;
}

std::optional<ReadError> ReadNetworkFile(const std::string& path, NetworkState& state,
                                         NetworkFileExtras& extras) {
    const std::string name = BareName(path);
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return ReadError{name + ": the file cannot be opened (" + std::strerror(errno) + ").", 0,
                         0};
    }
    struct stat info {};
    // The size from fstat bounds the checks in ReadShape and ReadHistory. Directories, pipes and
    // other non-regular files are refused.
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) {
        return ReadError{name + ": this is not a regular file.", 0, 0};
    }
    return ReadFrom(file.get(), name, static_cast<std::int64_t>(info.st_size), state, extras);
}

std::optional<ReadError> ParseNetworkFile(std::string_view text, std::string_view fileName,
                                          NetworkState& state, NetworkFileExtras& extras) {
    // An empty text is refused with its own message before fmemopen is tried.
    if (text.empty()) {
        return ReadError{std::string(fileName) + ": the file is empty; it is not a network file.",
                         0, 0};
    }
    // Opened read-only; the const_cast only fits fmemopen's parameter type.
    FilePtr file(fmemopen(const_cast<char*>(text.data()), text.size(), "rb"));
    if (!file) {
        return ReadError{std::string(fileName) + ": the file cannot be opened (" +
                             std::strerror(errno) + ").",
                         0, 0};
    }
    return ReadFrom(file.get(), fileName, static_cast<std::int64_t>(text.size()), state, extras);
}

bool RestoreGeneratorState(const NetworkFileExtras& extras, RandomSource& random) {
    // False when no state was stored or when RandomSource does not accept the text.
    return !extras.GeneratorState.empty() && random.RestoreStateText(extras.GeneratorState);
}

} // namespace talverwick
