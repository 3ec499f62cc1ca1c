#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zalk {

// How a message reaches the user: a warning (OK), an information (OK), or a question that
// only Yes lets pass.
enum class MessageKind { Warning, Information, Question };

// Why an entry was not accepted, in the exact words the user is shown; line breaks are
// carriage returns (code 13).
struct Rejection {
    std::string text;
    MessageKind kind = MessageKind::Warning;
    bool beep = false; // the default beep sounds before the message
    int field = 0;     // the worksheet field (1..8) the message is about, 0 for none
    bool operator==(const Rejection &) const = default;
};

// A check's verdict: accepted with the value read, or rejected with the reason. A rejected
// conversion still carries the value its scan read (the report prints it for grid cells).
struct Verdict {
    double value = 0;
    std::optional<Rejection> rejection;
    bool accepted() const { return !rejection.has_value(); }
};

// Where a warning that arises inside a computation goes ("Too many steps"); the caller decides
// how the user hears of it.
using WarningHandler = std::function<void(const std::string &text)>;

} // namespace zalk
