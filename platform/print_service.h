#pragma once

#include <QString>

namespace zalk {

// The name every print job of the program carries in the printer's queue: the program's title.
QString PrintJobName();

// The default printer, ready to take a job. Throws PlatformError, in words the user can act
// on, when the print service is not running, there is no default printer, or the default
// printer refuses jobs.
QString ReadyDefaultPrinter();

// Call after a job was handed to `printer`: throws PlatformError when the print service
// refused it, so that a refused job is never taken for a printed one.
void CheckJobAccepted(const QString &printer);

} // namespace zalk
