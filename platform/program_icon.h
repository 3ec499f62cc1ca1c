#pragma once

#include <QIcon>

namespace zalk {

// The program's icon, for its windows (the installed icon theme has every size).
QIcon ProgramIcon();

} // namespace zalk
