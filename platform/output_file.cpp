#include "output_file.h"

#include "file_calls.h"
#include "interrupt_cleanup.h"
#include "native_path.h"
#include "standard_streams.h"

#include <QRandomGenerator>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zalk {

namespace {
constexpr int TemporaryNameTries = 100;
// How long a window waits for a FIFO's reader (long enough for one that is just starting) and
// for a reader that has stopped taking data.
constexpr int FifoReaderTries = 50;
constexpr useconds_t FifoReaderPause = 20000;
constexpr int StallLimitMs = 5000;
// How often a waiting write looks whether the user has asked it to stop.
constexpr int StopCheckMs = 100;
// A write that tells its progress goes in blocks of this size.
constexpr std::size_t ProgressBlock = 256 * 1024;
const char *const StoppedReason = "The write was stopped.";

// A file by what it is, not by its name: its device and inode; regular files only, since two
// ends of one terminal or pipe are no threat to each other.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity &) const = default;
};

std::optional<Identity> regularFileIdentity(const struct stat &status) {
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino};
}

std::optional<Identity> identityOf(const QString &path) {
    struct stat status {};
    return ::stat(NativePath(path).constData(), &status) == 0 ? regularFileIdentity(status)
                                                              : std::nullopt;
}

std::optional<Identity> identityOf(int descriptor) {
    struct stat status {};
    return ::fstat(descriptor, &status) == 0 ? regularFileIdentity(status) : std::nullopt;
}

// Why opening something that is not a regular file found nothing at its other end, for what it
// is.
QString nothingAnswers(mode_t kind) {
    if (S_ISFIFO(kind))
        return QStringLiteral("It is a FIFO that no program is reading.");
    if (S_ISCHR(kind) || S_ISBLK(kind))
        return QStringLiteral("It is a device with no driver behind it.");
    return QStringLiteral("It is neither a file nor a FIFO nor a device that can be written.");
}

bool isSameObject(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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

QByteArray folderOf(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// A temporary name beside `target` that says whose it is: "<target>.zalk-<process>-<random>".
QByteArray temporaryPrefixOf(const QByteArray &target) {
    return target.mid(target.lastIndexOf('/') + 1) + ".zalk-";
}

QByteArray temporaryNameFor(const QByteArray &target) {
    return target + ".zalk-" + QByteArray::number(::getpid()) + '-' +
           QByteArray::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 16);
}

// Removes the temporary names beside `target` whose program is gone: only SIGKILL, which no
// program outlives to clean up, can leave one (between putting the file under it and renaming
// it). A name whose process still runs, or that is not of this form, is left alone.
void removeNamesLeftBehind(const QByteArray &target) {
    const QByteArray prefix = temporaryPrefixOf(target);
    const int folder = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = folder < 0 ? nullptr : ::fdopendir(folder);
    if (!entries) {
        if (folder >= 0)
            ::close(folder);
        return;
    }
    while (const dirent *entry = ::readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix))
            continue;
        const QByteArray rest = name.mid(prefix.size());
        const qsizetype dash = rest.indexOf('-');
        bool isNumber = false, isHex = false;
        const pid_t owner = dash > 0 ? rest.left(dash).toInt(&isNumber) : 0;
        if (dash > 0)
            rest.mid(dash + 1).toUInt(&isHex, 16);
        if (isNumber && isHex && owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(entries), name.constData(), 0);
    }
    ::closedir(entries);
}

// Only the kernel's own name for an open file lets an unprivileged program link it.
QByteArray descriptorPath(int descriptor) {
    return "/proc/self/fd/" + QByteArray::number(descriptor);
}
} // namespace

bool IsStandardStream(const QString &path) {
    return path.isEmpty() || path == QLatin1String("-");
}

bool NamesStandardOutput(const QString &path) {
    if (IsStandardStream(path))
        return true;
    // /dev/stdout into a pipe has no name of its own to replace: it is the descriptor itself.
    struct stat named {
    }, output{};
    return ::stat(NativePath(path).constData(), &named) == 0 && !S_ISREG(named.st_mode) &&
           ::fstat(STDOUT_FILENO, &output) == 0 && isSameObject(named, output);
}

OutputFile::OutputFile(const QString &path, Waiting waiting)
    : path_(NativePath(path)), waiting_(waiting), toStandardOutput_(NamesStandardOutput(path)) {}

OutputFile::~OutputFile() {
    abandon();
}

Outcome OutputFile::fail(const QString &reason) {
    return Outcome::Failed(reason.toStdString());
}

Outcome OutputFile::open() {
    if (toStandardOutput_)
        return openStandardOutput();
    const QByteArray target = followedLink(path_);
    struct stat status {};
    const bool exists = ::stat(target.constData(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode))
        return fail(systemReason(EISDIR));
    if (exists && !S_ISREG(status.st_mode))
        return openDirectly(target, status.st_mode);
    return openTemporary(target, exists ? &status : nullptr);
}

Outcome OutputFile::openStandardOutput() {
    if (WasStandardStreamClosed(STDOUT_FILENO))
        return fail(QString::fromLatin1(ClosedStreamReason(STDOUT_FILENO)));
    descriptor_ = STDOUT_FILENO;
    ownsDescriptor_ = false;
    direct_ = true;
    return Outcome::Done();
}

Outcome OutputFile::openDirectly(const QByteArray &target, mode_t kind) {
    if (S_ISSOCK(kind))
        return fail(QStringLiteral("It is a socket, which is not a file that can be written."));
    // Without O_NONBLOCK, opening a FIFO waits for a reader for as long as none comes.
    const bool briefly = waiting_ == Waiting::Briefly;
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | (briefly ? O_NONBLOCK : 0);
    int descriptor = ::open(target.constData(), flags);
    for (int tries = 1; descriptor < 0 && errno == ENXIO && tries < FifoReaderTries; ++tries) {
        ::usleep(FifoReaderPause);
        descriptor = ::open(target.constData(), flags);
    }
    if (descriptor < 0)
        return fail(errno == ENXIO ? nothingAnswers(kind) : systemReason(errno));
    // A window's writes stay non-blocking too: a reader that stops must not stop the window.
    descriptor_ = descriptor;
    ownsDescriptor_ = true;
    direct_ = true;
    target_ = target;
    return Outcome::Done();
}

Outcome OutputFile::openTemporary(const QByteArray &target, const struct stat *existing) {
    // A replaced file keeps its permissions; a new one gets those the user's umask allows.
    const mode_t mode = existing ? (existing->st_mode & 07777) : 0666;
    target_ = target;
    replacing_ = existing != nullptr;
    removeNamesLeftBehind(target);
    // An unnamed file leaves nothing behind, whatever ends the program; it needs the kernel's
    // /proc to be linked into place later.
    const int descriptor =
        ::access("/proc/self/fd", X_OK) == 0
            ? ::open(folderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
            : -1;
    if (descriptor < 0) {
        const Outcome opened = openNamedTemporary(mode);
        return opened.ok() && existing ? keepOwnerOf(*existing) : opened;
    }
    descriptor_ = descriptor;
    ownsDescriptor_ = true;
    unnamed_ = true;
    return existing ? keepOwnerOf(*existing) : Outcome::Done();
}

Outcome OutputFile::keepOwnerOf(const struct stat &existing) {
    // The replacement is the file's owner's and group's, where the program may make it so (a
    // user who is not root keeps the group only if they belong to it); then its permissions,
    // which a change of owner can clear.
    if ((existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) &&
        ::fchown(descriptor_, existing.st_uid, existing.st_gid) != 0 && errno != EPERM)
        return giveUp(systemReason(errno));
    if (::fchmod(descriptor_, existing.st_mode & 07777) != 0)
        return giveUp(systemReason(errno));
    otherNames_ = existing.st_nlink > 1 ? static_cast<int>(existing.st_nlink - 1) : 0;
    return Outcome::Done();
}

Outcome OutputFile::openNamedTemporary(mode_t mode) {
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        const QByteArray name = temporaryNameFor(target_);
        const int descriptor =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0)
            return fail(systemReason(errno));
        descriptor_ = descriptor;
        ownsDescriptor_ = true;
        temporary_ = name;
        removal_ = std::make_unique<RemovedOnInterrupt>(name.constData());
        if (::fchmod(descriptor_, mode) != 0)
            return giveUp(systemReason(errno));
        return Outcome::Done();
    }
    return fail(systemReason(EEXIST));
}

bool OutputFile::awaitRoomToWrite() const {
    pollfd watched{descriptor_, POLLOUT, 0};
    if (waiting_ == Waiting::AsLongAsNeeded) {
        int ready = 0;
        do
            ready = ::poll(&watched, 1, -1);
        while (ready < 0 && errno == EINTR);
        return ready > 0;
    }
    for (int waited = 0; waited < StallLimitMs && !stopAsked(); waited += StopCheckMs) {
        const int ready = ::poll(&watched, 1, StopCheckMs);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
    return false;
}

Outcome OutputFile::write(std::string_view bytes) {
    if (descriptor_ < 0)
        return fail(QStringLiteral("the file is not open"));
    while (!bytes.empty()) {
        if (stopAsked())
            return giveUp(QString::fromLatin1(StoppedReason));
        const std::size_t block = progress_ ? std::min(bytes.size(), ProgressBlock) : bytes.size();
        const ssize_t written = CurrentFileCalls().write(descriptor_, bytes.data(), block);
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            if (progress_)
                progress_->written += written;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN) {
            if (!awaitRoomToWrite())
                return giveUp(stopAsked()
                                  ? QString::fromLatin1(StoppedReason)
                                  : QStringLiteral("The program reading it stopped taking data; "
                                                   "the rest was not written."));
        } else {
            return giveUp(systemReason(written < 0 ? errno : EIO));
        }
    }
    return Outcome::Done();
}

Outcome OutputFile::commit() {
    if (descriptor_ < 0)
        return fail(QStringLiteral("the file is not open"));
    if (direct_)
        return closeDescriptor() ? Outcome::Done() : giveUp(systemReason(errno));
    // A write that failed on its way to the disk (a full disk) shows only here.
    if (CurrentFileCalls().fsync(descriptor_) != 0)
        return giveUp(systemReason(errno));
    // The last moment a stop can keep the earlier file: the sync may have taken long.
    if (stopAsked())
        return giveUp(QString::fromLatin1(StoppedReason));
    const Outcome placed = putInPlace();
    if (!placed.ok())
        return giveUp(QString::fromStdString(placed.reason()));
    // The bytes are on the disk and in place: a late complaint of close() changes nothing.
    static_cast<void>(closeDescriptor());
    return Outcome::Done();
}

Outcome OutputFile::putInPlace() {
    if (unnamed_)
        return linkIntoPlace();
    if (CurrentFileCalls().rename(temporary_.constData(), target_.constData()) != 0)
        return fail(systemReason(errno));
    temporary_.clear();
    removal_.reset();
    return Outcome::Done();
}

Outcome OutputFile::linkIntoPlace() {
    const QByteArray source = descriptorPath(descriptor_);
    // A new file gets its name at once; a file that exists is replaced by a rename, from a name
    // that lives only between the link and the rename.
    if (CurrentFileCalls().linkat(AT_FDCWD, source.constData(), AT_FDCWD, target_.constData(),
                                  AT_SYMLINK_FOLLOW) == 0)
        return Outcome::Done();
    if (errno != EEXIST)
        return fail(systemReason(errno));
    for (int attempt = 0; attempt < TemporaryNameTries; ++attempt) {
        const QByteArray name = temporaryNameFor(target_);
        const RemovedOnInterrupt removal(name.constData());
        if (CurrentFileCalls().linkat(AT_FDCWD, source.constData(), AT_FDCWD, name.constData(),
                                      AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return fail(systemReason(errno));
        }
        if (CurrentFileCalls().rename(name.constData(), target_.constData()) == 0)
            return Outcome::Done();
        const int error = errno;
        ::unlink(name.constData());
        return fail(systemReason(error));
    }
    return fail(systemReason(EEXIST));
}

Outcome OutputFile::giveUp(const QString &reason) {
    abandon();
    return fail(reason);
}

bool OutputFile::closeDescriptor() {
    const bool closed = descriptor_ < 0 || !ownsDescriptor_ || ::close(descriptor_) == 0;
    descriptor_ = -1;
    return closed;
}

void OutputFile::abandon() {
    // Giving up already: the file's own failure is the one to tell.
    static_cast<void>(closeDescriptor());
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
    removal_.reset();
}

bool IsSameFile(int input, const QString &output) {
    const auto written = IsStandardStream(output) ? identityOf(STDOUT_FILENO) : identityOf(output);
    return written && written == identityOf(input);
}

} // namespace zalk
