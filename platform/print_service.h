#pragma once

#include "outcome.h"

#include <QString>

namespace zalk {

// The name every print job of the program carries in the printer's queue: the program's title.
QString PrintJobName();

// The default printer, ready to take a job; or why not, in words the user can act on: the
// print service is not running, there is no default printer, or it refuses jobs.
Result<QString> ReadyDefaultPrinter();

// Call after a job was handed to `printer`: its number in the print service's queue (0 where
// the service does not say); fails when the print service refused it, so that a refused job is
// never taken for a printed one.
Result<int> CheckJobAccepted(const QString &printer);

// What the status line says of a job the print service took: "Sent to P as job N".
QString SentToPrinter(const QString &printer, int job);

} // namespace zalk
