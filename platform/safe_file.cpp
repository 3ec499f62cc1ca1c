#include "safe_file.h"

#include "output_file.h"
#include "platform_error.h"

#include <QDir>
#include <QFile>

namespace zalk {

namespace {
[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason) {
    throw PlatformError(
        QStringLiteral("%1 %2:\n%3").arg(what, QDir::toNativeSeparators(path), reason).toStdString());
}
} // namespace

void WriteFileSafely(const QString &path, const QByteArray &bytes) {
    OutputFile file(path);
    if (!file.open())
        fail(QStringLiteral("Cannot create the file"), path, file.errorString());
    if (!file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) ||
        !file.commit())
        fail(QStringLiteral("Cannot write the file"), path, file.errorString());
}

QByteArray ReadFileStart(const QString &path, qint64 limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open the file"), path, file.errorString());
    QByteArray bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("Cannot read the file"), path, file.errorString());
    return bytes;
}

} // namespace zalk
