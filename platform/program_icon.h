#pragma once

#include <QIcon>

namespace zalk {

// The program's icon (48, 128 and 256 pixels), for its windows.
QIcon ProgramIcon();

} // namespace zalk
