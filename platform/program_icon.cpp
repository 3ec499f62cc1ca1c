#include "program_icon.h"

namespace zalk {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/ziredevev-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace zalk
