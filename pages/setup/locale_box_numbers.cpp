#include "locale_box_numbers.h"

#include <QString>

#include "number_forms.h"

namespace talverwick {

std::optional<double> LocaleBoxNumberReader::ReadNumber(std::string_view text) const {
    if (static_cast<qsizetype>(text.size()) > 4 * kMaxBoxNumberLength) {
        return std::nullopt; // too long to be a number in any script
    }
    return ParseBoxNumber(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace talverwick
