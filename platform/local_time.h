#pragma once

#include <QDateTime>
#include <QString>

namespace zalk {

// A moment as the user reads it: local date and time in `format`, then its offset from UTC
// ("2026-12-18 12:47:30 +01:00"), so that times from other time zones stay unambiguous.
QString LocalTimeWithOffset(const QDateTime &moment, const QString &format);

} // namespace zalk
