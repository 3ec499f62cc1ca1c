#pragma once

#include "case_scoring.h"
#include "data_file.h"
#include "matrix_step.h"
#include "outcome.h"
#include "program_folder.h"
#include "results_report.h"
#include "scale_scores.h"
#include "worksheet_settings.h"

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zalk {

class Dialogs;
class ItemGrid;
class MatrixHelpPanel;
class NotesField;
class WorksheetDataFile;
class WorksheetGrid;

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
    bool previousDataFound() const;
    const MatrixValuesTable &matrixValues() const { return matrix_.values(); }
    const QString &dataFilePath() const;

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
    void applyInputRowVisibility();
    bool runMatrixStep(int order);
    ReportWorksheet reportWorksheet() const;

    Dialogs &dialogs_;
    WorksheetSettings settings_;
    MatrixStep matrix_;
    // Both made with the controls and destroyed before them: the grid's focus watch ends first.
    std::unique_ptr<WorksheetGrid> grid_;
    std::unique_ptr<WorksheetDataFile> dataFile_;
    NotesField *notes_ = nullptr;
    bool iconGiven_ = false;

    // The client area at its full size, in a scroll area where the screen is too small for it.
    QWidget *client_ = nullptr;
    QPlainTextEdit *DescripFld = nullptr;
    QFrame *Panel3 = nullptr;
    QLabel *lblComments = nullptr;
    QPlainTextEdit *memoComments = nullptr;
    QFrame *Panel1 = nullptr;
    std::array<QLabel *, 8> inputLabels_{};
    std::array<QLineEdit *, 8> inputFields_{};
    ItemGrid *grdData = nullptr;
    QPushButton *cmdHelp = nullptr;
    QFrame *pan1 = nullptr;
    QPushButton *cmdReturn = nullptr;
    QPushButton *cmdCompute = nullptr;
    QPushButton *btnclearData = nullptr;
    QPushButton *ExitBtn = nullptr;
    MatrixHelpPanel *pnlHelp = nullptr;
};

} // namespace zalk
