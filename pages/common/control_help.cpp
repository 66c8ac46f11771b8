/*
 * Gives each named control its help: the translated text becomes the "What's This?" text and its
 * first sentence the tooltip, both copied onto inner parts only where those have none.
 */
#include "control_help.h"

#include <QCoreApplication>

namespace talverwick {

namespace {

// The first sentence of `text`, without its full stop.
QString FirstSentence(const QString& text) {
    // Only a full stop followed by a blank ends a sentence: "Sets the rate. Range 0.1 to 1." gives
    // "Sets the rate". A text without ". " is kept whole, losing only a final stop.
    const qsizetype end = text.indexOf(QStringLiteral(". "));
    QString first = end < 0 ? text : text.left(end + 1);
    if (first.endsWith(QChar('.'))) {
        first.chop(1);
    }
    return first;
}

} // namespace

void ApplyHelp(QWidget* page, std::span<const ControlHelp> help) {
    for (const ControlHelp& entry : help) {
        const QString text = QCoreApplication::translate("ControlHelp", entry.Text);
        const QString tip = FirstSentence(text);
        // Every control of that name at any depth gets the help, so several controls sharing one
        // name all get it.
        for (QWidget* control : page->findChildren<QWidget*>(QString::fromLatin1(entry.Name),
                                                             Qt::FindChildrenRecursively)) {
            control->setToolTip(tip);
            control->setWhatsThis(text);
            // The control's own help is set first; its parts that already carry help keep it.
            for (QWidget* part : control->findChildren<QWidget*>()) {
                if (part->toolTip().isEmpty()) {
                    part->setToolTip(tip);
                }
                if (part->whatsThis().isEmpty()) {
                    part->setWhatsThis(text);
                }
            }
        }
    }
}

} // namespace talverwick
