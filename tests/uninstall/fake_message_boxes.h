#pragma once

#include "message_boxes.h"

#include <QList>

namespace talverwick::uninstall {

// One message as the launcher showed it.
struct ShownMessage {
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
    QString Title;
    QString Text;
};

// Test double of the message boxes: records each message and answers OK.
class FakeMessageBoxes final : public MessageBoxes {
public:
    QList<ShownMessage> Shown;

    QMessageBox::StandardButton Show(QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                     const QString& title, const QString& text) override {
        Shown.append({icon, buttons, title, text});
        return QMessageBox::Ok;
    }

    QStringList Texts() const {
        QStringList all;
        for (const ShownMessage& message : Shown) {
            all.append(message.Text);
        }
        return all;
    }
};

} // namespace talverwick::uninstall
