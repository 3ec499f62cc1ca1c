#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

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

// How a document is to be printed, as the print dialog was answered.
struct PrintJobOptions {
    int copies = 1;
    bool collate = true;
    enum class Sides { One, LongEdge, ShortEdge } sides = Sides::One;
    // Further print-service options the dialog set (pages per sheet, page set, banners), by
    // their service names.
    std::vector<std::pair<QByteArray, QByteArray>> serviceOptions;
};

// Hands a PDF to the print service for `printer` as one job named PrintJobName(): its number in
// the queue, or why the printer or the service did not take it.
Result<int> SubmitPdfJob(const QString &printer, const QByteArray &pdf,
                         const PrintJobOptions &options);

// What the status line says of a job the print service took: "Sent to P as job N".
QString SentToPrinter(const QString &printer, int job);

} // namespace zalk
