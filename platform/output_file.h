#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>

class QFile;
struct stat;

namespace zalk {

// Where a program's output goes, written so that nothing the user had is lost:
// - a regular file (or a new one) is written to a temporary file beside it, flushed, synced
//   and checked, and put in place only when every byte was written; a failed write (a full
//   disk included) keeps the old file as it was, with its permissions;
// - a path that is not a regular file (a device, a FIFO) is written directly, never replaced;
//   a window must never hang on a FIFO that nothing reads, so with FifoReader::WaitBriefly
//   such a FIFO is an error after a short wait (a command-line program waits, as usual);
// - "-", an empty path and a path that names the standard output write to the standard output.
// Paths are taken as NativePath gives their bytes, so a name that is not UTF-8 stays as it is.
class OutputFile {
  public:
    enum class FifoReader { Await, WaitBriefly };
    explicit OutputFile(const QString &path, FifoReader fifoReader = FifoReader::Await);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Each step fails with the platform's reason ("No space left on device").
    Outcome open();
    Outcome write(std::string_view bytes);
    // Flushes and checks every byte, then puts a regular file in place.
    Outcome commit();
    // Gives up: a regular file keeps its old content.
    void abandon();

  private:
    Outcome openDirectly(const QByteArray &target);
    Outcome openTemporary(const QByteArray &target, const struct stat *existing);
    static Outcome fail(const QString &reason);
    // Fails and abandons: a regular file keeps its old content.
    Outcome giveUp(const QString &reason);

    QByteArray path_;
    FifoReader fifoReader_;
    bool toStandardOutput_ = false;
    QByteArray target_;    // the file put in place by commit()
    QByteArray temporary_; // empty when writing directly
    std::unique_ptr<QFile> device_;
};

// True when `output` names the same existing file as `input` (by identity, not by name);
// an input of "-" or "" is standard input. An output to standard output is never the input.
bool IsSameFile(const QString &input, const QString &output);

// Whether a path is "-" or empty: the standard input or output.
bool IsStandardStream(const QString &path);

} // namespace zalk
