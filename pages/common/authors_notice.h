// The author's notice at the foot of the trainer's pages (the label Label3 and its like).
#pragma once

#include <QString>

namespace talverwick {

// The notice's one text, shown in the ordinary label colour on every page that carries it.
inline QString AuthorsNotice() {
    return QStringLiteral("Talverwick Lite \u2014 Perceptron Training Program");
}

} // namespace talverwick
