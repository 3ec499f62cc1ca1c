#include "data_file_store.h"

#include "native_path.h"
#include "safe_file.h"
#include "window_file_write.h"

#include <QFileInfo>

namespace zalk {

Outcome DataFileStore::makeFolder() const {
    return location_.createFolder ? MakeFolderFor(location_.path) : Outcome::Done();
}

Outcome DataFileStore::save(const DataFileContent &content) const {
    if (Outcome made = makeFolder(); !made.ok())
        return made;
    return WriteFileKeepingWindowsAlive(
        location_.path, QString::fromStdString(FormatDataFile(content)).toLocal8Bit());
}

Result<std::optional<QByteArray>> DataFileStore::readText() const {
    // Until the program has a folder of its own for the data file, it reads one it kept
    // elsewhere before; once it has (a Compute or Clear Data made it), never again.
    const bool ownFile = location_.earlierPath.isEmpty() ||
                         KindOfFile(QFileInfo(location_.path).absolutePath()) != FileKind::Missing;
    const QString path = ownFile ? location_.path : location_.earlierPath;
    // A folder of the data file's name is no data file: there is nothing to say about it.
    // A device, FIFO or socket is never opened: it could block the start or never end.
    const FileKind kind = KindOfFile(path);
    if (kind == FileKind::Other)
        return Outcome::Failed("The data file " + ShownPath(path).toStdString() +
                               " is not a regular file, so it was not read.");
    if (kind != FileKind::Regular)
        return std::optional<QByteArray>();
    const Result<QByteArray> text = ReadFileStart(path, MaxDataFileBytes);
    if (!text.ok())
        return text.outcome();
    return std::optional<QByteArray>(text.value());
}

Outcome DataFileStore::clear() const {
    // The folder stays as the mark that the entries were cleared: an older file kept
    // elsewhere must not bring them back at the next start.
    if (Outcome made = makeFolder(); !made.ok())
        return made;
    return RemoveFile(location_.path);
}

} // namespace zalk
