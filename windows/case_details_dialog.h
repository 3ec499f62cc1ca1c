#pragma once

#include "clinical_report.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace zalk {

// "Case details": who the clinical document is about (case identifier, informant and their
// relationship), when the assessment took place (today unless changed) and who examined; each
// optional. The program keeps them only while it runs.
class CaseDetailsDialog : public QDialog {
    Q_OBJECT

  public:
    CaseDetailsDialog(const CaseDetails &details, QWidget *parent = nullptr);
    CaseDetails details() const;

  private:
    QLineEdit *field(const char *name, const std::string &text);

    QLineEdit *caseId_ = nullptr;
    QLineEdit *informantName_ = nullptr;
    QLineEdit *informantRelationship_ = nullptr;
    QCheckBox *assessedGiven_ = nullptr;
    QDateEdit *assessedOn_ = nullptr;
    QLineEdit *examiner_ = nullptr;
};

} // namespace zalk
