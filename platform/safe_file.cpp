#include "safe_file.h"

#include "platform_error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace zalk {

namespace {
[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason) {
    throw PlatformError(
        QStringLiteral("%1 %2:\n%3").arg(what, QDir::toNativeSeparators(path), reason).toStdString());
}
} // namespace

void WriteFileSafely(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Cannot create the file"), path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(QStringLiteral("Cannot write the file"), path, reason);
    }
    if (!file.commit())
        fail(QStringLiteral("Cannot write the file"), path, file.errorString());
}

QByteArray ReadWholeFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open the file"), path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("Cannot read the file"), path, file.errorString());
    return bytes;
}

} // namespace zalk
