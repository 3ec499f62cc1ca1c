#pragma once

#include "dialogs.h"

namespace zalk {

// Message boxes with the standard captions, icons and buttons; the default beep.
class QtDialogs : public Dialogs {
  public:
    void warning(const std::string &text) override;
    void information(const std::string &text) override;
    bool confirm(const std::string &text, Default answer = Default::Yes) override;
    void beep() override;
    void error(const std::string &text) override;
};

} // namespace zalk
