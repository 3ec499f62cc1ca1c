#pragma once

#include "results_report.h"

#include <QMainWindow>

class QPlainTextEdit;
class QPushButton;

namespace zalk {

// The results window: shows the reports, saves, clears and prints them.
class TfrmTemplateResults : public QMainWindow {
    Q_OBJECT

public:
    explicit TfrmTemplateResults(QWidget *parent = nullptr);

    // The window to show again on "Return to Worksheet"; set once, after both windows exist.
    void setWorksheet(QWidget *worksheet) { worksheet_ = worksheet; }

    // Appends one report below the reports already shown.
    void AppendResultsReport(const ReportWorksheet &worksheet, const ScaleScores &scores,
                             const QString &decimalSeparator);

public slots:
    void cmdSaveOutputClick();
    void cmdClearResultsClick();
    void cmdReturnClick();
    void cmdExitClick();
    void mnuPrintClick();
    void mnuPrintSelectionClick();

signals:
    void exitRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createMenu();
    void FormCreate();
    void printText(const QString &text);
    // Moves the caret to `position` and scrolls so that its line is the first shown.
    void showFromTop(int position);

    QWidget *worksheet_ = nullptr;
    QString lastSavePath_;
    QPlainTextEdit *memoResults = nullptr;
    QPushButton *cmdSaveOutput = nullptr;
    QPushButton *cmdClearResults = nullptr;
    QPushButton *cmdReturn = nullptr;
    QPushButton *cmdExit = nullptr;
};

} // namespace zalk
