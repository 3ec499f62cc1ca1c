#pragma once

#include "case_history.h"
#include "outcome.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace zalk {

class CaseChart;
class CaseRegister;
class Dialogs;
class SaveFileDialog;

// "Cases": the case register's cases, found by identifier or informant as the user types; the
// chosen case's visits (date, age, the three T scores with their limits) and their chart; a
// visit opened to read its report and revisions or to revise it; the case exported as CSV, JSON
// or its case document; a case deleted once its identifier is typed.
class CasesWindow : public QDialog {
    Q_OBJECT

  public:
    CasesWindow(CaseRegister &caseRegister, Dialogs &dialogs, SaveFileDialog &saveDialog,
                QWidget *parent = nullptr);

    // The case shown, empty when none.
    const std::string &caseShown() const { return caseId_; }

  public slots:
    void txtFindCaseChange();
    void lstCasesChange();
    void cmdOpenVisitClick();
    void cmdExportCsvClick();
    void cmdExportJsonClick();
    void cmdExportDocumentClick();
    void cmdDeleteCaseClick();

  protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    void createControls();
    void showCase(const std::string &caseId);
    // Brings the list and the case shown up to date when another program changed the register;
    // false when the case shown is gone, so that nothing of it is opened or exported.
    bool followChangesElsewhere();
    // Writes what `make` makes for the file the user names (suffix `suffix`), telling how it ended.
    void exportBytes(const QString &what, const QString &suffix,
                     const std::function<Result<QByteArray>(const QString &)> &make);

    CaseRegister &register_;
    Dialogs &dialogs_;
    SaveFileDialog &saveDialog_;
    std::string caseId_;
    std::vector<CaseVisit> visits_;
    std::int64_t seenChanges_ = -1;
    QLineEdit *txtFindCase = nullptr;
    QListWidget *lstCases = nullptr;
    QTableWidget *tblVisits = nullptr;
    CaseChart *chart_ = nullptr;
    QLabel *statusLine_ = nullptr;
    std::vector<QPushButton *> caseButtons_; // usable only while a case is shown
};

// How many cases the list shows at most: a prefix typed narrows it.
inline constexpr int CasesListed = 200;

} // namespace zalk
