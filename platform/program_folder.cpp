/*
 * Decides where the data file is kept: beside the program, or in the user's data folder when the
 * program's own folder is a system folder or cannot be written. The choosing functions work only
 * on the paths and flags passed to them; ProgramDataFileLocation and UserDataFolder supply the
 * environment variables and the password database's home.
 */
#include "program_folder.h"

#include "native_path.h"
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
    // Cleaned first, so that "/usr//bin/" is compared as "/usr/bin". The slash ending "/usr/"
    // keeps a folder such as "/usrdata" from matching.
    const QString clean = QDir::cleanPath(folder);
    return clean.startsWith(QLatin1String("/usr/")) || clean == QLatin1String("/bin") ||
           clean == QLatin1String("/sbin");
}
} // namespace

namespace {
// The folder part of a path as text; QFileInfo would not keep a name that is not UTF-8.
QString folderOf(const QString &file) {
    // "/opt/x/prog" gives "/opt/x". A slash at 0, as in "/prog", gives "/", and so does a name
    // without a slash, where the index is -1.
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : file.left(slash);
}
} // namespace

QString DataFilePathBeside(const QString &programFile) {
    const QString folder = folderOf(programFile);
    return folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
           dataFileName();
}

DataFileLocation ChooseDataFileLocation(const QString &programFile, bool programFolderWritable,
                                        const QString &userDataFolder) {
    const QString beside = DataFilePathBeside(programFile);
    // Being able to write is not enough: a run as root could write under /usr and still uses the
    // user's folder.
    if (programFolderWritable && !isSystemFolder(folderOf(programFile)))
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
    // The entry lives in storage the C library reuses, so the name is converted at once; it is
    // null when the user has no entry.
    const struct passwd *entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? QFile::decodeName(entry->pw_dir) : QString();
}
} // namespace

QString UserDataFolder() {
    return QDir(UserDataHome(qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"),
                             passwordDatabaseHome()))
        .filePath(QStringLiteral("ziredevev"));
}

DataFileLocation ProgramDataFileLocation() {
    // Decided once per process: the application name must be set before the first call, and later
    // changes to the environment have no effect.
    static const DataFileLocation location = [] {
        const QString programFile = RunningProgramFile();
        return ChooseDataFileLocation(
            programFile, IsWritableFolder(folderOf(programFile)),
            QDir(UserDataHome(qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("HOME"),
                              passwordDatabaseHome()))
                .filePath(QCoreApplication::applicationName()));
    }();
    return location;
}

} // namespace zalk
