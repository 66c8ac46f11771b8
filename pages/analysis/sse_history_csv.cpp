/*
 * Builds the error history's CSV text in memory, writing each field through AppendNumber, which
 * sends values that are not finite to NonFiniteText.
 */
#include "sse_history_csv.h"

#include <array>
#include <charconv>
#include <cmath>

#include "workbook_writer.h"

namespace talverwick {
namespace {

void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += NonFiniteText(value);
        return;
    }
    std::array<char, 32> text{};
    // With no format given, to_chars writes the shortest text that reads back as the same double;
    // 32 characters hold any such form.
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    out.append(text.data(), result.ptr);
}

} // namespace

std::string SseHistoryCsv(const std::vector<SseRecord>& rows) {
    std::string out = "epoch,sse\r\n";
    // Room for about 24 characters per row.
    out.reserve(out.size() + rows.size() * 24);
    for (const SseRecord& row : rows) {
        AppendNumber(out, row.Epoch);
        out += ',';
        AppendNumber(out, row.Sse);
        out += "\r\n";
    }
    return out;
}

} // namespace talverwick
