/*
 * Implements the message and input seams on Qt dialogs. Show maps the request's enums to
 * QMessageBox icons and standard buttons, runs the box modally, and maps the pressed button back
 * to an answer. Ask wraps QInputDialog::getText and turns a cancel into nothing. The mapping
 * helpers are stateless and local to this file.
 */
#include "message_boxes.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace talverwick {
namespace {

// None and any value outside the enumeration fall through to NoIcon.
QMessageBox::Icon IconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// DontSave maps to Discard, the standard button that Show relabels; an out-of-range value defaults
// to Ok.
QMessageBox::StandardButton ButtonOf(MessageAnswer answer) {
    switch (answer) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Cancel:
        return QMessageBox::Cancel;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    case MessageAnswer::Save:
        return QMessageBox::Save;
    case MessageAnswer::DontSave:
        return QMessageBox::Discard;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::SaveDontSaveCancel:
        return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Takes exec()'s int result; Ok and any code not listed become Ok.
MessageAnswer AnswerOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Save:
        return MessageAnswer::Save;
    case QMessageBox::Discard:
        return MessageAnswer::DontSave;
    default:
        return MessageAnswer::Ok;
    }
}

} // namespace

MessageAnswer QtMessageBoxes::Show(QWidget* parent, const MessageRequest& request) {
    QString text = request.text;
    // Text joined with CR or CRLF becomes LF so QMessageBox breaks lines. CRLF is replaced first,
    // so it yields one break rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    QMessageBox box(IconOf(request.icon), request.title, text.trimmed(), ButtonsOf(request.buttons),
                    parent);
    box.setDefaultButton(ButtonOf(request.defaultButton));
    if (request.buttons == MessageButtons::YesNo) {
        // Esc then answers No.
        box.setEscapeButton(QMessageBox::No);
    }
    if (request.buttons == MessageButtons::SaveDontSaveCancel) {
        // ButtonsOf added all three buttons for this choice, so button() finds each one here.
        box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("&Don't Save"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
        box.setEscapeButton(QMessageBox::Cancel);
    }
    return AnswerOf(box.exec());
}

std::optional<QString> QtInputBoxes::Ask(QWidget* parent, const QString& prompt,
                                         const QString& title) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, {}, &ok);
    // ok stays false only on cancel, so a confirmed empty entry still returns an empty string
    // rather than nothing.
    if (!ok) {
        return std::nullopt;
    }
    return text;
}

} // namespace talverwick
