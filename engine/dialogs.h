#pragma once

#include <string>

namespace zalk {

// What the program tells the user. Texts use a carriage return (code 13) as their line break.
// The desktop program installs message boxes, the command-line program standard error,
// tests a recorder.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void warning(const std::string &text) = 0;
    virtual void information(const std::string &text) = 0;
    // Yes and No; only Yes (true) proceeds.
    virtual bool confirm(const std::string &text) = 0;
    virtual void beep() = 0;
    // A file or printer failure reported by the general error handler.
    virtual void error(const std::string &text) = 0;
};

// The installed Dialogs; until one is installed, messages go to standard error.
Dialogs &CurrentDialogs();
// Installs dialogs (not owned); nullptr restores the standard-error default.
void SetDialogs(Dialogs *dialogs);

// Writes each message to standard error with its carriage returns as newlines; answers No.
class StderrDialogs : public Dialogs {
public:
    void warning(const std::string &text) override;
    void information(const std::string &text) override;
    bool confirm(const std::string &text) override;
    void beep() override {}
    void error(const std::string &text) override;
};

} // namespace zalk
