#pragma once

#include <functional>

namespace zalk {

class Dialogs;

// The general error handler: runs one window command; a failure it raises is shown in an
// error box and the command is abandoned, the program goes on. Returns false after a failure.
bool RunCommand(Dialogs &dialogs, const std::function<void()> &command);

} // namespace zalk
