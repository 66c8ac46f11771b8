#pragma once

#include "message_boxes.h"

#include <QList>

// Test double of the message boxes: records each message and answers OK.
class FakeMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QString title;
        QString text;
    };

    QList<Shown> shown;

    QMessageBox::StandardButton show(QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                     const QString& title, const QString& text) override {
        shown.append({icon, buttons, title, text});
        return QMessageBox::Ok;
    }

    QStringList texts() const {
        QStringList all;
        for (const Shown& message : shown) {
            all.append(message.text);
        }
        return all;
    }
};
