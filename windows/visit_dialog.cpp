/*
 * Shows one visit from a case register and lets its report be revised. The dialog works on its own
 * copy of the visit: choosing a revision in the list loads that revision's lines into the text
 * field. Saving compares the typed lines with the latest revision, asks for a reason, passes the
 * change to the register and closes the dialog as accepted. Closing compares the typed lines with
 * the revision shown instead, and asks before an edit is dropped. The copy is not updated after a
 * save, so a caller has to read the visit again to see the new revision.
 */
#include "visit_dialog.h"

#include "case_register.h"
#include "dialogs.h"
#include "report_document.h"
#include "window_fit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zalk {

QString RevisionListing(const VisitRevision &revision) {
    QString text = QStringLiteral("Revision %1, %2")
                       .arg(revision.number)
                       .arg(QString::fromStdString(revision.madeAt));
    // The first revision is listed as kept whatever its reason says. A later one without a reason
    // ends after its time, with no dangling colon.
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
    // The content scrolls where the screen is too small for it (a large scale).
    auto *content = new QWidget;
    // Two layouts are nested: the outer one fills the dialog with the scrolling wrapper, the inner
    // one arranges the controls on `content`. The controls are created with the dialog as parent
    // and move to `content` when the inner layout takes them in.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ScrollingContent(content));
    auto *layout = new QVBoxLayout(content);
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
    // Tab goes on to the reason instead of typing a tab into the report, so the dialog can be used
    // from the keyboard throughout.
    memoVisitReport->setTabChangesFocus(true);
    // Long lines scroll sideways. Together with the fixed-pitch font this keeps text aligned in
    // columns as it was laid out.
    memoVisitReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    // The hint lets Qt choose another typewriter font where no family is called Monospace.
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
    // Enter (in the reason, say) saves the revision; it never closes the dialog on its edits.
    save->setDefault(true);
    layout->addWidget(revisionsLabel);
    layout->addWidget(lstRevisions);
    layout->addWidget(reportLabel);
    layout->addWidget(memoVisitReport);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Has to be connected before the current row is set below: that change of row is what first
    // fills the report field. With three revisions it selects row 2, the latest.
    connect(lstRevisions, &QListWidget::currentRowChanged, this, &VisitDialog::lstRevisionsChange);
    connect(save, &QPushButton::clicked, this, &VisitDialog::cmdSaveRevisionClick);
    // reject() is virtual, so naming QDialog's still runs this class's override, and the Close
    // button asks about unsaved edits too.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lstRevisions->setCurrentRow(lstRevisions->count() - 1);
    memoVisitReport->setFocus(Qt::OtherFocusReason);
    resize(content->sizeHint());
}

void VisitDialog::showEvent(QShowEvent *event) {
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. The dialog then stays where the user has put it.
    if (!event->spontaneous())
        KeepOnScreen(this);
    QDialog::showEvent(event);
}

void VisitDialog::lstRevisionsChange() {
    // The row is also the index into visit_.revisions, as the list was filled in that order. With
    // no current row it is -1 and must not be used as an index.
    const int row = lstRevisions->currentRow();
    if (row < 0)
        return;
    QStringList lines;
    for (const std::string &line : visit_.revisions[std::size_t(row)].reportLines)
        lines << QString::fromStdString(line);
    // Joined without a final line end, the reverse of the split in typedLines(): "a" and "b"
    // become "a\nb" and split back into the same two lines. An extra line end here would make an
    // untouched report look edited.
    memoVisitReport->setPlainText(lines.join(QLatin1Char('\n')));
}

std::vector<std::string> VisitDialog::typedLines() const {
    std::vector<std::string> lines;
    // Empty parts are kept, so blank lines count, and an empty field gives one empty line rather
    // than none.
    for (const QString &line : memoVisitReport->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    return lines;
}

// These are the lines of the revision chosen in the list, not of the latest, so reading an old
// revision and closing does not count as an edit.
std::vector<std::string> VisitDialog::shownLines() const {
    const int row = lstRevisions->currentRow();
    return row < 0 ? std::vector<std::string>{} : visit_.revisions[std::size_t(row)].reportLines;
}

void VisitDialog::cmdSaveRevisionClick() {
    const VisitRevision &latest = visit_.current();
    // Details and notes are carried over from the latest revision; only the report text and the
    // reason come from the controls. Trimming makes a reason of blanks count as empty.
    VisitChange change{latest.details, latest.notes, typedLines(),
                       txtReason->text().trimmed().toStdString()};
    // The comparison is with the latest revision, whichever is shown. With revisions 1 and 2 of
    // different text, choosing 1 and saving it with a reason puts its text in again as the newest.
    if (change.reportLines == latest.reportLines) {
        dialogs_.information(
            "The report reads as its latest revision: there is nothing to revise.");
        return;
    }
    if (change.reason.empty()) {
        dialogs_.warning("Give the reason for the revision: it is kept with it.");
        txtReason->setFocus(Qt::OtherFocusReason);
        return;
    }
    // On failure the dialog stays open with the text and the reason as typed. accept() does not
    // pass through reject(), so a saved edit raises no question about discarding it.
    if (Succeeded(dialogs_, register_.revise(visit_.id, change)))
        accept();
}

// The question comes up only when the text differs from the revision shown. Answering No returns
// before QDialog::reject(), and the dialog stays open with its edits.
void VisitDialog::reject() {
    if (typedLines() != shownLines() &&
        !dialogs_.confirm("The report was edited and not saved as a revision.\rClose and "
                          "discard the edit?",
                          Dialogs::Default::No))
        return;
    QDialog::reject();
}

} // namespace zalk
