/*
 * Holds the program-wide choice of where messages go, with a standard-error fallback.
 */
#include "dialogs.h"

#include <algorithm>
#include <cstdio>

namespace zalk {

namespace {
StderrDialogs defaultDialogs;
// Not owned: an installed object must outlive its use here or be replaced first.
Dialogs *installed = nullptr;

void writeToStderr(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
} // namespace

Dialogs &CurrentDialogs() { return installed ? *installed : defaultDialogs; }

void SetDialogs(Dialogs *dialogs) { installed = dialogs; }

void StderrDialogs::warning(const std::string &text) { writeToStderr(text); }

void StderrDialogs::information(const std::string &text) { writeToStderr(text); }

void StderrDialogs::error(const std::string &text) { writeToStderr(text); }

bool StderrDialogs::confirm(const std::string &text) {
    writeToStderr(text);
    // No reply is read, so the caller is told not to proceed.
    return false;
}

} // namespace zalk
