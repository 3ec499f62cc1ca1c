#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <string_view>
#include <sys/types.h>

struct stat;

namespace zalk {

class RemovedOnInterrupt;

// What a write shares with the window that waits for it: how many bytes have gone, and whether
// the user has asked it to stop. A stop is taken between two steps of the write (a block of
// bytes, a wait for a slow reader, the sync), never inside one.
struct WriteProgress {
    std::atomic<qint64> written{0};
    std::atomic<bool> stopAsked{false};
};

// Where a program's output goes, written so that nothing the user had is lost:
// - a regular file (or a new one) is written to an unnamed temporary file in its folder (a
//   named one where the file system has none, removed if the program is interrupted), flushed,
//   synced and checked, and put in place only when every byte was written; a failed write (a
//   full disk included) keeps the old file as it was, with its permissions;
// - a path that is not a regular file (a device, a FIFO) is written directly, never replaced;
// - "-", an empty path and a path that names the standard output write to the standard output.
// A window must never wait on a file: with Waiting::Briefly a FIFO that nothing reads, or a
// reader that stops taking data, is an error after a few seconds (a command-line program waits,
// as usual). Paths are taken as NativePath gives their bytes, so a name that is not UTF-8 stays
// as it is.
class OutputFile {
  public:
    enum class Waiting { AsLongAsNeeded, Briefly };
    explicit OutputFile(const QString &path, Waiting waiting = Waiting::AsLongAsNeeded);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Each step fails with the platform's reason ("No space left on device").
    Outcome open();
    Outcome write(std::string_view bytes);
    // Syncs and checks every byte, then puts a regular file in place.
    Outcome commit();
    // Gives up: a regular file keeps its old content.
    void abandon();
    // Tells `progress` of every block written and stops when it asks (see WriteProgress).
    void reportTo(WriteProgress *progress) { progress_ = progress; }
    // Whether the bytes go straight to a device or FIFO: a stopped write leaves what went.
    bool writesThrough() const { return direct_; }
    // Whether a regular file of the name was there to be replaced.
    bool replacesAFile() const { return replacing_; }
    // How many other names (hard links) the replaced file had: they keep its earlier content,
    // as a replacement is a new file.
    int otherNamesKeepingTheEarlierFile() const { return otherNames_; }

  private:
    Outcome openStandardOutput();
    Outcome openDirectly(const QByteArray &target, mode_t kind);
    Outcome openTemporary(const QByteArray &target, const struct stat *existing);
    Outcome openNamedTemporary(mode_t mode);
    Outcome keepOwnerOf(const struct stat &existing);
    Outcome putInPlace();
    Outcome linkIntoPlace();
    // Waits until the descriptor takes data again; false after the stall limit or a stop.
    bool awaitRoomToWrite() const;
    bool stopAsked() const { return progress_ && progress_->stopAsked.load(); }
    static Outcome fail(const QString &reason);
    // Fails and abandons: a regular file keeps its old content.
    Outcome giveUp(const QString &reason);
    // False, with errno set, when closing reported a failure.
    bool closeDescriptor();

    QByteArray path_;
    Waiting waiting_;
    bool toStandardOutput_ = false;
    int descriptor_ = -1;
    bool ownsDescriptor_ = false;
    bool unnamed_ = false; // an O_TMPFILE file, linked into place by commit()
    QByteArray target_;    // the file put in place by commit()
    QByteArray temporary_; // a named temporary file, removed unless put in place
    bool direct_ = false;  // a device or FIFO, written through
    int otherNames_ = 0;   // hard links of the file replaced, which keep its earlier content
    bool replacing_ = false;
    WriteProgress *progress_ = nullptr;
    std::unique_ptr<RemovedOnInterrupt> removal_;
};

// True when `output` names the regular file open as `input` (by identity, not by name, and
// asked once the input is open, so that /dev/fd/N and /proc/self/fd/N name it too): writing it
// would destroy the input before it is read. An output of "-" or "" is the standard output
// (`zalk-score --csv a.csv >> a.csv`).
bool IsSameFile(int input, const QString &output);

// Whether a path is "-" or empty: the standard input or output.
bool IsStandardStream(const QString &path);

// Whether writing `path` writes the standard output: "-", "" or a name of the same pipe, device
// or terminal (/dev/stdout).
bool NamesStandardOutput(const QString &path);

} // namespace zalk
