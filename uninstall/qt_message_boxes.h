#pragma once

#include "message_boxes.h"

namespace talverwick::uninstall {

// Message boxes shown with QMessageBox; each CR in the text becomes a line break.
class QtMessageBoxes final : public MessageBoxes {
public:
    QMessageBox::StandardButton Show(QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                     const QString& title, const QString& text) override;
};

} // namespace talverwick::uninstall
