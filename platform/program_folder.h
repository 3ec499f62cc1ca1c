#pragma once

#include <QString>

namespace zalk {

// The data file in the folder of `programFile`, whatever the folder's name holds.
QString DataFilePathBeside(const QString &programFile);

// Where the worksheet keeps its data file.
struct DataFileLocation {
    QString path;        // written, read and deleted here
    QString earlierPath; // read while the folder of `path` does not exist: the program has not
                         // kept a file of its own there yet, nor been told to clear one
    bool createFolder = false; // the folder of `path` is made when the file is first written
};

// A copy of the program in a folder of its own that it may write (a build, a portable folder)
// keeps the data file beside itself. An installed copy (its folder is a system folder under
// /usr, or one it may not write) keeps it in the user's data folder, and reads one left beside
// the program until it has its own.
DataFileLocation ChooseDataFileLocation(const QString &programFile, bool programFolderWritable,
                                        const QString &userDataFolder);

// The user's data folder by the XDG rule: $XDG_DATA_HOME when it is an absolute path (a relative
// one is ignored), otherwise .local/share in the home folder, which is $HOME when that is an
// absolute path and otherwise the one the password database gives. An installed copy keeps its
// data file in a folder named after the program there.
QString UserDataHome(const QString &xdgDataHome, const QString &home, const QString &passwordHome);

// The program's folder in the user's data folder (~/.local/share/ziredevev), whichever of the
// programs asks.
QString UserDataFolder();

// The location for the running program, decided when first asked.
DataFileLocation ProgramDataFileLocation();

} // namespace zalk
