#pragma once

#include "case_history.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace zalk {

class CaseRegister;
class Dialogs;

// One kept visit: its revisions (when each was made and why) and the report of the one chosen,
// the latest first shown. Its report can be revised: the text as it is to read from now on and
// the reason go in as a new revision; what was kept before stays. Accepted when a revision was
// added.
class VisitDialog : public QDialog {
    Q_OBJECT

  public:
    VisitDialog(const CaseVisit &visit, CaseRegister &caseRegister, Dialogs &dialogs,
                QWidget *parent = nullptr);

  public slots:
    void lstRevisionsChange();
    void cmdSaveRevisionClick();
    // Closing with a report edited and not saved asks first.
    void reject() override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    // The report's lines as the field now holds them, and those of the revision shown.
    std::vector<std::string> typedLines() const;
    std::vector<std::string> shownLines() const;

    CaseVisit visit_;
    CaseRegister &register_;
    Dialogs &dialogs_;
    QListWidget *lstRevisions = nullptr;
    QPlainTextEdit *memoVisitReport = nullptr;
    QLineEdit *txtReason = nullptr;
};

// A revision as the dialog lists it: "Revision 2, 2026-12-17 09:00 +01:00: typo corrected".
QString RevisionListing(const VisitRevision &revision);

} // namespace zalk
