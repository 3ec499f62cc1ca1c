// The worksheet's data file: the entries of the last Compute, kept beside the program.
#include "template_form.h"

#include "data_file.h"
#include "dialogs.h"
#include "safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace zalk {

Outcome TfrmTemplate::SaveCurrentData() {
    DataFileContent content;
    for (int k = 0; k < InputFieldCount; ++k)
        content.inputs[k] = inputFields_[k]->text().toStdString();
    content.withGrid = settings_.UseItemGrid;
    if (content.withGrid) {
        sizeGridCells();
        content.gridCells = gridDataCells();
    }
    content.withMatrix = settings_.UseMatrix;
    content.matrixOrder = matrixOrder_;
    content.matrix = matrixValues_;
    if (dataFile_.createFolder)
        if (Outcome made = MakeFolderFor(dataFile_.path); !made.ok())
            return made;
    return WriteFileSafely(dataFile_.path, QString::fromStdString(FormatDataFile(content)).toLocal8Bit());
}

void TfrmTemplate::LoadPreviousData() {
    // A file that cannot be read is reported; the rows in use are shown all the same.
    Succeeded(dialogs_, readPreviousData());
    applyInputRowVisibility();
}

Outcome TfrmTemplate::readPreviousData() {
    // Until the program has a folder of its own for the data file, it reads one it kept
    // elsewhere before; once it has (a Compute or Clear Data made it), never again.
    const bool ownFile = dataFile_.earlierPath.isEmpty() ||
                         QFileInfo::exists(QFileInfo(dataFile_.path).absolutePath());
    const QString path = ownFile ? dataFile_.path : dataFile_.earlierPath;
    // A folder of the data file's name is no data file: there is nothing to say about it.
    // A device or FIFO is never opened: it could block the start or never end.
    const QFileInfo file(path);
    if (file.exists() && !file.isDir() && !file.isFile())
        return Outcome::Failed("The data file " + path.toStdString() + " is not a regular file, so it was not read.");
    if (file.isFile())
        return readDataFile(path);
    previousDataFound_ = false;
    if (settings_.UseItemGrid) {
        sizeGridCells();
        emptyGridDataCells();
        SizeGrid();
    }
    return Outcome::Done();
}

Outcome TfrmTemplate::deleteDataFile() {
    // The folder stays as the mark that the entries were cleared: an older file kept
    // elsewhere must not bring them back at the next start.
    if (dataFile_.createFolder)
        if (Outcome made = MakeFolderFor(dataFile_.path); !made.ok())
            return made;
    return RemoveFile(dataFile_.path);
}

Outcome TfrmTemplate::readDataFile(const QString &path) {
    const Result<QByteArray> text = ReadFileStart(path, MaxDataFileBytes);
    if (!text.ok())
        return text.outcome();
    const RestoredData data = ParseDataFile(
        std::string_view(text.value().constData(), static_cast<std::size_t>(text.value().size())), settings_);
    restore(data);
    if (!data.complete())
        return Outcome::Failed(data.problem);
    previousDataFound_ = true;
    return Outcome::Done();
}

void TfrmTemplate::restore(const RestoredData &data) {
    for (int k = 0; k < InputFieldCount; ++k)
        if (data.inputs[k])
            inputFields_[k]->setText(QString::fromStdString(*data.inputs[k]));
    update();
    if (data.gridSize) {
        settings_.GridColumnCount = data.gridSize->columns;
        settings_.GridRowCount = data.gridSize->rows;
        sizeGridCells();
        for (std::size_t r = 0; r < data.gridCells.size(); ++r)
            for (std::size_t c = 0; c < data.gridCells[r].size(); ++c)
                grdData->setItem(static_cast<int>(r), static_cast<int>(c) + 1,
                                 new QTableWidgetItem(QString::fromStdString(data.gridCells[r][c])));
        if (data.gridComplete)
            SizeGrid();
    }
    for (const RestoredData::MatrixEntry &entry : data.matrixEntries)
        matrixValues_[entry.column][entry.row] = entry.value;
    if (data.matrixComplete)
        cmdCompute->setText(QStringLiteral("Continue"));
}

} // namespace zalk
