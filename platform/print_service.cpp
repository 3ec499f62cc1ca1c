#include "print_service.h"

#include "platform_error.h"

#include <QPrinterInfo>

#ifdef ZALK_HAVE_CUPS
#include <cups/cups.h>

#include <cstring>
#include <memory>
#endif

namespace zalk {

namespace {
const QString NoDefaultPrinter = QStringLiteral("There is no default printer. Set up a printer and try again.");

[[noreturn]] void fail(const QString &text) { throw PlatformError(text.toStdString()); }
} // namespace

#ifdef ZALK_HAVE_CUPS

namespace {
struct Destinations {
    int count = 0;
    cups_dest_t *list = nullptr;
    ~Destinations() { cupsFreeDests(count, list); }
};

QString destinationName(const cups_dest_t &dest) {
    QString name = QString::fromLocal8Bit(dest.name);
    if (dest.instance)
        name += QLatin1Char('/') + QString::fromLocal8Bit(dest.instance);
    return name;
}

bool hasFailed(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }
} // namespace

QString ReadyDefaultPrinter() {
    Destinations destinations;
    destinations.count = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinations.list);
    const ipp_status_t status = cupsLastError();
    if (destinations.count == 0 && status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
        fail(QStringLiteral("The print service is not running, so nothing can be printed. "
                            "Start the print service (CUPS) and try again."));
    if (destinations.count == 0 && hasFailed(status))
        fail(QStringLiteral("The print service could not list the printers: %1.")
                 .arg(QString::fromLocal8Bit(cupsLastErrorString())));
    const cups_dest_t *dest = cupsGetDest(nullptr, nullptr, destinations.count, destinations.list);
    if (!dest)
        fail(NoDefaultPrinter);
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && std::strcmp(accepting, "false") == 0)
        fail(QStringLiteral("The printer %1 is not accepting jobs, so nothing was printed.")
                 .arg(destinationName(*dest)));
    return destinationName(*dest);
}

void CheckJobAccepted(const QString &printer) {
    // The job was handed over by the last call into the print service on this thread.
    if (hasFailed(cupsLastError()))
        fail(QStringLiteral("The printer %1 did not take the job (%2), so nothing was printed.")
                 .arg(printer, QString::fromLocal8Bit(cupsLastErrorString())));
}

#else

QString ReadyDefaultPrinter() {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    if (defaultPrinter.isNull())
        fail(NoDefaultPrinter);
    return defaultPrinter.printerName();
}

void CheckJobAccepted(const QString &) {}

#endif

} // namespace zalk
