// The setup page's way of reading its box texts: the user's regional number rules.
#pragma once

#include "box_numbers.h"

namespace talverwick {

// Reads box texts with ParseBoxNumber in the default locale (QLocale(), the one set with
// QLocale::setDefault), so "0,50" is one half where the decimal separator is a comma.
class LocaleBoxNumberReader final : public BoxNumberReader {
public:
    std::optional<double> ReadNumber(std::string_view text) const override;
};

} // namespace talverwick
