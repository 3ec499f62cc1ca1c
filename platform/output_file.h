#pragma once

#include <QString>

#include <memory>
#include <string_view>

class QFileDevice;

namespace zalk {

// Where a program's output goes, written so that nothing the user had is lost:
// - a regular file (or a new one) is written to a temporary file beside it, flushed and
//   checked, and put in place only when every byte was written; a failed write (a full disk
//   included) keeps the old file as it was;
// - a path that is not a regular file (a device, a FIFO) is written directly, never replaced;
// - "-", an empty path and a path that names the standard output write to the standard output.
class OutputFile {
public:
    explicit OutputFile(QString path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    bool open();
    bool write(std::string_view bytes);
    // Flushes and checks every byte, then puts a regular file in place. False on any failure.
    bool commit();
    // Gives up: a regular file keeps its old content.
    void abandon();
    // The platform's reason for the last failure ("No space left on device").
    QString errorString() const;

private:
    QString path_;
    bool toStandardOutput_ = false;
    std::unique_ptr<QFileDevice> device_;
    QString error_;
};

// True when `output` names the same existing file as `input` (by identity, not by name);
// an input of "-" or "" is standard input. An output to standard output is never the input.
bool IsSameFile(const QString &input, const QString &output);

} // namespace zalk
