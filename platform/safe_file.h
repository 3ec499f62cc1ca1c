#pragma once

#include <QByteArray>
#include <QString>

namespace zalk {

// Replaces the file's content as a whole: on any failure the previous file stays as it was
// and PlatformError says which file and why.
void WriteFileSafely(const QString &path, const QByteArray &bytes);

// The file's whole content; PlatformError when it cannot be read.
QByteArray ReadWholeFile(const QString &path);

} // namespace zalk
