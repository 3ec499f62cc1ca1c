#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QString>

namespace zalk {

struct WriteProgress;

// Replaces the file's content as a whole (see OutputFile): on any failure the previous file
// stays as it was and the outcome says which file and why. A device or FIFO is written
// through, never replaced. With `progress`, the write tells how far it has come and can be
// stopped; a stopped write says what it left.
Outcome WriteFileSafely(const QString &path, const QByteArray &bytes,
                        WriteProgress *progress = nullptr);

// Makes the folder that is to hold `filePath`, with any folders above it; fails with the
// platform's reason ("Permission denied") when it cannot.
Outcome MakeFolderFor(const QString &filePath);

// Removes a file; one that is not there is no failure. Fails when it stays.
Outcome RemoveFile(const QString &path);

// At most `limit` bytes from the start of a regular file, or why it cannot be read.
Result<QByteArray> ReadFileStart(const QString &path, qint64 limit);

} // namespace zalk
