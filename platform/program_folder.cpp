#include "program_folder.h"

#include "program_config.h"
#include "qt_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zalk {

namespace {
QString dataFileName() {
    return ToQString(DataFileName);
}

bool isSystemFolder(const QString &folder) {
    const QString clean = QDir::cleanPath(folder);
    return clean.startsWith(QLatin1String("/usr/")) || clean == QLatin1String("/bin") ||
           clean == QLatin1String("/sbin");
}
} // namespace

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString DataFilePathBeside(const QString &programFile) {
    return QDir(QFileInfo(programFile).absolutePath()).filePath(dataFileName());
}

DataFileLocation ChooseDataFileLocation(const QString &programFile, bool programFolderWritable,
                                        const QString &userDataFolder) {
    const QString beside = DataFilePathBeside(programFile);
    if (programFolderWritable && !isSystemFolder(QFileInfo(programFile).absolutePath()))
        return {beside, QString(), false};
    return {QDir(userDataFolder).filePath(dataFileName()), beside, true};
}

DataFileLocation ProgramDataFileLocation() {
    static const DataFileLocation location = ChooseDataFileLocation(
        QCoreApplication::applicationFilePath(), QFileInfo(ProgramFolder()).isWritable(),
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    return location;
}

} // namespace zalk
