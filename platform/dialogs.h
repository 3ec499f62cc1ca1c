#pragma once

#include "outcome.h"
#include "verdict.h"

#include <string>

namespace zalk {

// The platform's message boxes and beep, as the windows use them. Texts use a carriage return
// (code 13) as their line break. The program shows Qt message boxes; tests record.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual void warning(const std::string &text) = 0;
    virtual void information(const std::string &text) = 0;
    // Yes and No; only Yes (true) proceeds. A question whose Yes would replace or lose something
    // has No as its default button, so that Enter does nothing harmful.
    enum class Default { Yes, No };
    virtual bool confirm(const std::string &text, Default answer = Default::Yes) = 0;
    virtual void beep() = 0;
    // A file or printer failure (see Succeeded).
    virtual void error(const std::string &text) = 0;
};

// Tells the user of a rejected entry as the worksheet does: the beep first where the rejection
// has one, then the box of its kind. True only when a question was answered Yes.
bool ShowRejection(Dialogs &dialogs, const Rejection &rejection);

// How a window reports a file or printer failure: an error box with the reason; the command
// stops there and the program goes on. True when the action went well.
bool Succeeded(Dialogs &dialogs, const Outcome &outcome);

} // namespace zalk
