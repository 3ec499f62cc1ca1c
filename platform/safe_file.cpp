/*
 * Writes, reads and deletes files and makes folders, turning each system or Qt error into an
 * Outcome whose text names the path and the reason. A write goes through an OutputFile in a fixed
 * order, open, write, commit, and the first step that fails decides the message. The functions
 * share no state, so each call stands alone.
 */
#include "safe_file.h"

#include "native_path.h"
#include "output_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace zalk {

namespace {
Outcome fail(const QString &what, const QString &path, const std::string &reason) {
    return Outcome::Failed(QStringLiteral("%1 %2:\n%3")
                               .arg(what, ShownPath(path), QString::fromStdString(reason))
                               .toStdString());
}

Outcome fail(const QString &what, const QString &path, const QString &reason) {
    return fail(what, path, reason.toStdString());
}

// What a stopped write left where it wrote.
Outcome stopped(const OutputFile &file, const QString &path, qint64 written, qint64 size) {
    // Bytes sent straight through cannot be taken back, so that case is tested first and gives the
    // count, as in "4096 of its 10000 bytes had been written."
    QString left;
    if (file.writesThrough())
        left = QStringLiteral("%1 of its %2 bytes had been written.").arg(written).arg(size);
    else if (file.replacesAFile())
        left = QStringLiteral("The file is as it was before.");
    else
        left = QStringLiteral("No file was made.");
    return Outcome::Failed(
        QStringLiteral("Writing %1 was cancelled. %2").arg(ShownPath(path), left).toStdString());
}
} // namespace

Outcome WriteFileSafely(const QString &path, const QByteArray &bytes, WriteProgress *progress) {
    OutputFile file(path, OutputFile::Waiting::Briefly);
    file.reportTo(progress);
    if (const Outcome opened = file.open(); !opened.ok())
        return fail(QStringLiteral("Cannot create the file"), path, opened.reason());
    Outcome written =
        file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // A failed write skips the commit, and a failed commit is reported by the same code below.
    if (written.ok())
        written = file.commit();
    // The flag alone tells a cancel from an error, and only once the write has failed: a stop
    // asked too late to matter still counts as success.
    if (!written.ok() && progress && progress->stopAsked)
        return stopped(file, path, progress->written, bytes.size());
    return written.ok() ? written
                        : fail(QStringLiteral("Cannot write the file"), path, written.reason());
}

Outcome MakeFolderFor(const QString &filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    std::error_code error;
    // With an error code passed, a folder that cannot be made is reported here instead of thrown;
    // one that already exists leaves the code clear.
    std::filesystem::create_directories(std::filesystem::path(NativePath(folder).toStdString()),
                                        error);
    if (error)
        return fail(QStringLiteral("Cannot create the folder"), folder, error.message());
    return Outcome::Done();
}

Outcome RemoveFile(const QString &path) {
    if (::unlink(NativePath(path).constData()) != 0 && errno != ENOENT)
        return fail(QStringLiteral("Cannot delete the file"), path,
                    QString::fromLocal8Bit(std::strerror(errno)));
    return Outcome::Done();
}

Result<QByteArray> ReadFileStart(const QString &path, qint64 limit) {
    QFile file;
    const int descriptor = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return fail(QStringLiteral("Cannot open the file"), path,
                    QString::fromLocal8Bit(std::strerror(errno)));
    // Once opened, the QFile closes the descriptor on every return; until then it must be closed
    // by hand.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail(QStringLiteral("Cannot open the file"), path, file.errorString());
    }
    // An empty result can mean an empty file or a failed read, so error() decides.
    QByteArray bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Cannot read the file"), path, file.errorString());
    return bytes;
}

} // namespace zalk
