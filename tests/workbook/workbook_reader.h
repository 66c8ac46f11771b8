// Reads a workbook back through an independent reader (openpyxl under the system's Python) and
// holds what it found: every sheet's cells, the charts and the ranges they draw from.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace talverwick::testing {

struct ReadCell {
    bool IsNumber = false;
    double Number = 0.0;
    std::string Text;
};

struct ReadSheet {
    std::string Name;
    std::map<std::pair<long, long>, ReadCell> Cells; // (row, column), 1-based
    int Charts = 0;

    const ReadCell* At(long row, long column) const;
};

struct ReadBook {
    std::vector<ReadSheet> Sheets;
    std::vector<std::string> ChartRanges; // every range a chart draws from
    std::vector<std::string> ChartTexts;  // every text run of the charts
    std::string Error;                    // the reader's complaint, empty when it read the file

    std::vector<std::string> SheetNames() const;
    const ReadSheet* Sheet(const std::string& name) const;
};

ReadBook ReadWorkbook(const std::string& path);

// A value to 16 significant digits, locale-independent ("1.234567890123457e-01").
std::string Digits16(double value);

} // namespace talverwick::testing
