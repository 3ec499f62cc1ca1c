/*
 * Formats a moment in local time with its UTC offset appended.
 */
#include "local_time.h"

#include <cstdlib>

namespace zalk {

QString LocalTimeWithOffset(const QDateTime &moment, const QString &format) {
    const QDateTime local = moment.toLocalTime();
    const int offset = local.offsetFromUtc() / 60;
    // The sign is written separately, so hours and minutes divide a positive number: -12600
    // seconds are -210 minutes, shown as -03:30.
    const int magnitude = std::abs(offset);
    return local.toString(format) + QLatin1Char(' ') +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
               .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

} // namespace zalk
