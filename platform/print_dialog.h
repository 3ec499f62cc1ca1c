#pragma once

#include "outcome.h"

#include <QString>

#include <optional>
#include <string>

class QPrinter;
class QWidget;

namespace zalk {

class Dialogs;

// Asks with the platform's print dialog where and how to print (printer, copies, which of the
// document's `pageCount` pages, or a file) and sets `printer` up so; false when the user cancels. A
// file to print to is checked as a file to save to is, and never opened while the dialog is up, so
// that a FIFO nothing reads cannot freeze the window: the caller writes it (see
// WriteFileKeepingWindowsAlive).
bool AskHowToPrint(QPrinter &printer, int pageCount, QWidget *parent, Dialogs &dialogs);

// Why `path` cannot be printed to, in the words the user is shown; nothing when it can (a new
// file, a file to replace, a FIFO or a device).
std::optional<std::string> PrintFileProblem(const QString &path);

// Where `printer` sends its pages, for the user: the file a print to file writes, or the printer.
QString PrintTargetName(const QPrinter &printer);

// What a finished print to file tells.
QString PrintedToFile(const QPrinter &printer);

// A print that failed for `reason`, told alike whichever way the pages went.
Outcome PrintingFailed(const QPrinter &printer, const QString &reason);

} // namespace zalk
