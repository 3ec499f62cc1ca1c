#include "print_service.h"

#include "program_config.h"
#include "qt_text.h"

#include <QPrinterInfo>

#ifdef ZALK_HAVE_CUPS
#include <QLibrary>

#include <cups/cups.h>

#include <algorithm>
#include <cstring>
#endif

namespace zalk {

namespace {
const QString NoDefaultPrinter =
    QStringLiteral("There is no default printer. Set up a printer and try again.");

Outcome fail(const QString &text) {
    return Outcome::Failed(text.toStdString());
}

// Where the print service's own library is missing, Qt knows at least the default printer.
Result<QString> qtDefaultPrinter() {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        return fail(NoDefaultPrinter);
    return defaultPrinter.printerName();
}
} // namespace

QString PrintJobName() {
    return ToQString(ProgramTitle);
}

QString SentToPrinter(const QString &printer, int job) {
    return job > 0 ? QStringLiteral("Sent to %1 as job %2").arg(printer).arg(job)
                   : QStringLiteral("Sent to %1").arg(printer);
}

#ifdef ZALK_HAVE_CUPS

namespace {
// The print service's library, loaded when the program first prints: it brings a score of
// libraries with it that the start of the program does not need.
struct Cups {
    decltype(&::cupsGetDests2) getDests2 = nullptr;
    decltype(&::cupsGetDest) getDest = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsGetJobs2) getJobs2 = nullptr;
    decltype(&::cupsFreeJobs) freeJobs = nullptr;

    bool loaded() const {
        return getDests2 && getDest && getOption && freeDests && lastError && lastErrorString &&
               getJobs2 && freeJobs;
    }
};

const Cups &cups() {
    static const Cups api = [] {
        QLibrary library(QStringLiteral("cups"), 2);
        Cups found;
        if (!library.load())
            return found;
        found.getDests2 =
            reinterpret_cast<decltype(found.getDests2)>(library.resolve("cupsGetDests2"));
        found.getDest = reinterpret_cast<decltype(found.getDest)>(library.resolve("cupsGetDest"));
        found.getOption =
            reinterpret_cast<decltype(found.getOption)>(library.resolve("cupsGetOption"));
        found.freeDests =
            reinterpret_cast<decltype(found.freeDests)>(library.resolve("cupsFreeDests"));
        found.lastError =
            reinterpret_cast<decltype(found.lastError)>(library.resolve("cupsLastError"));
        found.lastErrorString = reinterpret_cast<decltype(found.lastErrorString)>(
            library.resolve("cupsLastErrorString"));
        found.getJobs2 =
            reinterpret_cast<decltype(found.getJobs2)>(library.resolve("cupsGetJobs2"));
        found.freeJobs =
            reinterpret_cast<decltype(found.freeJobs)>(library.resolve("cupsFreeJobs"));
        return found;
    }();
    return api;
}

struct Destinations {
    int count = 0;
    cups_dest_t *list = nullptr;
    ~Destinations() {
        if (list)
            cups().freeDests(count, list);
    }
};

QString destinationName(const cups_dest_t &dest) {
    QString name = QString::fromLocal8Bit(dest.name);
    if (dest.instance)
        name += QLatin1Char('/') + QString::fromLocal8Bit(dest.instance);
    return name;
}

bool hasFailed(ipp_status_t status) {
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}
} // namespace

Result<QString> ReadyDefaultPrinter() {
    const Cups &api = cups();
    if (!api.loaded())
        return qtDefaultPrinter();
    Destinations destinations;
    destinations.count = api.getDests2(CUPS_HTTP_DEFAULT, &destinations.list);
    const ipp_status_t status = api.lastError();
    if (destinations.count == 0 && status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        return fail(QStringLiteral("The print service is not running, so nothing can be printed. "
                                   "Start the print service (CUPS) and try again."));
    if (destinations.count == 0 && hasFailed(status))
        return fail(QStringLiteral("The print service could not list the printers: %1.")
                        .arg(QString::fromLocal8Bit(api.lastErrorString())));
    const cups_dest_t *dest = api.getDest(nullptr, nullptr, destinations.count, destinations.list);
    if (!dest)
        return fail(NoDefaultPrinter);
    const char *accepting =
        api.getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && std::strcmp(accepting, "false") == 0)
        return fail(QStringLiteral("The printer %1 is not accepting jobs, so nothing was printed.")
                        .arg(destinationName(*dest)));
    return destinationName(*dest);
}

Result<int> CheckJobAccepted(const QString &printer) {
    // The job was handed over by the last call into the print service on this thread.
    const Cups &api = cups();
    if (!api.loaded())
        return 0;
    if (hasFailed(api.lastError()))
        return fail(
            QStringLiteral("The printer %1 did not take the job (%2), so nothing was printed.")
                .arg(printer, QString::fromLocal8Bit(api.lastErrorString())));
    // The job just handed over is the user's newest on that printer.
    cups_job_t *jobs = nullptr;
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const int count =
        api.getJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 1, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        newest = std::max(newest, jobs[i].id);
    if (count > 0)
        api.freeJobs(count, jobs);
    return newest;
}

#else

Result<QString> ReadyDefaultPrinter() {
    return qtDefaultPrinter();
}

Result<int> CheckJobAccepted(const QString &) {
    return 0;
}

#endif

} // namespace zalk
