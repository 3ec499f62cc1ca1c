#include "visit_dialog.h"

#include "case_register.h"
#include "dialogs.h"
#include "report_document.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zalk {

QString RevisionListing(const VisitRevision &revision) {
    QString text = QStringLiteral("Revision %1, %2")
                       .arg(revision.number)
                       .arg(QString::fromStdString(revision.madeAt));
    if (revision.number == 1)
        return text + QStringLiteral(": as kept");
    return revision.reason.empty()
               ? text
               : text + QStringLiteral(": ") + QString::fromStdString(revision.reason);
}

VisitDialog::VisitDialog(const CaseVisit &visit, CaseRegister &caseRegister, Dialogs &dialogs,
                         QWidget *parent)
    : QDialog(parent), visit_(visit), register_(caseRegister), dialogs_(dialogs) {
    setObjectName(QStringLiteral("dlgVisit"));
    setWindowTitle(QStringLiteral("Visit of %1 on %2")
                       .arg(QString::fromStdString(visit.current().details.caseId),
                            QString::fromStdString(VisitDate(visit))));
    auto *layout = new QVBoxLayout(this);
    auto *revisionsLabel = new QLabel(QStringLiteral("Re&visions:"), this);
    lstRevisions = new QListWidget(this);
    lstRevisions->setObjectName(QStringLiteral("lstRevisions"));
    lstRevisions->setMaximumHeight(110);
    revisionsLabel->setBuddy(lstRevisions);
    for (const VisitRevision &revision : visit_.revisions)
        lstRevisions->addItem(RevisionListing(revision));
    auto *reportLabel = new QLabel(QStringLiteral("&Report (edit it to revise):"), this);
    memoVisitReport = new QPlainTextEdit(this);
    memoVisitReport->setObjectName(QStringLiteral("memoVisitReport"));
    memoVisitReport->setTabChangesFocus(true);
    memoVisitReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    memoVisitReport->setFont(fixed);
    memoVisitReport->setMinimumSize(760, 360);
    reportLabel->setBuddy(memoVisitReport);
    auto *form = new QFormLayout;
    txtReason = new QLineEdit(this);
    txtReason->setObjectName(QStringLiteral("txtReason"));
    txtReason->setMaxLength(200);
    form->addRow(QStringLiteral("R&eason for the revision:"), txtReason);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *save =
        buttons->addButton(QStringLiteral("&Save as new revision"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("cmdSaveRevision"));
    save->setAutoDefault(false);
    layout->addWidget(revisionsLabel);
    layout->addWidget(lstRevisions);
    layout->addWidget(reportLabel);
    layout->addWidget(memoVisitReport);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(lstRevisions, &QListWidget::currentRowChanged, this, &VisitDialog::lstRevisionsChange);
    connect(save, &QPushButton::clicked, this, &VisitDialog::cmdSaveRevisionClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lstRevisions->setCurrentRow(lstRevisions->count() - 1);
    memoVisitReport->setFocus(Qt::OtherFocusReason);
}

void VisitDialog::lstRevisionsChange() {
    const int row = lstRevisions->currentRow();
    if (row < 0)
        return;
    QStringList lines;
    for (const std::string &line : visit_.revisions[std::size_t(row)].reportLines)
        lines << QString::fromStdString(line);
    memoVisitReport->setPlainText(lines.join(QLatin1Char('\n')));
}

void VisitDialog::cmdSaveRevisionClick() {
    const VisitRevision &latest = visit_.current();
    const QStringList lines = memoVisitReport->toPlainText().split(QLatin1Char('\n'));
    VisitChange change{latest.details, latest.notes, {}, txtReason->text().trimmed().toStdString()};
    for (const QString &line : lines)
        change.reportLines.push_back(line.toStdString());
    if (change.reportLines == latest.reportLines) {
        dialogs_.information(
            "The report reads as its latest revision: there is nothing to revise.");
        return;
    }
    if (Succeeded(dialogs_, register_.revise(visit_.id, change, ScoringTimeNow())))
        accept();
}

} // namespace zalk
