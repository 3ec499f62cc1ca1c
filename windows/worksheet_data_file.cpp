/*
 * Carries the worksheet's entries between its controls and the data file. Saving collects the
 * fields, the grid and the matrix into one content object for the store; loading parses the stored
 * text and puts what was read back into the same controls. The settings steer both ways, and a
 * grid size found in the file replaces theirs.
 */
#include "worksheet_data_file.h"

#include "matrix_step.h"
#include "worksheet_grid.h"

#include <QLineEdit>
#include <QPushButton>

namespace zalk {

WorksheetDataFile::WorksheetDataFile(DataFileLocation location, WorksheetParts parts)
    : store_(std::move(location)), parts_(parts) {}

Outcome WorksheetDataFile::save(const WorksheetSettings &settings) {
    DataFileContent content;
    for (int k = 0; k < InputFieldCount; ++k)
        content.inputs[k] = parts_.fields[k]->text().toStdString();
    content.withGrid = settings.UseItemGrid;
    if (content.withGrid) {
        // cells() reads as many rows and columns as the table has, so the table must first have
        // the size the settings give.
        parts_.grid->sizeCells(settings.GridColumnCount, settings.GridRowCount);
        content.gridCells = parts_.grid->cells();
    }
    content.withMatrix = settings.UseMatrix;
    content.matrixOrder = parts_.matrix->order();
    content.matrix = parts_.matrix->values();
    return store_.save(content);
}

Outcome WorksheetDataFile::load(WorksheetSettings &settings) {
    const Result<std::optional<QByteArray>> text = store_.readText();
    if (!text.ok())
        return text.outcome();
    // No text at all means there are no earlier entries. That is a normal start with an empty
    // grid, not an error.
    if (!text.value()) {
        previousDataFound_ = false;
        showEmptyGrid(settings);
        return Outcome::Done();
    }
    const QByteArray &bytes = *text.value();
    // The view points into the bytes held by `text` and copies nothing, so `text` has to outlive
    // the parsing.
    const RestoredData data = ParseDataFile(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), settings);
    // Restored before completeness is checked, so that a damaged file still shows the part that
    // could be read. previousDataFound_ becomes true only for a complete one.
    restore(data, settings);
    if (!data.complete())
        return data.read;
    previousDataFound_ = true;
    return Outcome::Done();
}

void WorksheetDataFile::showEmptyGrid(const WorksheetSettings &settings) {
    if (!settings.UseItemGrid)
        return;
    // Sizing comes first: emptying goes through the cells the table has, and laying out puts row
    // numbers into rows that must exist.
    parts_.grid->sizeCells(settings.GridColumnCount, settings.GridRowCount);
    parts_.grid->empty();
    parts_.grid->layOut(settings.GridColumnCount, settings.GridRowCount);
}

void WorksheetDataFile::restore(const RestoredData &data, WorksheetSettings &settings) {
    // A field for which the file gave no value keeps the text it has.
    for (int k = 0; k < InputFieldCount; ++k)
        if (data.inputs[k])
            parts_.fields[k]->setText(QString::fromStdString(*data.inputs[k]));
    if (data.gridSize) {
        settings.GridColumnCount = data.gridSize->columns;
        settings.GridRowCount = data.gridSize->rows;
        // The table needs its new size before it is filled, as items can only be set in cells that
        // exist. Headings and row numbers are laid out only for a grid that was read whole.
        parts_.grid->sizeCells(settings.GridColumnCount, settings.GridRowCount);
        parts_.grid->fill(data.gridCells);
        if (data.gridComplete)
            parts_.grid->layOut(settings.GridColumnCount, settings.GridRowCount);
    }
    parts_.matrix->restore(data.matrixEntries);
    if (data.matrixComplete)
        parts_.compute->setText(QStringLiteral("Continue"));
}

} // namespace zalk
