/*
 * Runs an external Python script on a workbook file and rebuilds the file's contents from the
 * tab-separated lines the script prints. ReadWorkbook collects the script's whole output and feeds
 * each line to TakeLine. TakeLine opens sheets, fills cells of the most recent sheet, and records
 * chart counts, chart ranges and chart texts. ReadSheet::At and ReadBook::Sheet then let tests
 * look values up.
 */
#include "workbook_reader.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace talverwick::testing {

// Returns null for a cell the reader never reported, so callers can tell an empty cell from a cell
// holding empty text.
const ReadCell* ReadSheet::At(long row, long column) const {
    const auto it = Cells.find({row, column});
    return it == Cells.end() ? nullptr : &it->second;
}

std::vector<std::string> ReadBook::SheetNames() const {
    std::vector<std::string> names;
    for (const ReadSheet& sheet : Sheets) {
        names.push_back(sheet.Name);
    }
    return names;
}

// Linear search: the first sheet with that name wins, and null means there is no such sheet.
const ReadSheet* ReadBook::Sheet(const std::string& name) const {
    for (const ReadSheet& sheet : Sheets) {
        if (sheet.Name == name) {
            return &sheet;
        }
    }
    return nullptr;
}

namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    // getline drops a trailing empty field, so "C\t2\t3\ts\t" yields four fields, not five; the
    // size check on the value below handles that case.
    while (std::getline(in, field, '\t')) {
        fields.push_back(field);
    }
    return fields;
}

void TakeLine(ReadBook& book, const std::string& line) {
    const std::vector<std::string> f = Fields(line);
    if (f.empty()) {
        return;
    }
    // Records are tagged by their first field. A C record lands on the most recently opened sheet
    // and is dropped before any S record. Unknown or malformed records are ignored.
    if (f[0] == "S" && f.size() == 2) {
        book.Sheets.push_back({f[1], {}, 0});
    } else if (f[0] == "C" && f.size() >= 4 && !book.Sheets.empty()) {
        ReadCell cell;
        const std::string value = f.size() > 4 ? f[4] : std::string();
        if (f[3] == "n") {
            cell.IsNumber = true;
            // On a parse failure from_chars leaves Number at 0.0.
            std::from_chars(value.data(), value.data() + value.size(), cell.Number);
        } else {
            cell.Text = value;
        }
        book.Sheets.back().Cells[{std::stol(f[1]), std::stol(f[2])}] = cell;
    } else if (f[0] == "K" && f.size() == 3) {
        for (ReadSheet& sheet : book.Sheets) {
            if (sheet.Name == f[1]) {
                sheet.Charts = std::stoi(f[2]);
            }
        }
    } else if (f[0] == "F" && f.size() == 2) {
        book.ChartRanges.push_back(f[1]);
    } else if (f[0] == "T" && f.size() == 2) {
        book.ChartTexts.push_back(f[1]);
    }
}

} // namespace

ReadBook ReadWorkbook(const std::string& path) {
    ReadBook book;
    const std::string command =
        "/usr/bin/python3 '" TALVERWICK_READ_WORKBOOK "' '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        book.Error = "cannot start /usr/bin/python3";
        return book;
    }
    std::string all;
    std::array<char, 65536> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        all.append(buffer.data(), got);
    }
    const int status = pclose(pipe);
    if (status != 0) {
        book.Error = all.empty() ? std::string("the reader failed") : all;
        return book;
    }
    std::istringstream lines(all);
    std::string line;
    while (std::getline(lines, line)) {
        TakeLine(book, line);
    }
    return book;
}

std::string Digits16(double value) {
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::scientific, 15);
    return std::string(text.data(), result.ptr);
}

} // namespace talverwick::testing
