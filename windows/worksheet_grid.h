#pragma once

#include <QObject>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QString;
class QWidget;

namespace zalk {

class ItemGrid;

// The worksheet's item grid ("grdData") with its title and column headings, in use only when
// the settings switch it on. The grid's first column numbers the rows; the data cells follow.
// Inside the grid the cell editor opens on the current cell, so typing goes straight in.
class WorksheetGrid : public QObject {
    Q_OBJECT

  public:
    // Builds the grid and its labels on `panel`, all hidden until laid out.
    explicit WorksheetGrid(QWidget *panel);

    ItemGrid *table() const { return grid_; }
    bool isVisible() const;
    void setTitle(const QString &title);
    void hideHeadings();

    // Gives the grid the row-number column, `columns` data columns and `rows` rows.
    void sizeCells(int columns, int rows);
    // Centres the grid in the window for `columns` x `rows` cells (at most six rows in sight),
    // with its title and the first `columns` headings above it, and numbers its rows.
    void layOut(int columns, int rows);

    // The data cells' texts, [row][column - 1].
    std::vector<std::vector<std::string>> cells() const;
    void fill(const std::vector<std::vector<std::string>> &cells);
    void empty();
    // A target outside the grid leaves the current cell where it is.
    void setCurrentCell(int column, int row);

  signals:
    // The focus went from the grid (or its cell editor) to another control.
    void left();

  private:
    void followFocus();

    ItemGrid *grid_ = nullptr;
    QLabel *title_ = nullptr;
    QLabel *items_ = nullptr;
    std::array<QLabel *, 6> headings_{};
};

} // namespace zalk
