#include "safe_file.h"

#include "native_path.h"
#include "output_file.h"
#include "platform_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace zalk {

namespace {
[[noreturn]] void fail(const QString &what, const QString &path, const QString &reason) {
    throw PlatformError(
        QStringLiteral("%1 %2:\n%3").arg(what, QDir::toNativeSeparators(path), reason).toStdString());
}
} // namespace

void WriteFileSafely(const QString &path, const QByteArray &bytes) {
    OutputFile file(path, OutputFile::FifoReader::WaitBriefly);
    if (!file.open())
        fail(QStringLiteral("Cannot create the file"), path, file.errorString());
    if (!file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) ||
        !file.commit())
        fail(QStringLiteral("Cannot write the file"), path, file.errorString());
}

void MakeFolderFor(const QString &filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(NativePath(folder).toStdString()), error);
    if (error)
        fail(QStringLiteral("Cannot create the folder"), folder, QString::fromStdString(error.message()));
}

void RemoveFile(const QString &path) {
    if (::unlink(NativePath(path).constData()) != 0 && errno != ENOENT)
        fail(QStringLiteral("Cannot delete the file"), path, QString::fromLocal8Bit(std::strerror(errno)));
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
