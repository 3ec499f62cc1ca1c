/*
 * Finds a default printer that can take work, submits PDF documents to it and works out job
 * numbers, using CUPS functions looked up at run time. The functions that talk to the service
 * first get the shared function table from cups() and test loaded(), because its pointers are null
 * when the library is absent. Failures are read from CUPS's last error, which the next request
 * overwrites, so it has to be examined straight after the call it describes. Built without
 * ZALK_HAVE_CUPS, the same entry points remain: the default printer comes from Qt and submitting a
 * PDF fails with a message.
 */
#include "print_service.h"

#include "program_config.h"
#include "qt_text.h"

#include <QPrinterInfo>

#ifdef ZALK_HAVE_CUPS
#include <QLibrary>

#include <cups/cups.h>

#include <algorithm>
#include <cstring>
#include <type_traits>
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

// A job number of 0 or less means the number is not known and leaves it out: job 42 on "office"
// gives "Sent to office as job 42", job 0 gives "Sent to office".
QString SentToPrinter(const QString &printer, int job) {
    return job > 0 ? QStringLiteral("Sent to %1 as job %2").arg(printer).arg(job)
                   : QStringLiteral("Sent to %1").arg(printer);
}

#ifdef ZALK_HAVE_CUPS

namespace {
// The print service's library, loaded when the program first prints: it brings a score of
// libraries with it that the start of the program does not need.
struct Cups {
    // The types are taken from the CUPS header with decltype, which evaluates nothing, so these
    // fields create no link-time need for the library.
    decltype(&::cupsGetDests2) getDests2 = nullptr;
    decltype(&::cupsGetDest) getDest = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::cupsGetJobs2) getJobs2 = nullptr;
    decltype(&::cupsFreeJobs) freeJobs = nullptr;
    decltype(&::cupsAddOption) addOption = nullptr;
    decltype(&::cupsFreeOptions) freeOptions = nullptr;
    decltype(&::cupsCreateJob) createJob = nullptr;
    decltype(&::cupsStartDocument) startDocument = nullptr;
    decltype(&::cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&::cupsFinishDocument) finishDocument = nullptr;

    // All or nothing: a library that lacks even one of these functions counts as absent, so
    // callers need one test instead of one per pointer. A function added to the table must be
    // added here too.
    bool loaded() const {
        return getDests2 && getDest && getOption && freeDests && lastError && lastErrorString &&
               getJobs2 && freeJobs && addOption && freeOptions && createJob && startDocument &&
               writeRequestData && finishDocument;
    }
};

// The table is filled once, on the first call, and a failed load is remembered as well: later
// calls get the same empty table until the program restarts.
const Cups &cups() {
    static const Cups api = [] {
        // Destroying a QLibrary does not unload what it loaded, so the resolved pointers stay
        // valid after this local object is gone.
        QLibrary library(QStringLiteral("cups"), 2);
        Cups found;
        if (!library.load())
            return found;
        // A name that is not found resolves to null, which loaded() then reports.
        const auto resolve = [&library](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                library.resolve(name));
        };
        resolve(found.getDests2, "cupsGetDests2");
        resolve(found.getDest, "cupsGetDest");
        resolve(found.getOption, "cupsGetOption");
        resolve(found.freeDests, "cupsFreeDests");
        resolve(found.lastError, "cupsLastError");
        resolve(found.lastErrorString, "cupsLastErrorString");
        resolve(found.getJobs2, "cupsGetJobs2");
        resolve(found.freeJobs, "cupsFreeJobs");
        resolve(found.addOption, "cupsAddOption");
        resolve(found.freeOptions, "cupsFreeOptions");
        resolve(found.createJob, "cupsCreateJob");
        resolve(found.startDocument, "cupsStartDocument");
        resolve(found.writeRequestData, "cupsWriteRequestData");
        resolve(found.finishDocument, "cupsFinishDocument");
        return found;
    }();
    return api;
}

// Owns the list that getDests2 allocates and frees it on every return path. Entries found in it,
// and their strings, are valid no longer than this object.
struct Destinations {
    int count = 0;
    cups_dest_t *list = nullptr;
    ~Destinations() {
        if (list)
            cups().freeDests(count, list);
    }
};

// Joins queue and instance with a slash, as in "office/draft"; the functions that address the
// queue cut the instance off again.
QString destinationName(const cups_dest_t &dest) {
    QString name = QString::fromLocal8Bit(dest.name);
    if (dest.instance)
        name += QLatin1Char('/') + QString::fromLocal8Bit(dest.instance);
    return name;
}

// Successful statuses end at this value, so those that succeed with a remark, such as ignored
// attributes, do not count as failures.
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
    // Read before any other request can replace it. An empty list alone is ambiguous: it may mean
    // no printers or a failed request, and the status tells which.
    const ipp_status_t status = api.lastError();
    if (destinations.count == 0 && status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        return fail(QStringLiteral("The print service is not running, so nothing can be printed. "
                                   "Start the print service (CUPS) and try again."));
    if (destinations.count == 0 && hasFailed(status))
        return fail(QStringLiteral("The print service could not list the printers: %1.")
                        .arg(QString::fromLocal8Bit(api.lastErrorString())));
    // With no name given, this picks the default destination. The result points into the list, so
    // it must not be freed separately.
    const cups_dest_t *dest = api.getDest(nullptr, nullptr, destinations.count, destinations.list);
    if (!dest)
        return fail(NoDefaultPrinter);
    const char *accepting =
        api.getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    // Only an explicit "false" refuses the printer; when the option is missing, it is taken as
    // accepting.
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
    // Jobs are listed by queue, so "office/draft" is asked for as "office".
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    // Asks for the user's own jobs, finished ones included, as a short job may be done before this
    // request. A failure returns a negative count, which skips both the loop and the freeing and
    // leaves 0.
    const int count =
        api.getJobs2(CUPS_HTTP_DEFAULT, &jobs, name.constData(), 1, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        newest = std::max(newest, jobs[i].id);
    if (count > 0)
        api.freeJobs(count, jobs);
    return newest;
}

namespace {
// Quotes the last CUPS error, so call it before making another request.
Outcome notTaken(const QString &printer) {
    return fail(QStringLiteral("The printer %1 did not take the job (%2), so nothing was printed.")
                    .arg(printer, QString::fromLocal8Bit(cups().lastErrorString())));
}

const char *sidesName(PrintJobOptions::Sides sides) {
    switch (sides) {
    case PrintJobOptions::Sides::LongEdge:
        return "two-sided-long-edge";
    case PrintJobOptions::Sides::ShortEdge:
        return "two-sided-short-edge";
    case PrintJobOptions::Sides::One:
        break;
    }
    return "one-sided";
}
} // namespace

// Creates the job with its options, then sends the PDF as its single document. The steps are
// joined by || so that the first failure stops the rest and its error text is still the current
// one.
Result<int> SubmitPdfJob(const QString &printer, const QByteArray &pdf,
                         const PrintJobOptions &options) {
    const Cups &api = cups();
    if (!api.loaded())
        return fail(QStringLiteral("The print service cannot be reached, so nothing was printed."));
    const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray title = PrintJobName().toUtf8();
    int count = 0;
    cups_option_t *list = nullptr;
    count = api.addOption("copies", QByteArray::number(options.copies).constData(), count, &list);
    count = api.addOption("collate", options.collate ? "true" : "false", count, &list);
    count = api.addOption("sides", sidesName(options.sides), count, &list);
    // Added last on purpose or not, these win: addOption replaces an earlier value of the same
    // name, so a "sides" here overrides the one set above.
    for (const auto &[name, value] : options.serviceOptions)
        count = api.addOption(name.constData(), value.constData(), count, &list);
    const int job =
        api.createJob(CUPS_HTTP_DEFAULT, queue.constData(), title.constData(), count, list);
    // The job request has already been sent, so the options can go before the result is tested,
    // which covers both outcomes.
    api.freeOptions(count, list);
    if (job <= 0)
        return notTaken(printer);
    if (api.startDocument(CUPS_HTTP_DEFAULT, queue.constData(), job, title.constData(),
                          CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE ||
        api.writeRequestData(CUPS_HTTP_DEFAULT, pdf.constData(),
                             static_cast<std::size_t>(pdf.size())) != HTTP_STATUS_CONTINUE ||
        api.finishDocument(CUPS_HTTP_DEFAULT, queue.constData()) != IPP_STATUS_OK)
        return notTaken(printer);
    return job;
}

#else

Result<int> SubmitPdfJob(const QString &, const QByteArray &, const PrintJobOptions &) {
    return fail(QStringLiteral("This program was built without the print service."));
}

Result<QString> ReadyDefaultPrinter() {
    return qtDefaultPrinter();
}

Result<int> CheckJobAccepted(const QString &) {
    return 0;
}

#endif

} // namespace zalk
