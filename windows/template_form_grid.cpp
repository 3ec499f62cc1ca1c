// The worksheet's item grid and matrix help panel, in use only when the settings switch them on.
#include "template_form.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace zalk {

namespace {
constexpr int ShownRowLimit = 6;
constexpr int ScrollBarRoom = 17;
constexpr int HelpLeft = 12;
constexpr int HelpTop = 142;
// The window's outer width: its 792-pixel client area inside a single fixed border.
constexpr int WorksheetOuterWidth = 800;

// Enabled only, so a row number can be neither selected nor edited. Row 0 shows "1".
QTableWidgetItem *rowNumberItem(int row) {
    auto *item = new QTableWidgetItem(QString::number(row + 1));
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QPalette().brush(QPalette::Button));
    return item;
}
} // namespace

// Centres the table and lines up its titles, from the counts in the settings. The table's rows
// must already be set by sizeGridCells, or the row numbers have no place to go.
void TfrmTemplate::SizeGrid() {
    const int columnWidth = grdData->horizontalHeader()->defaultSectionSize();
    const int rowHeight = grdData->verticalHeader()->defaultSectionSize();
    const int rows = settings_.GridRowCount;
    // One extra column for the row numbers, and one pixel a cell for the grid line. With 2 columns
    // of 64 and 8 rows of 24, the width is 3 * 65 + 3 = 198, plus 17 for the scroll bar, and the
    // height stops at six rows: 25 * 6 + 4 = 154.
    int width = (settings_.GridColumnCount + 1) * (columnWidth + 1) + 3;
    int height = (rowHeight + 1) * rows + 4;
    if (rows >= ShownRowLimit)
        height = (rowHeight + 1) * ShownRowLimit + 4;
    if (rows > ShownRowLimit)
        width += ScrollBarRoom;
    const int left = (WorksheetOuterWidth - width) / 2;
    grdData->setGeometry(left, grdData->y(), width, height);
    grdData->update();

    lblGridColumnsTitle->show();
    lblGridColumnsTitle->setGeometry(left, lblGridColumnsTitle->y(), width,
                                     lblGridColumnsTitle->height());
    // Stacked upwards from the table: the column headings touch its top edge and the title stands
    // on the headings.
    const int headingTop = grdData->y() - columnHeadings_[0]->height();
    lblGridColumnsTitle->move(left, headingTop - lblGridColumnsTitle->height());
    lblItems->move(left, headingTop);
    for (int k = 1; k <= static_cast<int>(columnHeadings_.size()); ++k) {
        QLabel *heading = columnHeadings_[k - 1];
        // Heading k stands over table column k, past the row numbers; headings beyond the
        // configured columns are hidden.
        heading->move(left + k * (columnWidth + 1) + 2, headingTop);
        heading->setVisible(settings_.GridColumnCount >= k);
    }
    lblItems->show();
    for (int r = 0; r < rows; ++r)
        grdData->setItem(r, 0, rowNumberItem(r));
}

// Negative counts are taken as 0, and the column of row numbers remains even then. Cells still
// inside the new size keep their text.
void TfrmTemplate::sizeGridCells() {
    grdData->setColumnCount(std::max(0, settings_.GridColumnCount) + 1);
    grdData->setRowCount(std::max(0, settings_.GridRowCount));
}

// Row numbers are left out, so table column c becomes index c - 1. A cell that never got an item
// counts as empty text.
std::vector<std::vector<std::string>> TfrmTemplate::gridDataCells() const {
    std::vector<std::vector<std::string>> cells;
    for (int r = 0; r < grdData->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 1; c < grdData->columnCount(); ++c) {
            const QTableWidgetItem *item = grdData->item(r, c);
            row.push_back(item ? item->text().toStdString() : std::string());
        }
        cells.push_back(std::move(row));
    }
    return cells;
}

void TfrmTemplate::emptyGridDataCells() {
    for (int r = 0; r < grdData->rowCount(); ++r)
        for (int c = 1; c < grdData->columnCount(); ++c)
            if (QTableWidgetItem *item = grdData->item(r, c))
                item->setText(QString());
}

// Takes the column first, while the table's own call takes the row first.
void TfrmTemplate::setGridCurrentCell(int column, int row) {
    // A target outside the grid leaves the current cell where it is.
    if (column < grdData->columnCount() && row < grdData->rowCount())
        grdData->setCurrentCell(row, column);
}

void TfrmTemplate::FormActivate() {
    if (!grdData->isVisible())
        return;
    if (settings_.GridColumnCount >= 1)
        setGridCurrentCell(2, 0);
    else if (settings_.GridRowCount >= 1)
        setGridCurrentCell(1, 1);
}

// Goes back to the first data cell, so that the grid is next entered at its start.
void TfrmTemplate::grdDataExit() {
    setGridCurrentCell(1, 0);
}

void TfrmTemplate::txtInput1Exit() {
    if (grdData->isVisible())
        setGridCurrentCell(1, 0);
}

// Swaps the three action buttons for Close Help; cmdReturnClick undoes this, and the two must
// change the same controls.
void TfrmTemplate::cmdHelpClick() {
    fillHelpPanel();
    pnlHelp->show();
    pnlHelp->move(HelpLeft, HelpTop);
    pnlHelp->raise();
    // Raised after the panel, so the help button stays above it.
    cmdHelp->raise();
    cmdCompute->hide();
    btnclearData->hide();
    ExitBtn->hide();
    cmdReturn->show();
}

void TfrmTemplate::cmdReturnClick() {
    cmdReturn->hide();
    pnlHelp->hide();
    cmdCompute->show();
    btnclearData->show();
    ExitBtn->show();
}

} // namespace zalk
