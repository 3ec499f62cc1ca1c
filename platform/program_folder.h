#pragma once

#include <QString>

namespace zalk {

// The folder of the running program's file.
QString ProgramFolder();

// The worksheet data file beside the running program.
QString ProgramDataFilePath();

// The data file in the folder of `programFile`, whatever the folder's name holds.
QString DataFilePathBeside(const QString &programFile);

} // namespace zalk
