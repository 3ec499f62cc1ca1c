#include "case_details_dialog.h"

#include "qt_text.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace zalk {

namespace {
constexpr int FieldLength = 80;
const QString IsoDate = QStringLiteral("yyyy-MM-dd");
} // namespace

CaseDetailsDialog::CaseDetailsDialog(const CaseDetails &details, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dlgCaseDetails"));
    setWindowTitle(QStringLiteral("Case details"));
    auto *form = new QFormLayout(this);
    caseId_ = field("txtCaseId", details.caseId);
    informantName_ = field("txtInformantName", details.informantName);
    informantRelationship_ = field("txtInformantRelationship", details.informantRelationship);
    examiner_ = field("txtExaminer", details.examiner);
    assessedGiven_ = new QCheckBox(QStringLiteral("&Assessed on:"), this);
    assessedGiven_->setObjectName(QStringLiteral("chkAssessed"));
    assessedOn_ = new QDateEdit(this);
    assessedOn_->setObjectName(QStringLiteral("dtAssessed"));
    assessedOn_->setDisplayFormat(IsoDate);
    assessedOn_->setCalendarPopup(true);
    assessedOn_->setAccessibleName(QStringLiteral("Assessment date"));
    const QDate kept = QDate::fromString(ToQString(details.assessedOn), IsoDate);
    assessedOn_->setDate(kept.isValid() ? kept : QDate::currentDate());
    // A new case is assessed today unless the user says otherwise; a kept case keeps its choice.
    assessedGiven_->setChecked(details.empty() || kept.isValid());
    assessedOn_->setEnabled(assessedGiven_->isChecked());
    connect(assessedGiven_, &QCheckBox::toggled, assessedOn_, &QWidget::setEnabled);

    form->addRow(QStringLiteral("&Case identifier:"), caseId_);
    form->addRow(QStringLiteral("&Informant's name:"), informantName_);
    form->addRow(QStringLiteral("&Relationship to the person rated:"), informantRelationship_);
    form->addRow(assessedGiven_, assessedOn_);
    form->addRow(QStringLiteral("&Examiner:"), examiner_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // Tab follows the form from top to bottom, whatever order the fields were made in.
    const QList<QWidget *> order = {caseId_,        informantName_, informantRelationship_,
                                    assessedGiven_, assessedOn_,    examiner_,
                                    buttons};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    for (QWidget *labelled :
         {static_cast<QWidget *>(caseId_), static_cast<QWidget *>(informantName_),
          static_cast<QWidget *>(informantRelationship_), static_cast<QWidget *>(examiner_)})
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(labelled)))
            labelled->setAccessibleName(label->text().remove(QLatin1Char('&')).chopped(1));
}

QLineEdit *CaseDetailsDialog::field(const char *name, const std::string &text) {
    auto *edit = new QLineEdit(ToQString(text), this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(FieldLength);
    return edit;
}

CaseDetails CaseDetailsDialog::details() const {
    const auto text = [](const QLineEdit *edit) { return edit->text().trimmed().toStdString(); };
    CaseDetails details{
        text(caseId_), text(informantName_), text(informantRelationship_), {}, text(examiner_)};
    if (assessedGiven_->isChecked())
        details.assessedOn = assessedOn_->date().toString(IsoDate).toStdString();
    return details;
}

} // namespace zalk
