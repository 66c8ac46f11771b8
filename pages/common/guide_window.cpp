/*
 * Shows the bundled HTML guide in its own browser window, picking a translated page when one
 * exists.
 */
#include "guide_window.h"

#include <QFile>
#include <QLocale>

namespace talverwick {

GuideWindow::GuideWindow() {
    setObjectName(QStringLiteral("Guide"));
    setWindowTitle(tr("Guide -- Talverwick Lite"));
    setAccessibleName(tr("Guide"));
    setOpenLinks(true);
    setOpenExternalLinks(false);
    resize(680, 640);
    setSource(Source());
}

QUrl GuideWindow::Source() {
    // Locale "de_DE" yields :/guide/guide_de.html; QFile checks the bare resource path, and the
    // URL adds the qrc scheme.
    const QString translated =
        QStringLiteral(":/guide/guide_%1.html").arg(QLocale().name().section(QChar('_'), 0, 0));
    if (QFile::exists(translated)) {
        return QUrl(QStringLiteral("qrc") + translated);
    }
    return QUrl(QStringLiteral("qrc:/guide/guide.html"));
}

} // namespace talverwick
