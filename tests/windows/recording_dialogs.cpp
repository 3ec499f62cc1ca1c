/*
 * Answers questions from the front of the scripted queue, after recording the question and its
 * default button, so a question that gets No from an empty queue is still on record.
 */
#include "recording_dialogs.h"

namespace zalk {

bool RecordingDialogs::confirm(const std::string &text, Default answer) {
    confirmDefaults.push_back(answer);
    messages.push_back({Kind::Confirm, text});
    if (answers.empty())
        return false;
    const bool given = answers.front();
    answers.pop_front();
    return given;
}

std::vector<std::string> RecordingDialogs::texts(Kind kind) const {
    std::vector<std::string> result;
    for (const Message &message : messages)
        if (message.kind == kind)
            result.push_back(message.text);
    return result;
}

} // namespace zalk
