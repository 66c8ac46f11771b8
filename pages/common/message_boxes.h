// Message boxes and input boxes, behind seams so tests can answer them.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace talverwick {

enum class MessageIcon { None, Information, Exclamation, Question, Critical };
// SaveDontSaveCancel: "Save", "Don't Save" and "Cancel"; Esc answers Cancel.
enum class MessageButtons { Ok, OkCancel, YesNo, SaveDontSaveCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Save, DontSave };

// One modal message. Lines of `text` are joined with a carriage return ("\r").
struct MessageRequest {
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    MessageAnswer defaultButton = MessageAnswer::Ok;
    QString title;
    QString text;
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the message modally over `parent` and returns the button pressed.
    virtual MessageAnswer Show(QWidget* parent, const MessageRequest& request) = 0;
};

class InputBoxes {
public:
    virtual ~InputBoxes() = default;
    // Asks for one line of text; nothing when the user cancels.
    virtual std::optional<QString> Ask(QWidget* parent, const QString& prompt,
                                       const QString& title) = 0;
};

// QMessageBox with the CR line breaks shown as line breaks.
class QtMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer Show(QWidget* parent, const MessageRequest& request) override;
};

// QInputDialog.
class QtInputBoxes final : public InputBoxes {
public:
    std::optional<QString> Ask(QWidget* parent, const QString& prompt,
                               const QString& title) override;
};

} // namespace talverwick
