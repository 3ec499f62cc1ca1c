#include "program_folder.h"

#include "data_file.h"

#include <QCoreApplication>
#include <QDir>

namespace zalk {

QString ProgramFolder() {
    const QString file = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    return QString::fromStdString(GetProgramFolder(file.toStdString()));
}

QString ProgramDataFilePath() { return QString::fromStdString(DataFilePath(ProgramFolder().toStdString())); }

} // namespace zalk
