#pragma once

#include "case_scoring.h"
#include "data_file.h"
#include "data_file_store.h"
#include "outcome.h"
#include "program_folder.h"
#include "results_report.h"
#include "scale_scores.h"
#include "worksheet_settings.h"

#include <QString>
#include <QWidget>

#include <array>
#include <string>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace zalk {

class Dialogs;
class NotesField;

// How a worksheet is built: this program's settings and the running program's data file,
// unless a test asks for others.
struct WorksheetOptions {
    WorksheetSettings settings = ProgramWorksheetSettings;
    DataFileLocation dataFile; // an empty path: the running program's (ProgramDataFileLocation)
};

// The worksheet: the program's main window, where the raw scores are typed and computed.
class TfrmTemplate : public QWidget {
    Q_OBJECT

  public:
    // Messages, questions and file errors go to `dialogs`.
    explicit TfrmTemplate(Dialogs &dialogs, const WorksheetOptions &options = {},
                          QWidget *parent = nullptr);
    ~TfrmTemplate() override;

    const WorksheetSettings &settings() const { return settings_; }
    bool previousDataFound() const { return previousDataFound_; }
    const MatrixValuesTable &matrixValues() const { return matrixValues_; }
    const QString &dataFilePath() const { return dataFile_.path(); }

    void LoadPreviousData();
    Outcome SaveCurrentData();
    void SizeGrid();

  public slots:
    void cmdComputeClick();
    void btnclearDataClick();
    void ExitBtnClick();
    void cmdHelpClick();
    void cmdReturnClick();

  signals:
    // The program is to end: Exit answered Yes, or the window was closed.
    void exitRequested();
    // A Compute passed: its report is to be shown. The worksheet hides itself after this.
    void resultsReady(const zalk::ReportWorksheet &worksheet, const zalk::ScoredCase &scored);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void createControls();
    void createInputRows();
    void createGridControls();
    void createHelpPanel();
    void fillHelpPanel();
    void createButtons();
    void setTabOrder();
    void connectHandlers();

    void FormCreate();
    void FormShow();
    void FormActivate();
    void DescripFldChange();
    void memoCommentsEnter();
    void memoCommentsExit();
    void memoCommentsKeyUp(int key);
    void txtInput1Exit();
    void grdDataExit();

    void refuseEntry(const Rejection &rejection);
    void restore(const RestoredData &data);
    void applyInputRowVisibility();
    // The data file's entries shown, or why they could not be.
    Outcome readPreviousData();
    // Gives the grid the row-number column, GridColumnCount data columns and GridRowCount rows.
    void sizeGridCells();
    // The data cells' texts, [row][column - 1].
    std::vector<std::vector<std::string>> gridDataCells() const;
    void emptyGridDataCells();
    void setGridCurrentCell(int column, int row);
    bool runMatrixStep(int order);
    ReportWorksheet reportWorksheet() const;

    Dialogs &dialogs_;
    WorksheetSettings settings_;
    DataFileStore dataFile_;
    NotesField *notes_ = nullptr;
    bool previousDataFound_ = false;
    MatrixValuesTable matrixValues_{};
    int matrixOrder_ = 0;

    // The client area at its full size, in a scroll area where the screen is too small for it.
    QWidget *client_ = nullptr;
    QPlainTextEdit *DescripFld = nullptr;
    QFrame *Panel3 = nullptr;
    QLabel *lblComments = nullptr;
    QPlainTextEdit *memoComments = nullptr;
    QFrame *Panel1 = nullptr;
    std::array<QLabel *, 8> inputLabels_{};
    std::array<QLineEdit *, 8> inputFields_{};
    QTableWidget *grdData = nullptr;
    QLabel *lblGridColumnsTitle = nullptr;
    QLabel *lblItems = nullptr;
    std::array<QLabel *, 6> columnHeadings_{};
    QPushButton *cmdHelp = nullptr;
    QFrame *pan1 = nullptr;
    QPushButton *cmdReturn = nullptr;
    QPushButton *cmdCompute = nullptr;
    QPushButton *btnclearData = nullptr;
    QPushButton *ExitBtn = nullptr;
    QGroupBox *pnlHelp = nullptr;
};

} // namespace zalk
