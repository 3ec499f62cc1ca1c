#pragma once

#include <QDialog>
#include <QPushButton>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace zalk {

// The largest matrix the entry window handles in each direction.
inline constexpr int MaxMatrixEntryOrder = 50;

// The matrix the window shows and edits, indexed from 1 as [column][row].
using WorkingMatrixTable =
    std::array<std::array<double, MaxMatrixEntryOrder + 1>, MaxMatrixEntryOrder + 1>;

struct MatrixOrder {
    int columns = 0;
    int rows = 0;
};

// Set when the user left the matrix entry window through "Return to Worksheet"; the caller
// reads and clears it.
extern bool ReturnedFromMatrix;

class MatrixEntryWindow;

// A button of the matrix entry window; each kind does its own work when clicked.
class MatrixWindowButton : public QPushButton {
    Q_OBJECT
public:
    MatrixWindowButton(const QString &caption, const char *name, MatrixEntryWindow *window);
    virtual void Click() = 0;

protected:
    MatrixEntryWindow *window_;
};

// "Continue": checks every cell, stores the values and closes the window.
class MatrixButton : public MatrixWindowButton {
    Q_OBJECT
public:
    explicit MatrixButton(MatrixEntryWindow *window);
    void Click() override;
};

// "Clear Data": sets the cells below the diagonal to zero, after asking.
class ClearMatrixButton : public MatrixWindowButton {
    Q_OBJECT
public:
    explicit ClearMatrixButton(MatrixEntryWindow *window);
    void Click() override;
};

// "Return to Worksheet": leaves without checking or storing anything.
class ReturnMatrixButton : public MatrixWindowButton {
    Q_OBJECT
public:
    explicit ReturnMatrixButton(MatrixEntryWindow *window);
    void Click() override;
};

// The window in which a correlation matrix is typed, one field per cell, built for the size
// it is given (1 to 50 in each direction).
class MatrixEntryWindow : public QDialog {
    Q_OBJECT
public:
    MatrixEntryWindow(WorkingMatrixTable &matrix, MatrixOrder order, const QString &caption,
                      const QString &bottomText, const QString &sideText, QWidget *owner,
                      bool lowerTriangleOnly);

    // The cell of column c and row r (from 1), or nullptr where none was created.
    QLineEdit *cell(int column, int row) const;
    QScrollArea *scrollArea() const { return scrollArea_; }

    bool storeMatrix();
    void clearBelowDiagonal();
    void returnToWorksheet();

public slots:
    // The window has no close box: Escape and closing requests leave it open.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createCells(QWidget *content);
    void createLabels(QWidget *gridPanel, const QString &bottomText, const QString &sideText);
    bool checkAndStoreCell(int column, int row);

    WorkingMatrixTable &matrix_;
    MatrixOrder order_;
    bool lowerTriangleOnly_;
    QScrollArea *scrollArea_ = nullptr;
    std::array<std::array<QLineEdit *, MaxMatrixEntryOrder + 1>, MaxMatrixEntryOrder + 1> cells_{};
};

// Builds the matrix entry window, shows it modally over `owner` and returns when it has
// closed; the checked values are then in `matrix` unless ReturnedFromMatrix is set.
void ShowMatrixEntry(WorkingMatrixTable &matrix, MatrixOrder order, const QString &caption,
                     const QString &bottomText, const QString &sideText, QWidget *owner,
                     bool lowerTriangleOnly);

} // namespace zalk
