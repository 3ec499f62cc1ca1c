#include "native_path.h"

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

// Length of the valid UTF-8 sequence at `at`, or 0 where the byte there starts none.
int validSequenceAt(const QByteArray &bytes, qsizetype at) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (at + length > bytes.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    return length;
}
} // namespace

QString TextFromNativeBytes(const QByteArray &bytes) {
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        const int length = validSequenceAt(bytes, at);
        if (length == 0) {
            text +=
                QChar(static_cast<char16_t>(ByteStandIn + static_cast<unsigned char>(bytes[at])));
            ++at;
        } else {
            text += QString::fromUtf8(bytes.constData() + at, length);
            at += length;
        }
    }
    return text;
}

QByteArray NativePath(const QString &path) {
    QByteArray bytes;
    qsizetype runStart = 0;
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
    if (length <= 0 || length == static_cast<ssize_t>(sizeof bytes))
        return QCoreApplication::applicationFilePath();
    return TextFromNativeBytes(QByteArray(bytes, static_cast<qsizetype>(length)));
}

} // namespace zalk
