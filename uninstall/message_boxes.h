#pragma once

#include <QMessageBox>
#include <QString>

namespace talverwick::uninstall {

// Modal message boxes. Lines of text are separated by a carriage return ("\r").
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Shows the message and returns the button the user pressed.
    virtual QMessageBox::StandardButton Show(QMessageBox::Icon icon,
                                             QMessageBox::StandardButtons buttons,
                                             const QString& title, const QString& text) = 0;
};

} // namespace talverwick::uninstall
