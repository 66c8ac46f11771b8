// The probe page's record block for one pattern.
#pragma once

#include <QLocale>
#include <QString>

#include "network_state.h"

namespace talverwick {

// The block for pattern p, which the caller has just presented (PresentPattern): the
// "Pattern: " line with `boxText` exactly as shown and the pattern's inputs, 15 hyphens,
// the responses, the desired outputs and the errors, then 45 equals signs. Values in form
// F2, each followed by a TAB; every line ends with CR LF.
QString ProbeRecordBlock(const NetworkState& state, std::int32_t p, const QString& boxText,
                         const QLocale& locale = QLocale());

} // namespace talverwick
