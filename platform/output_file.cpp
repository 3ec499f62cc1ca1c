#include "output_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace zalk {

namespace {
bool namesStandardOutput(const QString &path) {
    if (path.isEmpty() || path == QLatin1String("-"))
        return true;
    struct stat named {};
    struct stat output {};
    // /dev/stdout into a pipe has no name of its own to replace: it is the descriptor itself.
    return ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           ::fstat(STDOUT_FILENO, &output) == 0 && named.st_dev == output.st_dev &&
           named.st_ino == output.st_ino;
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

namespace {
// The identity of a named file, or of standard input for "-" and an empty name.
bool identify(const QString &path, struct stat *identity) {
    if (path.isEmpty() || path == QLatin1String("-"))
        return ::fstat(STDIN_FILENO, identity) == 0;
    return ::stat(QFile::encodeName(path).constData(), identity) == 0;
}
} // namespace

bool IsSameFile(const QString &input, const QString &output) {
    struct stat first {};
    struct stat second {};
    return !output.isEmpty() && output != QLatin1String("-") && identify(input, &first) &&
           identify(output, &second) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace zalk
