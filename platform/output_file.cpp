#include "output_file.h"

#include "native_path.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zalk {

namespace {
constexpr int TemporaryNameTries = 100;
// How long a window waits for a FIFO's reader: long enough for one that is just starting.
constexpr int FifoReaderTries = 50;
constexpr useconds_t FifoReaderPause = 20000;

// A file by what it is, not by its name: its device and inode.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity &) const = default;
};

std::optional<Identity> identityOf(const struct stat &status) {
    return Identity{status.st_dev, status.st_ino};
}

std::optional<Identity> identityOf(const QString &path) {
    struct stat status {};
    return ::stat(NativePath(path).constData(), &status) == 0 ? identityOf(status) : std::nullopt;
}

std::optional<Identity> identityOf(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 ? identityOf(status) : std::nullopt;
}

bool namesStandardOutput(const QString &path) {
    if (IsStandardStream(path))
        return true;
    // /dev/stdout into a pipe has no name of its own to replace: it is the descriptor itself.
    const auto named = identityOf(path);
    return named && named == identityOf(STDOUT_FILENO);
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A link is followed to the file it names, which is the one replaced; a dangling link is
// replaced itself.
QByteArray followedLink(const QByteArray &path) {
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
}

QByteArray temporaryNameFor(const QByteArray &target) {
    return target + '.' + QByteArray::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 16);
}
} // namespace

bool IsStandardStream(const QString &path) {
    return path.isEmpty() || path == QLatin1String("-");
}

OutputFile::OutputFile(const QString &path, FifoReader fifoReader)
    : path_(NativePath(path)), fifoReader_(fifoReader),
      toStandardOutput_(namesStandardOutput(path)) {}

OutputFile::~OutputFile() {
    abandon();
}

Outcome OutputFile::fail(const QString &reason) {
    return Outcome::Failed(reason.toStdString());
}

Outcome OutputFile::open() {
    if (toStandardOutput_) {
        device_ = std::make_unique<QFile>();
        return device_->open(stdout, QIODevice::WriteOnly) ? Outcome::Done()
                                                           : fail(device_->errorString());
    }
    const QByteArray target = followedLink(path_);
    struct stat status {};
    const bool exists = ::stat(target.constData(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode))
        return fail(systemReason(EISDIR));
    if (exists && !S_ISREG(status.st_mode))
        return openDirectly(target);
    return openTemporary(target, exists ? &status : nullptr);
}

Outcome OutputFile::openDirectly(const QByteArray &target) {
    // Without O_NONBLOCK, opening a FIFO waits for a reader for as long as none comes.
    const int flags =
        O_WRONLY | O_NOCTTY | O_CLOEXEC | (fifoReader_ == FifoReader::WaitBriefly ? O_NONBLOCK : 0);
    int descriptor = ::open(target.constData(), flags);
    for (int tries = 1; descriptor < 0 && errno == ENXIO && tries < FifoReaderTries; ++tries) {
        ::usleep(FifoReaderPause);
        descriptor = ::open(target.constData(), flags);
    }
    if (descriptor < 0)
        return fail(errno == ENXIO ? QStringLiteral("It is a FIFO that no program is reading.")
                                   : systemReason(errno));
    // Once open, writes wait for the reader as usual.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    device_ = std::make_unique<QFile>();
    if (!device_->open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return fail(device_->errorString());
    }
    target_ = target;
    return Outcome::Done();
}

Outcome OutputFile::openTemporary(const QByteArray &target, const struct stat *existing) {
    // A replaced file keeps its permissions; a new one gets those the user's umask allows.
    const mode_t mode = existing ? (existing->st_mode & 07777) : 0666;
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        const QByteArray name = temporaryNameFor(target);
        const int descriptor =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0)
            return fail(systemReason(errno));
        if (existing)
            ::fchmod(descriptor, mode);
        temporary_ = name;
        target_ = target;
        device_ = std::make_unique<QFile>();
        if (device_->open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
            return Outcome::Done();
        ::close(descriptor);
        return giveUp(device_->errorString());
    }
    return fail(systemReason(EEXIST));
}

Outcome OutputFile::write(std::string_view bytes) {
    if (!device_)
        return fail(QStringLiteral("the file is not open"));
    // A short write carries no reason; writing the rest gives the platform's ("No space left
    // on device").
    while (!bytes.empty()) {
        const qint64 written = device_->write(bytes.data(), static_cast<qint64>(bytes.size()));
        if (written <= 0)
            return fail(device_->errorString());
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Outcome::Done();
}

Outcome OutputFile::commit() {
    if (!device_)
        return fail(QStringLiteral("the file is not open"));
    // A buffered write that failed (a full disk) shows only here; a save must not go on then.
    if (!device_->flush())
        return giveUp(device_->errorString());
    if (!temporary_.isEmpty() && ::fsync(device_->handle()) != 0)
        return giveUp(systemReason(errno));
    device_->close();
    if (device_->error() != QFileDevice::NoError)
        return giveUp(device_->errorString());
    device_.reset();
    if (!temporary_.isEmpty() && ::rename(temporary_.constData(), target_.constData()) != 0)
        return giveUp(systemReason(errno));
    temporary_.clear();
    return Outcome::Done();
}

Outcome OutputFile::giveUp(const QString &reason) {
    abandon();
    return fail(reason);
}

void OutputFile::abandon() {
    device_.reset();
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
}

bool IsSameFile(const QString &input, const QString &output) {
    if (IsStandardStream(output))
        return false;
    const auto written = identityOf(output);
    return written &&
           written == (IsStandardStream(input) ? identityOf(STDIN_FILENO) : identityOf(input));
}

} // namespace zalk
