// The worksheet's entries to and from its data file (see DataFileStore).
#include "template_form.h"

#include "data_file.h"
#include "dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace zalk {

// Collects the entries as they stand on screen and hands back the outcome of the write; telling
// the user of a failure is left to the caller.
Outcome TfrmTemplate::SaveCurrentData() {
    DataFileContent content;
    for (int k = 0; k < InputFieldCount; ++k)
        content.inputs[k] = inputFields_[k]->text().toStdString();
    content.withGrid = settings_.UseItemGrid;
    if (content.withGrid) {
        // Fits the table to the settings first, so that the cells collected next have exactly the
        // configured rows and columns.
        sizeGridCells();
        content.gridCells = gridDataCells();
    }
    content.withMatrix = settings_.UseMatrix;
    content.matrixOrder = matrixOrder_;
    content.matrix = matrixValues_;
    return dataFile_.save(content);
}

void TfrmTemplate::LoadPreviousData() {
    // A file that cannot be read is reported; the rows in use are shown all the same.
    Succeeded(dialogs_, readPreviousData());
    applyInputRowVisibility();
}

// An unreadable file ends here with its reason. Having no text is not an error: the grid is
// emptied and the outcome is Done.
Outcome TfrmTemplate::readPreviousData() {
    const Result<std::optional<QByteArray>> text = dataFile_.readText();
    if (!text.ok())
        return text.outcome();
    if (!text.value()) {
        previousDataFound_ = false;
        if (settings_.UseItemGrid) {
            // Rows must exist before SizeGrid puts the row numbers into them.
            sizeGridCells();
            emptyGridDataCells();
            SizeGrid();
        }
        return Outcome::Done();
    }
    const QByteArray &bytes = *text.value();
    const RestoredData data = ParseDataFile(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), settings_);
    // Whatever was parsed is shown even when the data is incomplete. previousDataFound_ turns true
    // only after a complete read, as runMatrixStep relies on it to start from the stored matrix
    // rather than from ones on the diagonal and zeros elsewhere.
    restore(data);
    if (!data.complete())
        return data.read;
    previousDataFound_ = true;
    return Outcome::Done();
}

// Fields that the data lacks keep their present text.
void TfrmTemplate::restore(const RestoredData &data) {
    for (int k = 0; k < InputFieldCount; ++k)
        if (data.inputs[k])
            inputFields_[k]->setText(QString::fromStdString(*data.inputs[k]));
    update();
    if (data.gridSize) {
        // The stored size replaces the one in the settings, so later sizing and saving follow it.
        settings_.GridColumnCount = data.gridSize->columns;
        settings_.GridRowCount = data.gridSize->rows;
        sizeGridCells();
        // Column 0 holds the row numbers, so stored cell [0][0] goes to table column 1. The table
        // owns each item and deletes the one it replaces.
        for (std::size_t r = 0; r < data.gridCells.size(); ++r)
            for (std::size_t c = 0; c < data.gridCells[r].size(); ++c)
                grdData->setItem(
                    static_cast<int>(r), static_cast<int>(c) + 1,
                    new QTableWidgetItem(QString::fromStdString(data.gridCells[r][c])));
        if (data.gridComplete)
            SizeGrid();
    }
    // The column is the first index here, the row the second.
    for (const RestoredData::MatrixEntry &entry : data.matrixEntries)
        matrixValues_[entry.column][entry.row] = entry.value;
    if (data.matrixComplete)
        cmdCompute->setText(QStringLiteral("Continue"));
}

} // namespace zalk
