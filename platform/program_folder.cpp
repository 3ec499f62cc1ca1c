#include "program_folder.h"

#include "program_config.h"
#include "qt_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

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

QString ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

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

QString UserDataHome(const QString &xdgDataHome, const QString &home, const QString &passwordHome) {
    const auto absolute = [](const QString &path) {
        return !path.isEmpty() && QDir::isAbsolutePath(path);
    };
    if (absolute(xdgDataHome))
        return QDir::cleanPath(xdgDataHome);
    return QDir::cleanPath(
        QDir(absolute(home) ? home : passwordHome).filePath(QStringLiteral(".local/share")));
}

namespace {
QString passwordDatabaseHome() {
    const struct passwd *entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
}
} // namespace

DataFileLocation ProgramDataFileLocation() {
    static const DataFileLocation location = ChooseDataFileLocation(
        QCoreApplication::applicationFilePath(), QFileInfo(ProgramFolder()).isWritable(),
        QDir(UserDataHome(qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"),
                          passwordDatabaseHome()))
            .filePath(QCoreApplication::applicationName()));
    return location;
}

} // namespace zalk
