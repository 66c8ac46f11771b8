// The author's notice at the foot of the trainer's pages (the label Label3 and its like).
#pragma once

#include <QString>

#include "product.h"

namespace talverwick {

// The notice's one text, shown in the ordinary label colour on every page that carries it.
inline QString AuthorsNotice() {
    return QString::fromUtf8(kProgramTitle) + QStringLiteral(" \u2014 ") +
           QString::fromUtf8(kProgramPurpose);
}

} // namespace talverwick
