#pragma once

#include "outcome.h"

#include <QString>

namespace zalk {

// The name every print job of the program carries in the printer's queue: the program's title.
QString PrintJobName();

// The default printer, ready to take a job; or why not, in words the user can act on: the
// print service is not running, there is no default printer, or it refuses jobs.
Result<QString> ReadyDefaultPrinter();

// Call after a job was handed to `printer`: fails when the print service refused it, so that a
// refused job is never taken for a printed one.
Outcome CheckJobAccepted(const QString &printer);

} // namespace zalk
