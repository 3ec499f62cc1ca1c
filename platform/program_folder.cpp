#include "program_folder.h"

#include "program_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zalk {

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString ProgramDataFilePath() { return DataFilePathBeside(QCoreApplication::applicationFilePath()); }

QString DataFilePathBeside(const QString &programFile) {
    const QString name = QString::fromLatin1(DataFileName.data(), static_cast<qsizetype>(DataFileName.size()));
    return QDir(QFileInfo(programFile).absolutePath()).filePath(name);
}

} // namespace zalk
