/*
 * Gives standard error one prefix and one flush per message, and reports output that did not
 * arrive the same way.
 */
#include "program_messages.h"

#include "standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

void TellUser(const QString &text) {
    // A text with line breaks of its own, such as the usage message, gets the prefix on its first
    // line only.
    std::fputs((QLatin1String(MessagePrefix) + text + QLatin1Char('\n')).toLocal8Bit().constData(),
               stderr);
    std::fflush(stderr);
}

QString CannotWrite(const QString &what, const QString &reason) {
    return QStringLiteral("cannot write %1: %2").arg(what, reason);
}

bool PrintToStandardOutput(const QByteArray &bytes, const QString &what) {
    const QString where = QStringLiteral("the %1 to standard output").arg(what);
    if (zalk::WasStandardStreamClosed(STDOUT_FILENO)) {
        TellUser(CannotWrite(where, QString::fromLatin1(zalk::ClosedStreamReason(STDOUT_FILENO))));
        return false;
    }
    const auto size = static_cast<std::size_t>(bytes.size());
    // fwrite may only fill the stdio buffer, so an error such as a full disk can first show at
    // fflush; both must succeed.
    if (std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0)
        return true;
    TellUser(CannotWrite(where, QString::fromLocal8Bit(std::strerror(errno))));
    return false;
}
