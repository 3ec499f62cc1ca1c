#pragma once

#include "correlation_matrix.h"

#include <QDialog>
#include <QPushButton>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace zalk {

class Dialogs;
class MatrixEntryWindow;

// How the user left the matrix entry window.
enum class MatrixEntryOutcome { Continued, ReturnedToWorksheet };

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
                      bool lowerTriangleOnly, Dialogs &dialogs);

    // The cell of column c and row r (from 1), or nullptr where none was created.
    QLineEdit *cell(int column, int row) const;
    QScrollArea *scrollArea() const { return scrollArea_; }

    bool storeMatrix();
    void clearBelowDiagonal();
    void returnToWorksheet();
    MatrixEntryOutcome outcome() const { return outcome_; }

  public slots:
    // The window has no close box: Escape and closing requests leave it open.
    void reject() override;

  protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void createCells(QWidget *content);
    void createLabels(QWidget *gridPanel, const QString &bottomText, const QString &sideText);
    bool checkAndStoreCell(int column, int row);

    WorkingMatrixTable &matrix_;
    MatrixOrder order_;
    bool lowerTriangleOnly_;
    Dialogs &dialogs_;
    MatrixEntryOutcome outcome_ = MatrixEntryOutcome::Continued;
    QScrollArea *scrollArea_ = nullptr;
    std::array<std::array<QLineEdit *, MaxMatrixEntryOrder + 1>, MaxMatrixEntryOrder + 1> cells_{};
};

// Builds the matrix entry window, shows it modally over `owner` and returns how the user left
// it; after Continue the checked values are in `matrix`.
MatrixEntryOutcome ShowMatrixEntry(WorkingMatrixTable &matrix, MatrixOrder order,
                                   const QString &caption, const QString &bottomText,
                                   const QString &sideText, QWidget *owner, bool lowerTriangleOnly,
                                   Dialogs &dialogs);

} // namespace zalk
