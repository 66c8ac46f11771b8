/*
 * Shows one modal message box and returns the button the user pressed. Each CR becomes a line
 * break, and the text is shown as plain text, so markup in it is never rendered.
 */
#include "qt_message_boxes.h"

namespace talverwick::uninstall {

QMessageBox::StandardButton QtMessageBoxes::Show(QMessageBox::Icon icon,
                                                 QMessageBox::StandardButtons buttons,
                                                 const QString& title, const QString& text) {
    QMessageBox box(icon, title, QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')),
                    buttons);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace talverwick::uninstall
