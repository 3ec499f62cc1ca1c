/*
 * Runs the worksheet's data table with its title and column headings. Table column 0 holds the row
 * numbers, so data column 1 is table column 1 and the cells read or filled start there.
 * sizeCells() has to come before fill() and layOut(), which write into cells that must already
 * exist. Focus is watched for the whole application, to open the cell editor on entering the table
 * and to emit left() when the focus moves to another control.
 */
#include "worksheet_grid.h"

#include "item_grid.h"
#include "placed_controls.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>

namespace zalk {

namespace {
constexpr int ShownRowLimit = 6;
constexpr int ScrollBarRoom = 17;
// The window's outer width: its 792-pixel client area inside a single fixed border.
constexpr int WorksheetOuterWidth = 800;

// Rows count from 0 but are shown from 1. The item is enabled only, neither selectable nor
// editable, so the numbers cannot be typed over.
QTableWidgetItem *rowNumberItem(int row) {
    auto *item = new QTableWidgetItem(QString::number(row + 1));
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QPalette().brush(QPalette::Button));
    return item;
}

void setUpTable(ItemGrid *grid) {
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setDefaultSectionSize(53);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setMinimumSectionSize(1);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setTabKeyNavigation(true);
    // Moving the current cell must not open the editor, which would take the focus from
    // wherever it is; inside the grid the editor is opened on the current cell instead.
    grid->setEditTriggers(QAbstractItemView::EditTriggers(QAbstractItemView::AllEditTriggers) &
                          ~QAbstractItemView::EditTriggers(QAbstractItemView::CurrentChanged));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
}
} // namespace

WorksheetGrid::WorksheetGrid(QWidget *panel) {
    grid_ = Place(new ItemGrid(panel), "grdData", 212, 128, 365, 145);
    setUpTable(grid_);
    title_ = PlacedLabel(panel, "lblGridColumnsTitle", QStringLiteral("lblGridColumnsTitle"), 212,
                         72, 241, 25);
    title_->setAlignment(Qt::AlignCenter);
    items_ = PlacedLabel(panel, "lblItems", QStringLiteral("lblItems"), 212, 96, 53, 33);
    const std::array<const char *, 6> texts = {"lblCol   1", "lblCol2", "lblCol3",
                                               "lblCol4",    "lblCol5", "lblCol6"};
    for (int k = 0; k < 6; ++k) {
        const QByteArray name = "lblCol" + QByteArray::number(k + 1);
        // First positions only: 266, 320 and so on to 536, each heading 53 wide with a pixel
        // between. layOut() moves them to fit the table.
        headings_[k] = PlacedLabel(panel, name.constData(), QString::fromLatin1(texts[k]),
                                   266 + 54 * k, 96, 53, 33);
    }
    for (QLabel *label : {items_, headings_[0], headings_[1], headings_[2], headings_[3],
                          headings_[4], headings_[5]}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
    followFocus();
}

void WorksheetGrid::followFocus() {
    // The cell editor takes the focus inside the grid; only leaving both is leaving the grid.
    // The connection ends with this object, before the window's controls are destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Qt passes null for a side of the change that lies outside the application, hence the
        // check before the widget is used.
        const auto inGrid = [this](QWidget *widget) {
            return widget && (widget == grid_ || grid_->isAncestorOf(widget));
        };
        // A null `now` means the whole application lost the focus, for instance to another
        // program. That does not count as leaving the grid.
        if (inGrid(old) && now && !inGrid(now))
            emit left();
        // Only the table itself is meant here. When the focus goes to the cell editor, a child of
        // the table, there is no editor left to open.
        if (now == grid_)
            grid_->edit(grid_->currentIndex());
    });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] {
        // Without the focus a change of current cell opens nothing, so code can set the cell while
        // the user is typing elsewhere.
        if (grid_->hasFocus())
            grid_->edit(grid_->currentIndex());
    });
}

bool WorksheetGrid::isVisible() const {
    return grid_->isVisible();
}

void WorksheetGrid::setTitle(const QString &title) {
    title_->setText(title);
}

void WorksheetGrid::hideHeadings() {
    title_->hide();
    for (QLabel *heading : headings_)
        heading->hide();
    items_->hide();
}

// One column more than the data needs, for the row numbers, and counts below zero taken as zero:
// -1 columns and 4 rows give a table of 1 by 4. Cells that remain within the new size keep their
// text.
void WorksheetGrid::sizeCells(int columns, int rows) {
    grid_->setColumnCount(std::max(0, columns) + 1);
    grid_->setRowCount(std::max(0, rows));
}

// Fits the table to its contents, centres it and lines up the title and headings. With 3 columns,
// 8 rows and sections of 53 by 20, the width is 4 * 54 + 3 + 17 = 236, the height 21 * 6 + 4 = 130
// and the left edge (800 - 236) / 2 = 282.
void WorksheetGrid::layOut(int columns, int rows) {
    const int columnWidth = grid_->horizontalHeader()->defaultSectionSize();
    const int rowHeight = grid_->verticalHeader()->defaultSectionSize();
    int width = (columns + 1) * (columnWidth + 1) + 3;
    int height = (rowHeight + 1) * rows + 4;
    if (rows >= ShownRowLimit)
        height = (rowHeight + 1) * ShownRowLimit + 4;
    // Room for the scroll bar is added from the seventh row on. Six rows still fit exactly and
    // need none.
    if (rows > ShownRowLimit)
        width += ScrollBarRoom;
    const int left = (WorksheetOuterWidth - width) / 2;
    grid_->setGeometry(left, grid_->y(), width, height);
    grid_->update();

    title_->show();
    title_->setGeometry(left, title_->y(), width, title_->height());
    // Worked upwards from the table's top: the headings stand directly on it and the title
    // directly on them.
    const int headingTop = grid_->y() - headings_[0]->height();
    title_->move(left, headingTop - title_->height());
    items_->move(left, headingTop);
    for (int k = 1; k <= static_cast<int>(headings_.size()); ++k) {
        QLabel *heading = headings_[k - 1];
        // k counts from 1 because table column 0, the row numbers, has the separate label items_
        // above it. Headings beyond the number of columns are hidden; columns after the sixth have
        // none.
        heading->move(left + k * (columnWidth + 1) + 2, headingTop);
        heading->setVisible(columns >= k);
    }
    items_->show();
    // The table owns its items and deletes the one being replaced, so laying out again is no leak.
    for (int r = 0; r < rows; ++r)
        grid_->setItem(r, 0, rowNumberItem(r));
}

std::vector<std::vector<std::string>> WorksheetGrid::cells() const {
    std::vector<std::vector<std::string>> cells;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 1; c < grid_->columnCount(); ++c) {
            // A cell that was never filled has no item and counts as empty text, so each row comes
            // out with the same number of entries.
            const QTableWidgetItem *item = grid_->item(r, c);
            row.push_back(item ? item->text().toStdString() : std::string());
        }
        cells.push_back(std::move(row));
    }
    return cells;
}

void WorksheetGrid::fill(const std::vector<std::vector<std::string>> &cells) {
    // Rows may differ in length, and cells that `cells` does not reach keep what they hold.
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size(); ++c)
            grid_->setItem(static_cast<int>(r), static_cast<int>(c) + 1,
                           new QTableWidgetItem(QString::fromStdString(cells[r][c])));
}

// Clears the text but keeps the items, and starts at column 1 so that the row numbers stay.
void WorksheetGrid::empty() {
    for (int r = 0; r < grid_->rowCount(); ++r)
        for (int c = 1; c < grid_->columnCount(); ++c)
            if (QTableWidgetItem *item = grid_->item(r, c))
                item->setText(QString());
}

// Takes the column first, while QTableWidget takes the row first. Column 1 is the first data cell,
// and a position past the table's size is ignored.
void WorksheetGrid::setCurrentCell(int column, int row) {
    if (column < grid_->columnCount() && row < grid_->rowCount())
        grid_->setCurrentCell(row, column);
}

} // namespace zalk
