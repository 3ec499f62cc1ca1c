#include "program_icon.h"

namespace zalk {

QIcon ProgramIcon() {
    // The 48-pixel drawing is what title bars and task lists show; decoding the larger ones
    // would only delay the first window.
    static const QIcon icon(QStringLiteral(":/icons/ziredevev-48.png"));
    return icon;
}

} // namespace zalk
