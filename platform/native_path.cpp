#include "native_path.h"

#include "utf8.h"

#include <QCoreApplication>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace zalk {

namespace {
constexpr char16_t ByteStandIn = 0xDC00;

// A stand-in is a lone low surrogate: the second half of a decoded pair is not one.
bool isStandIn(const QString &text, qsizetype i) {
    const char16_t unit = text[i].unicode();
    const bool pairEnd = i > 0 && text[i - 1].isHighSurrogate();
    return unit >= ByteStandIn + 0x80 && unit <= ByteStandIn + 0xFF && !pairEnd;
}

} // namespace

QString TextFromNativeBytes(const QByteArray &bytes) {
    QString text;
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    ForEachCharacter(view, [&](const Utf8Character &character, std::size_t at) {
        // The code point itself: a decoder would take a byte-order mark for one and drop it.
        if (character.valid && QChar::requiresSurrogates(character.codePoint)) {
            text += QChar(QChar::highSurrogate(character.codePoint));
            text += QChar(QChar::lowSurrogate(character.codePoint));
        } else if (character.valid) {
            text += QChar(static_cast<char16_t>(character.codePoint));
        } else {
            text +=
                QChar(static_cast<char16_t>(ByteStandIn + static_cast<unsigned char>(view[at])));
        }
        return true;
    });
    return text;
}

QByteArray NativePath(const QString &path) {
    QByteArray bytes;
    qsizetype runStart = 0;
    // Runs one step past the end to flush the last stretch of ordinary text. For "a", U+DCE9, "b"
    // it appends "a", the byte 0xE9, then "b" at i == size.
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !isStandIn(path, i))
            continue;
        bytes += QStringView(path).mid(runStart, i - runStart).toUtf8();
        if (i < path.size())
            bytes += static_cast<char>(path[i].unicode() - ByteStandIn);
        runStart = i + 1;
    }
    return bytes;
}

QString ShownPath(const QString &path) {
    QString shown;
    for (qsizetype i = 0; i < path.size(); ++i)
        shown += isStandIn(path, i)
                     ? QStringLiteral("\\x") +
                           QString::number(path[i].unicode() - ByteStandIn, 16).toUpper()
                     : QString(path[i]);
    return shown;
}

FileKind KindOfFile(const QString &path) {
    struct stat status {};
    // stat() follows links, so a dangling link is Missing, as is a path it fails on for another
    // reason.
    if (::stat(NativePath(path).constData(), &status) != 0)
        return FileKind::Missing;
    if (S_ISREG(status.st_mode))
        return FileKind::Regular;
    return S_ISDIR(status.st_mode) ? FileKind::Folder : FileKind::Other;
}

bool IsWritableFolder(const QString &path) {
    return KindOfFile(path) == FileKind::Folder &&
           ::access(NativePath(path).constData(), W_OK) == 0;
}

QString RunningProgramFile() {
    char bytes[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", bytes, sizeof bytes);
    // readlink() adds no terminating null and cuts a long name silently, so a completely filled
    // buffer is not taken as the name.
    if (length <= 0 || length == static_cast<ssize_t>(sizeof bytes))
        return QCoreApplication::applicationFilePath();
    return TextFromNativeBytes(QByteArray(bytes, static_cast<qsizetype>(length)));
}

} // namespace zalk
