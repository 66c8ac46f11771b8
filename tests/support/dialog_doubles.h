// Test doubles for the message-box and input-box seams.
#pragma once

#include <optional>
#include <vector>

#include "message_boxes.h"

namespace talverwick {

// Records every request and answers from a script (Ok, or the default button, when the
// script runs dry).
class RecordingMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer Show(QWidget* parent, const MessageRequest& request) override;
    std::vector<MessageRequest> shown;
    std::vector<MessageAnswer> answers;
};

// Answers the n-th question with answers[n] (nothing, like Cancel, past the end).
class ScriptedInputBoxes final : public InputBoxes {
public:
    std::optional<QString> Ask(QWidget* parent, const QString& prompt,
                               const QString& title) override;
    struct Question {
        QString prompt;
        QString title;
    };
    std::vector<Question> asked;
    std::vector<std::optional<QString>> answers;
};

} // namespace talverwick
