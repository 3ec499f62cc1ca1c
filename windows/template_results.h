#pragma once

#include "case_scoring.h"
#include "clinical_report.h"
#include "outcome.h"
#include "report_keeper.h"
#include "report_sections.h"
#include "results_report.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;

namespace zalk {

class CasesWindow;
class ReportTextEdit;
class Dialogs;
class SaveFileDialog;
class TextPrinter;

// Where the results window asks for a file name and prints its text: the platform's own in
// the program, stand-ins in the tests.
struct ResultsDevices {
    SaveFileDialog &saveDialog;
    TextPrinter &textPrinter;
    // The case register the window keeps reports in once the user turns that on.
    QString registerPath;
};

// The results window: shows the reports, saves, clears and prints them.
class TfrmTemplateResults : public QMainWindow {
    Q_OBJECT

  public:
    // Messages, questions and file and printer errors go to `dialogs`.
    TfrmTemplateResults(Dialogs &dialogs, ResultsDevices devices, QWidget *parent = nullptr);

    // Appends one report, as scored, below the reports already shown.
    void AppendResultsReport(const ReportWorksheet &worksheet, const ScoredCase &scored);

    // The clinical document's sections for the text as it now stands.
    std::vector<ReportSection> clinicalDocument() const { return sections_->current(); }

  public slots:
    // Shows the window with the caption of the results and appends the report of a Compute.
    void showResults(const zalk::ReportWorksheet &worksheet, const zalk::ScoredCase &scored);
    void cmdSaveOutputClick();
    void cmdClearResultsClick();
    void cmdReturnClick();
    void cmdExitClick();
    void mnuPrintClick();
    void mnuPrintSelectionClick();
    void mnuExportPdfClick();
    void mnuPrintPreviewClick();
    void mnuPrintDocumentClick();
    void mnuCaseDetailsClick();
    void mnuKeepInRegisterClick(bool on);
    void mnuCasesClick();
    void mnuBackUpRegisterClick();

  signals:
    void exitRequested();
    // "Return to Worksheet": the window has hidden itself.
    void returnToWorksheetRequested();

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void createControls();
    void createMenu();
    void createRegisterMenu();
    void FormCreate();
    void printText(const QString &text);
    // The reports that still stand in the window, each once, as the document has them.
    std::vector<ReportSection> standingReports() const;
    // The reports for the clinical document as they now stand; none, after telling the user,
    // when there is no report to put in a document.
    std::vector<ReportSection> documentSections();
    // Prints the document as it now stands (through a preview or the print dialog).
    void
    printDocument(const std::function<Result<QString>(const std::vector<ReportSection> &)> &print);
    // Shows how a save, export or print ended: its reason in a box when it failed, what it did in
    // the status line when it went well.
    void showOutcome(const Result<QString> &done);
    // Tells the user which characters of the document no installed font can show.
    void warnOfCharactersWithoutGlyph(const std::vector<ReportSection> &sections);
    // False, unless the user says to go on, when the document mixes reports of different cases.
    bool confirmMixedCases(const std::vector<ReportSection> &sections);
    // The case register, opened; none when nothing has been kept yet (the user is told how
    // reports come to be kept) or when it cannot be opened (the user is told why).
    CaseRegister *existingRegister();
    // Keeps report `index` in the case register when that is on, telling the user of a failure.
    void keepReport(std::size_t index);
    // Moves the caret to `position` and scrolls so that its line is the first shown.
    void showFromTop(int position);

    Dialogs &dialogs_;
    ResultsDevices devices_;
    QSize fullSize_; // the client with the menu and the status line
    QString lastSavePath_;
    QString lastPdfPath_;
    ReportTextEdit *memoResults = nullptr;
    // The reports of the Computes shown, for the clinical document.
    std::unique_ptr<ReportSections> sections_;
    ReportKeeper keeper_;
    QAction *keepInRegister_ = nullptr;
    QPointer<CasesWindow> casesWindow_;
    // The case details the next reports take, when the user asked for that; kept while the
    // program runs, never written to disk; cleared with the results.
    CaseDetails nextDetails_;
    // Where a finished save, export or print is told, without a box to dismiss.
    QLabel *statusLine_ = nullptr;
    QPushButton *cmdSaveOutput = nullptr;
    QPushButton *cmdClearResults = nullptr;
    QPushButton *cmdReturn = nullptr;
    QPushButton *cmdExit = nullptr;
};

} // namespace zalk
