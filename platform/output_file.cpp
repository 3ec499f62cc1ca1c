#include "output_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zalk {

namespace {
// A file by what it is, not by its name: its device and inode.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity &) const = default;
};

std::optional<Identity> identityOf(const struct stat &status) { return Identity{status.st_dev, status.st_ino}; }

std::optional<Identity> identityOf(const QString &path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? identityOf(status) : std::nullopt;
}

std::optional<Identity> identityOf(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 ? identityOf(status) : std::nullopt;
}

bool isStandardStream(const QString &path) { return path.isEmpty() || path == QLatin1String("-"); }

bool namesStandardOutput(const QString &path) {
    if (isStandardStream(path))
        return true;
    // /dev/stdout into a pipe has no name of its own to replace: it is the descriptor itself.
    const auto named = identityOf(path);
    return named && named == identityOf(STDOUT_FILENO);
}

bool isSpecialFile(const QString &path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}
} // namespace

OutputFile::OutputFile(QString path) : path_(std::move(path)), toStandardOutput_(namesStandardOutput(path_)) {}

OutputFile::~OutputFile() { abandon(); }

bool OutputFile::open() {
    if (toStandardOutput_) {
        auto out = std::make_unique<QFile>();
        const bool opened = out->open(stdout, QIODevice::WriteOnly);
        device_ = std::move(out);
        if (!opened)
            error_ = device_->errorString();
        return opened;
    }
    if (isSpecialFile(path_))
        device_ = std::make_unique<QFile>(path_);
    else
        device_ = std::make_unique<QSaveFile>(path_);
    if (device_->open(QIODevice::WriteOnly))
        return true;
    error_ = device_->errorString();
    return false;
}

bool OutputFile::write(std::string_view bytes) {
    if (!device_) {
        error_ = QStringLiteral("the file is not open");
        return false;
    }
    // A short write carries no reason; writing the rest gives the platform's ("No space left
    // on device").
    while (!bytes.empty()) {
        const qint64 written = device_->write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (written <= 0) {
            error_ = device_->errorString();
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool OutputFile::commit() {
    if (!device_)
        return false;
    // A buffered write that failed (a full disk) shows only here; a save must not go on then.
    if (!device_->flush()) {
        error_ = device_->errorString();
        abandon();
        return false;
    }
    if (auto *save = qobject_cast<QSaveFile *>(device_.get())) {
        const bool committed = save->commit();
        if (!committed)
            error_ = save->errorString();
        device_.reset();
        return committed;
    }
    device_->close();
    const bool closed = device_->error() == QFileDevice::NoError;
    if (!closed)
        error_ = device_->errorString();
    device_.reset();
    return closed;
}

void OutputFile::abandon() {
    if (auto *save = qobject_cast<QSaveFile *>(device_.get()))
        save->cancelWriting();
    device_.reset();
}

QString OutputFile::errorString() const { return error_; }

bool IsSameFile(const QString &input, const QString &output) {
    if (isStandardStream(output))
        return false;
    const auto written = identityOf(output);
    return written && written == (isStandardStream(input) ? identityOf(STDIN_FILENO) : identityOf(input));
}

} // namespace zalk
