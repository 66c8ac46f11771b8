/*
 * Turns the run driver's status and messages into text lines for the batch trainer. Status lines
 * go to the output stream and messages to the error stream, each flattened to one line.
 */
#include "console_display.h"

#include <charconv>

namespace talverwick {

std::string Digits17(double value) {
    char buffer[64];
    // to_chars in general format with precision 17 writes what "%.17g" would, but it ignores the
    // locale; 64 bytes hold any such result.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            // A CRLF pair or several line breaks give one blank, and leading ones give none:
            // "\r\na\r\n\r\nb" becomes "a b".
            if (!line.empty() && line.back() != ' ') {
                line += ' ';
            }
        } else {
            line += c;
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

void ConsoleDisplay::ShowStatus(const StatusLines& lines) {
    if (lines.Moment == StatusMoment::Final) {
        out_ << "final ";
    }
    out_ << "epoch " << lines.Epochs << " sse " << Digits17(lines.TotalSse) << " hits "
         << lines.Hits << " misses " << lines.Misses << '\n';
}

void ConsoleDisplay::ShowMessage(RunMessageIcon, std::string_view title, std::string_view text) {
    err_ << "talverwick-batch: ";
    if (title != kProgramTitle) {
        err_ << title << ": ";
    }
    err_ << OneLine(text) << '\n';
}

} // namespace talverwick
