#pragma once

#include <QByteArray>
#include <QString>

namespace zalk {

// A path as the bytes the user gave, carried in a QString without loss: valid UTF-8 is
// decoded, and every byte that is not part of valid UTF-8 stands as the code unit
// U+DC00 + byte (a lone low surrogate, which no decoded text holds). Command-line arguments
// are read this way, so a file name that is not UTF-8 names the same file it named.
QString TextFromNativeBytes(const QByteArray &bytes);

// The bytes of a path read by TextFromNativeBytes (or typed into a dialog): UTF-8, with every
// stand-in code unit turned back into its byte.
QByteArray NativePath(const QString &path);

// A path for a message: each byte that is not UTF-8 shown as \xHH.
QString ShownPath(const QString &path);

// What a path names, found by its bytes (Qt's own file classes would lose a name that is not
// UTF-8).
enum class FileKind { Missing, Regular, Folder, Other };
FileKind KindOfFile(const QString &path);

// Whether the program may write into the folder `path`.
bool IsWritableFolder(const QString &path);

// The running program's own file, by the bytes of its name.
QString RunningProgramFile();

} // namespace zalk
