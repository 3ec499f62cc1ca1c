#include "program_icon.h"

#include <QImageReader>
#include <QPixmap>

namespace zalk {

namespace {
QIcon readIcon() {
    // The 48-pixel drawing is what title bars and task lists show; decoding the larger ones
    // would only delay the first window. Read as the PNG it is: left to guess, the reader would
    // load every image plugin (and libjpeg with one) to ask whether it knows the file.
    QImageReader reader(QStringLiteral(":/icons/ziredevev-48.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
} // namespace

QIcon ProgramIcon() {
    static const QIcon icon = readIcon();
    return icon;
}

} // namespace zalk
