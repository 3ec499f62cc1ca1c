#pragma once

#include <QString>

namespace zalk {

// The folder of the running program's file (see GetProgramFolder).
QString ProgramFolder();

// The worksheet data file beside the running program.
QString ProgramDataFilePath();

} // namespace zalk
