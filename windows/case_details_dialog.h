#pragma once

#include "clinical_report.h"

#include <QDialog>

#include <vector>

class QListWidget;
class QLineEdit;

namespace zalk {

class Dialogs;

// "Case details": who a report is about (case identifier, informant and their relationship),
// when the assessment took place and who examined; each optional, and no date unless one is
// typed. Each report carries its own: the dialog lists the reports with the details each has,
// and what is entered goes to the reports ticked (the newest, unless the user ticks others) and,
// when ticked, to the reports computed from now on. The program keeps them only while it runs.
class CaseDetailsDialog : public QDialog {
    Q_OBJECT

  public:
    // `reports`: the reports that stand in the window, in order, each with its place among the
    // reports computed and its text as it stands; `next`: the details new reports will take.
    CaseDetailsDialog(const std::vector<ReportSection> &reports, const CaseDetails &next,
                      Dialogs &dialogs, QWidget *parent = nullptr);

    CaseDetails details() const;
    // The reports the details go to, by their index, and whether new reports take them too.
    std::vector<std::size_t> chosenReports() const;
    bool forNextReports() const;

    void accept() override;

  private:
    QLineEdit *field(const char *name, const std::string &text);
    void listReports(const std::vector<ReportSection> &reports);

    Dialogs &dialogs_;
    QListWidget *reports_ = nullptr;
    QLineEdit *caseId_ = nullptr;
    QLineEdit *informantName_ = nullptr;
    QLineEdit *informantRelationship_ = nullptr;
    QLineEdit *assessedOn_ = nullptr;
    QLineEdit *dateOfBirth_ = nullptr;
    QLineEdit *examiner_ = nullptr;
};

// A report as the dialog lists it, with its T scores, its case and its first line of its own as
// it stands: "Report 2 (T 43, 31, 36), scored 2026-12-16 10:15: Case: CASE-A – “Notes: …”".
std::string ReportListing(const ReportSection &report);

} // namespace zalk
