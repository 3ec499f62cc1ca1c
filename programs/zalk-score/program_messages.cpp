#include "program_messages.h"

#include <cstdio>

void TellUser(const QString &text) {
    std::fputs(
        (QStringLiteral("zalk-score: ") + text + QLatin1Char('\n')).toLocal8Bit().constData(),
        stderr);
    std::fflush(stderr);
}

QString CannotWrite(const QString &what, const QString &reason) {
    return QStringLiteral("cannot write %1: %2").arg(what, reason);
}
