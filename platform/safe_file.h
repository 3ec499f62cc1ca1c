#pragma once

#include <QByteArray>
#include <QString>

namespace zalk {

// Replaces the file's content as a whole (see OutputFile): on any failure the previous file
// stays as it was and PlatformError says which file and why. A device or FIFO is written
// through, never replaced.
void WriteFileSafely(const QString &path, const QByteArray &bytes);

// Makes the folder that is to hold `filePath`, with any folders above it; PlatformError with the
// platform's reason ("Permission denied") when it cannot.
void MakeFolderFor(const QString &filePath);

// Removes a file; one that is not there is no failure. PlatformError when it stays.
void RemoveFile(const QString &path);

// At most `limit` bytes from the start of a regular file; PlatformError when it cannot be read.
QByteArray ReadFileStart(const QString &path, qint64 limit);

} // namespace zalk
