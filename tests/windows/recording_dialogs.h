#pragma once

#include "dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace zalk {

// Keeps every message with its kind and answers questions from a script (default No).
class RecordingDialogs : public Dialogs {
  public:
    enum class Kind { Warning, Information, Confirm, Beep, Error };
    struct Message {
        Kind kind;
        std::string text;
        bool operator==(const Message &) const = default;
    };

    RecordingDialogs() = default;
    RecordingDialogs(const RecordingDialogs &) = delete;
    RecordingDialogs &operator=(const RecordingDialogs &) = delete;

    void warning(const std::string &text) override { messages.push_back({Kind::Warning, text}); }
    void information(const std::string &text) override {
        messages.push_back({Kind::Information, text});
    }
    bool confirm(const std::string &text, Default answer = Default::Yes) override;
    void beep() override { messages.push_back({Kind::Beep, {}}); }
    void error(const std::string &text) override { messages.push_back({Kind::Error, text}); }

    // Texts of the messages of one kind, in order.
    std::vector<std::string> texts(Kind kind) const;

    std::vector<Message> messages;
    std::deque<bool> answers;             // next answers to confirm(); No when empty
    std::vector<Default> confirmDefaults; // the default button of each question asked
};

} // namespace zalk
