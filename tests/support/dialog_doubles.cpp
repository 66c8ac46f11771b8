/*
 * The message-box double answers from a queue in order and is consumed as it answers. The
 * input-box double answers the n-th question with answers[n], or with nothing past the end.
 */
#include "dialog_doubles.h"

namespace talverwick {

MessageAnswer RecordingMessageBoxes::Show(QWidget*, const MessageRequest& request) {
    shown.push_back(request);
    if (answers.empty()) {
        // With the queue empty, an Ok-only box answers Ok and any other box answers its default
        // button.
        return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : request.defaultButton;
    }
    const MessageAnswer answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

std::optional<QString> ScriptedInputBoxes::Ask(QWidget*, const QString& prompt,
                                               const QString& title) {
    asked.push_back({prompt, title});
    const std::size_t index = asked.size() - 1;
    return index < answers.size() ? answers[index] : std::nullopt;
}

} // namespace talverwick
