#include "training_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "bare_name.h"
#include "counted.h"
#include "reader_platform.h"

namespace talverwick {
namespace {

// An item longer than this is refused without being buffered whole.
constexpr std::size_t kMaxItemLength = 4096;
// Bytes read from a file at a time.
constexpr std::size_t kChunkSize = std::size_t{1} << 20;
// Characters of an item quoted in an error message.
constexpr std::size_t kQuotedLength = 40;

constexpr std::array<bool, 256> MakeSeparatorTable() {
    std::array<bool, 256> table{};
    table[' '] = table['\t'] = table['\r'] = table['\n'] = table[','] = true;
    return table;
}
constexpr std::array<bool, 256> kSeparator = MakeSeparatorTable();

bool IsSeparator(char c) {
    return kSeparator[static_cast<unsigned char>(c)];
}

// Where the bytes of a training file come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Copies up to `size` bytes into `buffer`; 0 at the end. Sets `failed` on a read error.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    bool failed = false;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view text) : text_(text) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min(size, text_.size());
        std::memcpy(buffer, text_.data(), n);
        text_.remove_prefix(n);
        return n;
    }

private:
    std::string_view text_;
};

// The chunk size for text already in memory: no larger than the text, so reading a short text
// (a header, a small set) costs memory in proportion to it.
std::size_t ChunkFor(std::string_view text) {
    return std::clamp<std::size_t>(text.size(), 1, kChunkSize);
}

class FileSource final : public ByteSource {
public:
    explicit FileSource(std::FILE* file) : file_(file) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        return ReadChunk(file_, buffer, size, failed);
    }

private:
    std::FILE* file_;
};

// Powers of ten that doubles hold exactly.
constexpr std::array<double, 23> kExactPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Reads the common plain decimal at the start of [first, last): an optional minus, digits
// with at most one point that has digits on both sides, no exponent, and digits that, read
// as one whole number, stay within 2^53. That whole number and the power of ten are exact
// doubles, so their one correctly rounded quotient is exactly the value std::from_chars
// gives. Returns where the decimal ends, or nullptr (and `value` untouched) when the text
// there is anything else, which from_chars then reads.
const char* ReadPlainDecimal(const char* first, const char* last, double& value) {
    const bool negative = first != last && *first == '-';
    const char* const digitsStart = first + (negative ? 1 : 0);
    constexpr int kMaxDigits = 16; // more could not stay within 2^53
    std::uint64_t whole = 0;
    int digits = 0;
    int fractionDigits = 0;
    const char* point = nullptr;
    const char* c = digitsStart;
    for (; c != last; ++c) {
        const unsigned digit = static_cast<unsigned char>(*c) - unsigned{'0'};
        if (digit < 10) {
            whole = whole * 10 + digit; // unsigned: a long run wraps harmlessly, then is refused
            ++digits;
            fractionDigits += point != nullptr ? 1 : 0;
        } else if (*c == '.' && point == nullptr) {
            point = c;
        } else {
            break;
        }
    }
    if (digits == 0 || digits > kMaxDigits || whole > (std::uint64_t{1} << 53) ||
        (point != nullptr && (point == digitsStart || fractionDigits == 0))) {
        return nullptr;
    }
    const double magnitude =
        static_cast<double>(whole) / kExactPowersOfTen[static_cast<std::size_t>(fractionDigits)];
    value = negative ? -magnitude : magnitude;
    return c;
}

// Splits the byte stream into items. Separators are blanks, tabs, line breaks (LF, CR LF or
// a lone CR) and commas; two commas with only blanks between them enclose an empty item, as
// does a comma at the very start.
class ItemScanner {
public:
    enum class Status { Item, End, EmptyItem, TooLong, ReadFailed };

    ItemScanner(ByteSource& source, std::size_t chunkSize, std::int64_t firstLine = 1)
        : source_(source), chunk_(chunkSize), buffer_(chunkSize + kMaxItemLength + 1),
          line_(firstLine), itemLine_(firstLine) {}

    // The next item; `item` stays valid until the next call.
    Status Next(std::string_view& item) {
        if (!SkipSeparators()) {
            return source_.failed ? Status::ReadFailed : Status::End;
        }
        if (buffer_[pos_] == ',') {
            itemLine_ = line_;
            return Status::EmptyItem;
        }
        return ScanItem(item);
    }

    // The common case in one step: when the next item is a plain decimal (ReadPlainDecimal)
    // that ends inside the buffer, reads it into `value`. Otherwise returns false having
    // consumed at most the separators before the item, and Next takes the item.
    bool NextPlainNumber(double& value) {
        if (!SkipSeparators() || buffer_[pos_] == ',') {
            return false;
        }
        const char* const end = buffer_.data() + end_;
        const char* const stop = ReadPlainDecimal(buffer_.data() + pos_, end, value);
        if (stop == nullptr || stop == end || !IsSeparator(*stop)) {
            return false;
        }
        itemLine_ = line_;
        commaPending_ = false;
        previousWasCr_ = false;
        pos_ = static_cast<std::size_t>(stop - buffer_.data());
        return true;
    }

    std::int64_t ItemLine() const { return itemLine_; }
    std::int64_t Line() const { return line_; }

private:
    bool Refill() {
        pos_ = 0;
        end_ = source_.Read(buffer_.data(), chunk_);
        if (!bomChecked_) {
            bomChecked_ = true;
            if (end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) {
                pos_ = 3;
            }
        }
        return pos_ < end_;
    }

    // Moves past blanks, line breaks and at most one comma; stops on the first byte of an
    // item, or on a comma that follows another one (an empty item). False at the end.
    bool SkipSeparators() {
        for (;;) {
            if (pos_ == end_ && !Refill()) {
                return false;
            }
            const char c = buffer_[pos_];
            if (c == '\n') {
                if (!previousWasCr_) {
                    ++line_;
                }
                previousWasCr_ = false;
            } else if (c == '\r') {
                ++line_;
                previousWasCr_ = true;
            } else if (c == ' ' || c == '\t') {
                previousWasCr_ = false;
            } else if (c == ',') {
                previousWasCr_ = false;
                if (commaPending_) {
                    return true;
                }
                commaPending_ = true;
            } else {
                return true;
            }
            ++pos_;
        }
    }

    Status ScanItem(std::string_view& item) {
        itemLine_ = line_;
        commaPending_ = false;
        previousWasCr_ = false;
        std::size_t start = pos_;
        for (;;) {
            std::size_t i = pos_;
            while (i < end_ && !IsSeparator(buffer_[i])) {
                ++i;
            }
            if (i - start > kMaxItemLength) {
                item = std::string_view(buffer_.data() + start, kQuotedLength);
                return Status::TooLong;
            }
            if (i < end_) {
                item = std::string_view(buffer_.data() + start, i - start);
                pos_ = i;
                return Status::Item;
            }
            // The item runs to the end of the buffer: keep its bytes and read on.
            const std::size_t length = i - start;
            std::memmove(buffer_.data(), buffer_.data() + start, length);
            start = 0;
            pos_ = length;
            const std::size_t n = source_.Read(buffer_.data() + length, chunk_);
            end_ = length + n;
            if (n == 0) {
                item = std::string_view(buffer_.data(), length);
                if (source_.failed) {
                    return Status::ReadFailed;
                }
                return Status::Item;
            }
        }
    }

    ByteSource& source_;
    std::size_t chunk_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::int64_t line_ = 1;
    std::int64_t itemLine_ = 1;
    bool previousWasCr_ = false;
    bool commaPending_ = true; // a comma before the first item encloses an empty item
    bool bomChecked_ = false;
};

enum class NumberStatus { Ok, NotANumber, NotFinite };

// Out-of-range texts are resolved with the C library in the C locale: overflow is refused,
// underflow gives the nearest representable value.
NumberStatus ParseOutOfRange(std::string_view text, double& value) {
    double v = 0.0;
    if (!ConvertInCLocale(std::string(text), v) || !std::isfinite(v)) {
        return NumberStatus::NotFinite;
    }
    value = v;
    return NumberStatus::Ok;
}

// A number in C-locale decimal notation (exponent allowed, leading sign allowed).
NumberStatus ParseNumber(std::string_view text, double& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '+' || *first == '-')) {
            return NumberStatus::NotANumber;
        }
    }
    if (ReadPlainDecimal(first, last, value) == last) {
        return NumberStatus::Ok;
    }
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr != last || first == last) {
        return NumberStatus::NotANumber;
    }
    if (ec == std::errc::result_out_of_range) {
        return ParseOutOfRange(text, value);
    }
    if (ec != std::errc{}) {
        return NumberStatus::NotANumber;
    }
    return std::isfinite(value) ? NumberStatus::Ok : NumberStatus::NotFinite;
}

// The item as it may be quoted in a message: printable ASCII only, at most 40 characters.
std::string Quoted(std::string_view item, bool truncated = false) {
    std::string text;
    const std::size_t n = std::min(item.size(), kQuotedLength);
    for (std::size_t k = 0; k < n; ++k) {
        const auto c = static_cast<unsigned char>(item[k]);
        text += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    if (truncated || item.size() > kQuotedLength) {
        text += "...";
    }
    return "\"" + text + "\"";
}

const char* const kHeaderNames[4] = {"the number of output units", "the second header number",
                                     "the number of input units", "the number of patterns"};

// Reads the items of one training file from a scanner and reports the first fault.
class TrainingSetReader {
public:
    TrainingSetReader(ItemScanner& scanner, std::string_view fileName)
        : scanner_(scanner), name_(fileName) {}

    // Reads the four header items; each must be a whole number within [low, high].
    std::optional<ReadError> ReadHeader(std::array<std::int64_t, 4>& header,
                                        const std::array<std::int64_t, 4>& low,
                                        const std::array<std::int64_t, 4>& high) {
        for (int k = 0; k < 4; ++k) {
            double v = 0.0;
            if (auto error = NextNumber(v, 4)) {
                return error;
            }
            if (v != std::trunc(v)) {
                return Fault(Quoted(item_) + " (" + kHeaderNames[k] + ") is not a whole number.");
            }
            if (v < static_cast<double>(low[k]) || v > static_cast<double>(high[k])) {
                return Fault(Quoted(item_) + " (" + kHeaderNames[k] + ") must lie between " +
                             std::to_string(low[k]) + " and " + std::to_string(high[k]) + ".");
            }
            header[static_cast<std::size_t>(k)] = static_cast<std::int64_t>(v);
        }
        return std::nullopt;
    }

    // The next item as a finite number; `expected` is the item count the file must hold.
    std::optional<ReadError> NextNumber(double& value, std::int64_t expected) {
        ++items_;
        std::string_view item;
        switch (scanner_.Next(item)) {
        case ItemScanner::Status::End:
            if (items_ == 1) {
                return ReadError{name_ + ": the file is empty; it holds no numbers.", 0, 0};
            }
            return ReadError{Where(scanner_.Line()) + "the file ends after item " +
                                 std::to_string(items_ - 1) + ", but its header promises " +
                                 Counted(expected, "item", "items") + ".",
                             scanner_.Line(), items_};
        case ItemScanner::Status::ReadFailed:
            return ReadError{name_ + ": the file could not be read to its end (" +
                                 std::strerror(EIO) + ").",
                             scanner_.Line(), items_};
        case ItemScanner::Status::EmptyItem:
            return Fault("is empty (two commas with nothing between them).");
        case ItemScanner::Status::TooLong:
            item_ = item;
            return Fault(Quoted(item, true) + " is not a number (it is longer than " +
                         std::to_string(kMaxItemLength) + " characters).");
        case ItemScanner::Status::Item:
            break;
        }
        item_ = item;
        switch (ParseNumber(item, value)) {
        case NumberStatus::Ok:
            return std::nullopt;
        case NumberStatus::NotANumber:
            return Fault(Quoted(item) + " is not a number.");
        case NumberStatus::NotFinite:
            return Fault(Quoted(item) + " is not a finite number.");
        }
        return std::nullopt;
    }

    // Fills `count` consecutive values of `row` from 1 on.
    std::optional<ReadError> ReadRow(double* row, std::int32_t count, std::int64_t expected) {
        for (std::int32_t k = 1; k <= count; ++k) {
            if (scanner_.NextPlainNumber(row[k])) {
                ++items_;
            } else if (auto error = NextNumber(row[k], expected)) {
                return error;
            }
        }
        return std::nullopt;
    }

    std::int64_t Items() const { return items_; }
    std::int64_t Line() const { return scanner_.ItemLine(); }
    const std::string& Name() const { return name_; }

    ReadError Fault(const std::string& what) const {
        const std::int64_t line = scanner_.ItemLine();
        return ReadError{Where(line) + "item " + std::to_string(items_) + " " + what, line, items_};
    }

private:
    std::string Where(std::int64_t line) const {
        return name_ + ", line " + std::to_string(line) + ": ";
    }

    ItemScanner& scanner_;
    std::string name_;
    std::string_view item_;
    std::int64_t items_ = 0;
};

// A table (0..rows, 0..cols) whose row 0, column 0 and padding are zero; the reader writes
// columns 1..cols of each row. Memory is touched only as the rows are filled.
Table2D<double> MakeTable(std::int32_t rows, std::int32_t cols) {
    Table2D<double> table(rows, cols, Table2D<double>::Uninitialised{});
    PreferHugePages(table.Row(0), table.Row(table.Rows()) + table.Stride());
    std::fill(table.Row(0), table.Row(0) + table.Stride(), 0.0);
    return table;
}

void ClearRowEdges(Table2D<double>& table, std::int32_t r) {
    double* row = table.Row(r);
    row[0] = 0.0;
    std::fill(row + table.Cols() + 1, row + table.Stride(), 0.0);
}

std::optional<ReadError> ReadBody(TrainingSetReader& reader, TrainingSet& set) {
    const std::int32_t m = set.NumOutputs;
    const std::int32_t n = set.NumInputs;
    const std::int32_t p = set.NumPatterns;
    const std::int64_t expected = 4 + std::int64_t{p} * n + std::int64_t{p} * m;
    try {
        set.InputPatterns = MakeTable(p, n);
        set.DesiredOutputs = MakeTable(p, m);
        set.PatternOrder.assign(static_cast<std::size_t>(p) + 1, 0);
    } catch (const std::bad_alloc&) {
        return ReadError{reader.Name() + ": there is not enough memory for " +
                             Counted(p, "pattern", "patterns") + " of this size.",
                         reader.Line(), reader.Items()};
    }
    for (std::int32_t q = 1; q <= p; ++q) {
        ClearRowEdges(set.InputPatterns, q);
        if (auto error = reader.ReadRow(set.InputPatterns.Row(q), n, expected)) {
            return error;
        }
    }
    for (std::int32_t q = 1; q <= p; ++q) {
        ClearRowEdges(set.DesiredOutputs, q);
        if (auto error = reader.ReadRow(set.DesiredOutputs.Row(q), m, expected)) {
            return error;
        }
    }
    return std::nullopt;
}

// Reads header and body; `bytes` is the size of the input (without a byte-order mark), used
// to refuse a header whose counts the input cannot possibly hold before anything is allocated.
std::optional<ReadError> ReadTrainingSet(ItemScanner& scanner, std::string_view fileName,
                                         std::int64_t bytes, TrainingSet& set) {
    TrainingSetReader reader(scanner, fileName);
    std::array<std::int64_t, 4> header{};
    if (auto error = reader.ReadHeader(header, {1, INT32_MIN, 1, 1},
                                       {kMaxCount, INT32_MAX, kMaxCount, kMaxCount})) {
        return error;
    }
    set.NumOutputs = static_cast<std::int32_t>(header[0]);
    set.HeaderSecondValue = static_cast<std::int32_t>(header[1]);
    set.NumInputs = static_cast<std::int32_t>(header[2]);
    set.NumPatterns = static_cast<std::int32_t>(header[3]);
    set.TotalResponses = set.NumOutputs * set.NumPatterns;
    const std::int64_t values =
        std::int64_t{set.NumPatterns} * (std::int64_t{set.NumInputs} + set.NumOutputs);
    // Every item takes at least one character and one separator.
    if (bytes < 2 * (4 + values) - 1) {
        return ReadError{reader.Name() + ": the header promises " +
                             Counted(values, "number", "numbers") + " (" +
                             Counted(set.NumPatterns, "pattern", "patterns") + " of " +
                             Counted(set.NumInputs, "input", "inputs") + " and " +
                             Counted(set.NumOutputs, "output", "outputs") +
                             "), but the file is far too short to hold them (" +
                             Counted(bytes, "byte", "bytes") + ").",
                         reader.Line(), 4};
    }
    return ReadBody(reader, set);
}

std::optional<ReadError> ReadHeaderOnly(ItemScanner& scanner, std::string_view fileName,
                                        TrainingFileHeader& header) {
    TrainingSetReader reader(scanner, fileName);
    std::array<std::int64_t, 4> values{};
    constexpr std::int64_t kLow = -32768;
    constexpr std::int64_t kHigh = 32767;
    if (auto error =
            reader.ReadHeader(values, {kLow, kLow, kLow, kLow}, {kHigh, kHigh, kHigh, kHigh})) {
        return error;
    }
    header.NumOutputs = static_cast<std::int32_t>(values[0]);
    header.HeaderSecondValue = static_cast<std::int32_t>(values[1]);
    header.NumInputs = static_cast<std::int32_t>(values[2]);
    header.NumPatterns = static_cast<std::int32_t>(values[3]);
    return std::nullopt;
}

std::int64_t SizeWithoutBom(std::string_view text) {
    const bool bom = text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF";
    return static_cast<std::int64_t>(text.size()) - (bom ? 3 : 0);
}

// Opens a regular file for reading and tells its size.
std::optional<ReadError> OpenTrainingFile(const std::string& path, InputFile& file,
                                          std::int64_t& size) {
    std::string reason;
    switch (OpenRegularFile(path, file, size, reason)) {
    case OpenOutcome::Opened:
        return std::nullopt;
    case OpenOutcome::CannotOpen:
        return ReadError{BareName(path) + ": the file cannot be opened (" + reason + ").", 0, 0};
    case OpenOutcome::NotRegular:
        break;
    }
    return ReadError{BareName(path) + ": this is not a regular file.", 0, 0};
}

} // namespace

std::optional<ReadError> ParseTrainingSet(std::string_view text, std::string_view fileName,
                                          TrainingSet& set) {
    MemorySource source(text);
    ItemScanner scanner(source, ChunkFor(text));
    return ReadTrainingSet(scanner, fileName, SizeWithoutBom(text), set);
}

std::optional<ReadError> ReadTrainingFile(NetworkState& state, const std::string& path) {
    InputFile file;
    std::int64_t size = 0;
    if (auto error = OpenTrainingFile(path, file, size)) {
        return error;
    }
    FileSource source(file.get());
    ItemScanner scanner(source, kChunkSize);
    TrainingSet set;
    if (auto error = ReadTrainingSet(scanner, BareName(path), size, set)) {
        return error;
    }
    state.AdoptTrainingSet(std::move(set));
    return std::nullopt;
}

std::optional<ReadError> ReadTrainingSetSection(std::FILE* file, std::string_view fileName,
                                                std::int64_t bytes, std::int64_t firstLine,
                                                std::string_view closingWord, TrainingSet& set) {
    FileSource source(file);
    // No larger than what is left: a short section costs memory in proportion to it.
    const std::size_t chunk =
        static_cast<std::size_t>(std::clamp<std::int64_t>(bytes, 1, std::int64_t{kChunkSize}));
    ItemScanner scanner(source, chunk, firstLine);
    if (auto error = ReadTrainingSet(scanner, fileName, bytes, set)) {
        return error;
    }
    std::string_view item;
    const ItemScanner::Status status = scanner.Next(item);
    if (status == ItemScanner::Status::ReadFailed) {
        return ReadError{std::string(fileName) + ": the file could not be read to its end (" +
                             std::strerror(EIO) + ").",
                         scanner.Line(), 0};
    }
    if (status != ItemScanner::Status::Item || item != closingWord) {
        const std::string found = status == ItemScanner::Status::End
                                      ? std::string("the file ends there")
                                      : Quoted(item) + " follows";
        return ReadError{std::string(fileName) + ", line " + std::to_string(scanner.ItemLine()) +
                             ": the line \"" + std::string(closingWord) +
                             "\" must follow the training set, but " + found +
                             " (the file is cut short or has extra numbers).",
                         scanner.ItemLine(), 0};
    }
    if (scanner.Next(item) != ItemScanner::Status::End) {
        return ReadError{std::string(fileName) + ", line " + std::to_string(scanner.ItemLine()) +
                             ": nothing may follow the line \"" + std::string(closingWord) + "\".",
                         scanner.ItemLine(), 0};
    }
    return std::nullopt;
}

std::optional<ReadError> ParseTrainingFileHeader(std::string_view text, std::string_view fileName,
                                                 TrainingFileHeader& header) {
    MemorySource source(text);
    ItemScanner scanner(source, ChunkFor(text));
    return ReadHeaderOnly(scanner, fileName, header);
}

std::optional<ReadError> ReadTrainingFileHeader(const std::string& path,
                                                TrainingFileHeader& header) {
    InputFile file;
    std::int64_t size = 0;
    if (auto error = OpenTrainingFile(path, file, size)) {
        return error;
    }
    FileSource source(file.get());
    ItemScanner scanner(source, 4096);
    return ReadHeaderOnly(scanner, BareName(path), header);
}

} // namespace talverwick
