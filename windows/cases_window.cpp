/*
 * Shows the register's cases as a searchable list and, for the case chosen there, its visits as a
 * table and a chart. A search refills the list, the row chosen leads through lstCasesChange to
 * showCase, and showCase alone sets caseId_ and visits_, from which the table, chart, buttons and
 * exports work. Opening, exporting and deleting first compare the register's change counter with
 * seenChanges_; if it has moved, the window is refreshed and the action dropped. Messages about an
 * action are set after a refresh, since the refresh itself rewrites the status line.
 */
#include "cases_window.h"

#include "case_chart.h"
#include "case_key.h"
#include "case_register.h"
#include "dialogs.h"
#include "export_path.h"
#include "native_path.h"
#include "report_document.h"
#include "visit_dialog.h"
#include "window_file_write.h"
#include "window_fit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

namespace zalk {

namespace {
QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
    auto *made = new QPushButton(caption, parent);
    made->setObjectName(QString::fromLatin1(name));
    // QDialog would otherwise let Enter in the search field press one of these buttons, and so
    // open a visit or start an export.
    made->setAutoDefault(false);
    return made;
}

// An entry CASE-A with 3 visits, the last on 2026-03-14, and no informant reads "CASE-A – 3
// visits, last 2026-03-14"; an informant follows in brackets. The text is for display only: the
// plain identifier travels as the item's data.
QString listing(const CaseEntry &entry) {
    QString text = QStringLiteral("%1 \u2013 %2, last %3")
                       .arg(QString::fromStdString(entry.caseId))
                       .arg(entry.visits == 1 ? QStringLiteral("1 visit")
                                              : QStringLiteral("%1 visits").arg(entry.visits))
                       .arg(QString::fromStdString(entry.lastDate));
    if (!entry.informant.empty())
        text += QStringLiteral(" (%1)").arg(QString::fromStdString(entry.informant));
    return text;
}

// Asks the user to type the identifier of the case to be deleted, and why (an examiner may be
// named too); the deletion's reason and author when they did, nothing when they did not.
std::optional<CaseDeletion> confirmDeletion(QWidget *parent, const std::string &caseId) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgDeleteCase"));
    dialog.setWindowTitle(QStringLiteral("Delete case"));
    auto *layout = new QVBoxLayout(&dialog);
    const QString id = QString::fromStdString(caseId);
    auto *text = new QLabel(QStringLiteral("Case %1 and every visit and revision of it will be "
                                           "erased from the register for good; the register "
                                           "keeps a record of when, by whom and why, with "
                                           "nothing of the case.\nType the case "
                                           "identifier to delete it:")
                                .arg(id),
                            &dialog);
    // Plain text, so that an identifier with < or & in it shows as it is and is not taken for
    // markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    auto *typed = new QLineEdit(&dialog);
    typed->setObjectName(QStringLiteral("txtConfirmCaseId"));
    text->setBuddy(typed);
    auto *form = new QFormLayout;
    auto *reason = new QLineEdit(&dialog);
    reason->setObjectName(QStringLiteral("txtDeletionReason"));
    auto *examiner = new QLineEdit(&dialog);
    examiner->setObjectName(QStringLiteral("txtDeletionExaminer"));
    form->addRow(QStringLiteral("&Reason (required):"), reason);
    form->addRow(QStringLiteral("&Examiner:"), examiner);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("Delete"));
    ok->setEnabled(false);
    // The identifier in any letter case or form names the case, as it does everywhere else.
    const auto ready = [&caseId, typed, reason] {
        return CaseKey(typed->text().trimmed().toStdString()) == CaseKey(caseId) &&
               !reason->text().trimmed().isEmpty();
    };
    // Only these two fields decide; the examiner may stay empty. A change in either tests both, so
    // a reason cleared or left with blanks alone switches Delete off again.
    for (QLineEdit *field : {typed, reason})
        QObject::connect(field, &QLineEdit::textChanged, ok,
                         [ok, ready] { ok->setEnabled(ready()); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(text);
    layout->addWidget(typed);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Tests the fields again, so that a deletion is returned only for a matching identifier with a
    // reason, whatever the state of the button.
    if (dialog.exec() != QDialog::Accepted || !ready())
        return std::nullopt;
    return CaseDeletion{reason->text().trimmed().toStdString(),
                        examiner->text().trimmed().toStdString()};
}

// A case's visits, a row each, read only and chosen whole.
QTableWidget *visitsTable(QWidget *parent) {
    auto *table = new QTableWidget(0, 6, parent);
    table->setObjectName(QStringLiteral("tblVisits"));
    table->setAccessibleName(QStringLiteral("Visits"));
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Date"), QStringLiteral("Age"), QStringLiteral("Retrospective"),
         QStringLiteral("Prospective"), QStringLiteral("Total"), QStringLiteral("Revisions")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control and does not step from cell to cell.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}
} // namespace

CasesWindow::CasesWindow(CaseRegister &caseRegister, Dialogs &dialogs, SaveFileDialog &saveDialog,
                         QWidget *parent)
    : QDialog(parent, Qt::Window), register_(caseRegister), dialogs_(dialogs),
      saveDialog_(saveDialog) {
    createControls();
    // Read before the first search, so that a change landing between the two is noticed at the
    // next check. The controls and their connections must exist by now: the search fills the list
    // and relies on its signal to show the first case.
    seenChanges_ = register_.changesElsewhere();
    txtFindCaseChange();
}

void CasesWindow::createControls() {
    setObjectName(QStringLiteral("frmCases"));
    setWindowTitle(QStringLiteral("Cases"));
    // The content scrolls where the screen is too small for it (a large scale).
    auto *content = new QWidget;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(ScrollingContent(content));
    // The controls below start as children of the dialog; when their layouts join this grid, Qt
    // moves them under `content`, so that they scroll with it.
    auto *grid = new QGridLayout(content);
    auto *findLabel = new QLabel(QStringLiteral("&Find (case identifier or informant):"), this);
    txtFindCase = new QLineEdit(this);
    txtFindCase->setObjectName(QStringLiteral("txtFindCase"));
    txtFindCase->setClearButtonEnabled(true);
    findLabel->setBuddy(txtFindCase);
    lstCases = new QListWidget(this);
    lstCases->setObjectName(QStringLiteral("lstCases"));
    lstCases->setAccessibleName(QStringLiteral("Cases found"));
    lstCases->setMinimumWidth(260);
    // A long identifier with its informant wraps rather than being cut off.
    lstCases->setWordWrap(true);
    tblVisits = visitsTable(this);
    chart_ = new CaseChart(this);
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("statusLine"));

    auto *buttons = new QHBoxLayout;
    QPushButton *open = button(this, "cmdOpenVisit", QStringLiteral("&Open visit..."));
    QPushButton *csv = button(this, "cmdExportCsv", QStringLiteral("Export &CSV..."));
    QPushButton *json = button(this, "cmdExportJson", QStringLiteral("Export &JSON..."));
    QPushButton *pdf = button(this, "cmdExportDocument", QStringLiteral("Export &PDF..."));
    QPushButton *erase = button(this, "cmdDeleteCase", QStringLiteral("&Delete case..."));
    QPushButton *close = button(this, "cmdClose", QStringLiteral("Close"));
    for (QPushButton *b : {open, csv, json, pdf, erase})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    // Close is left out, so it works with no case shown; showCase() switches the others.
    caseButtons_ = {open, csv, json, pdf, erase};

    auto *cases = new QVBoxLayout;
    cases->addWidget(findLabel);
    cases->addWidget(txtFindCase);
    cases->addWidget(lstCases, 1);
    auto *visits = new QVBoxLayout;
    visits->addWidget(tblVisits, 2);
    visits->addWidget(chart_, 3);
    visits->addWidget(statusLine_);
    grid->addLayout(cases, 0, 0);
    grid->addLayout(visits, 0, 1);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    resize(980, 620);

    connect(txtFindCase, &QLineEdit::textChanged, this, &CasesWindow::txtFindCaseChange);
    connect(lstCases, &QListWidget::currentRowChanged, this, &CasesWindow::lstCasesChange);
    // The row and column of the signal are dropped: cmdOpenVisitClick asks for the current row
    // itself, so the table and the button share one path.
    connect(tblVisits, &QTableWidget::cellActivated, this, &CasesWindow::cmdOpenVisitClick);
    connect(open, &QPushButton::clicked, this, &CasesWindow::cmdOpenVisitClick);
    connect(csv, &QPushButton::clicked, this, &CasesWindow::cmdExportCsvClick);
    connect(json, &QPushButton::clicked, this, &CasesWindow::cmdExportJsonClick);
    connect(pdf, &QPushButton::clicked, this, &CasesWindow::cmdExportDocumentClick);
    connect(erase, &QPushButton::clicked, this, &CasesWindow::cmdDeleteCaseClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Down from the search goes into the list it filters.
    QWidget::setTabOrder(txtFindCase, lstCases);
    QWidget::setTabOrder(lstCases, tblVisits);
}

void CasesWindow::showEvent(QShowEvent *event) {
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // the window is then left where the user had it.
    if (!event->spontaneous())
        KeepOnScreen(this);
    QDialog::showEvent(event);
}

void CasesWindow::changeEvent(QEvent *event) {
    // The event also comes when the window loses activation; the second test keeps the check for
    // its return.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        followChangesElsewhere();
    QDialog::changeEvent(event);
}

// Returns true only when the counter has not moved. After a change it searches again with the text
// typed, goes back to the case shown before if the list still has it, and returns false even then;
// callers drop their action, because the visits may no longer be those the user chose.
bool CasesWindow::followChangesElsewhere() {
    const std::int64_t changes = register_.changesElsewhere();
    if (changes == seenChanges_)
        return true;
    // Stored before the refresh: should that open a message box, the window becomes active again
    // when the box closes, and this keeps it from starting a second refresh.
    seenChanges_ = changes;
    // A copy, as the search below shows another case and overwrites caseId_.
    const std::string shown = caseId_;
    txtFindCaseChange();
    for (int row = 0; row < lstCases->count(); ++row)
        if (lstCases->item(row)->data(Qt::UserRole).toString().toStdString() == shown)
            lstCases->setCurrentRow(row);
    const bool stillThere = !shown.empty() && caseId_ == shown;
    // Nothing is done on what the user chose before the change: they choose again.
    statusLine_->setText(
        shown.empty() || stillThere
            ? QStringLiteral("The register was changed by another program; this is how it "
                             "stands now.")
            : QStringLiteral("The case %1 is no longer in the register: it was deleted "
                             "elsewhere.")
                  .arg(QString::fromStdString(shown)));
    return false;
}

// Refilling the list drives the rest: clear() drops the current row, setCurrentRow(0) sets it, and
// both changes reach lstCasesChange(). When nothing is found showCase({}) is called directly,
// since a list that was empty already sends no signal, as on first opening over an empty register.
void CasesWindow::txtFindCaseChange() {
    // Asks for one more than it lists, which tells a full list from a cut one: 200 found gives no
    // hint, 201 lists 200 and shows it.
    const Result<std::vector<CaseEntry>> found =
        register_.find(txtFindCase->text().trimmed().toStdString(), CasesListed + 1);
    lstCases->clear();
    if (!Succeeded(dialogs_, found.outcome()))
        return;
    const std::vector<CaseEntry> &entries = found.value();
    for (std::size_t i = 0; i < entries.size() && i < std::size_t(CasesListed); ++i) {
        auto *item = new QListWidgetItem(listing(entries[i]), lstCases);
        item->setData(Qt::UserRole, QString::fromStdString(entries[i].caseId));
    }
    if (lstCases->count() > 0)
        lstCases->setCurrentRow(0);
    else
        showCase({});
    statusLine_->setText(
        entries.size() > std::size_t(CasesListed)
            ? QStringLiteral("The first %1 cases; type more to narrow the list.").arg(CasesListed)
            : QString());
}

void CasesWindow::lstCasesChange() {
    const QListWidgetItem *item = lstCases->currentItem();
    const std::string chosen = item ? item->data(Qt::UserRole).toString().toStdString() : "";
    // What the line said was of the case shown before ("exported to ..."): it goes with it.
    if (chosen != caseId_)
        statusLine_->clear();
    showCase(chosen);
}

// Changes the case and all that depends on it together. Row i of the table is visits_[i], which
// cmdOpenVisitClick counts on. If the visits cannot be read, the identifier stays but visits_ is
// empty, so the table has no rows and the case buttons are off.
void CasesWindow::showCase(const std::string &caseId) {
    caseId_ = caseId;
    visits_.clear();
    if (!caseId.empty()) {
        const Result<std::vector<CaseVisit>> visits = register_.visitsOf(caseId);
        if (Succeeded(dialogs_, visits.outcome()))
            visits_ = visits.value();
    }
    tblVisits->setRowCount(int(visits_.size()));
    for (int row = 0; row < int(visits_.size()); ++row) {
        const CaseVisit &visit = visits_[std::size_t(row)];
        const QString cells[] = {QString::fromStdString(VisitDate(visit)),
                                 QString::fromStdString(VisitAge(visit)),
                                 QString::fromStdString(TWithLimits(visit.scores.Retrospective)),
                                 QString::fromStdString(TWithLimits(visit.scores.Prospective)),
                                 QString::fromStdString(TWithLimits(visit.scores.Total)),
                                 QString::number(visit.revisions.size())};
        for (int column = 0; column < 6; ++column)
            tblVisits->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // Starts on the last row, so that the Open button has a visit to act on at once.
    if (!visits_.empty())
        tblVisits->selectRow(int(visits_.size()) - 1);
    chart_->setVisits(visits_);
    for (QPushButton *b : caseButtons_)
        b->setEnabled(!visits_.empty());
}

void CasesWindow::cmdOpenVisitClick() {
    // Has to come before the row is read: a refresh refills the table, and the current row could
    // then be a visit the user did not pick.
    if (!followChangesElsewhere())
        return;
    const int row = tblVisits->currentRow();
    if (row < 0 || row >= int(visits_.size()))
        return;
    VisitDialog dialog(visits_[std::size_t(row)], register_, dialogs_, this);
    if (dialog.exec() == QDialog::Accepted)
        showCase(caseId_); // a revision was added
}

// Shared by the three exports. `make` runs once the path is known, because the PDF is made for its
// path, and the file is written only if it succeeded. An empty path ends the export with no
// message from here. For case CASE-A and suffix csv the name proposed is CASE-A.csv.
void CasesWindow::exportBytes(const QString &what, const QString &suffix,
                              const std::function<Result<QByteArray>(const QString &)> &make) {
    if (!followChangesElsewhere() || visits_.empty())
        return;
    const QString proposed = QString::fromStdString(caseId_) + QLatin1Char('.') + suffix;
    const QString path = AskExportPath(this, saveDialog_, dialogs_, proposed, suffix);
    if (path.isEmpty())
        return;
    const Result<QByteArray> bytes = make(path);
    if (!Succeeded(dialogs_, bytes.outcome()))
        return;
    const Outcome written = WriteFileKeepingWindowsAlive(path, bytes.value());
    // Cleared first, so that after a failed write the line does not still report an earlier
    // export.
    statusLine_->clear();
    if (Succeeded(dialogs_, written))
        statusLine_->setText(QStringLiteral("%1 exported to %2").arg(what, ShownPath(path)));
}

void CasesWindow::cmdExportCsvClick() {
    // The function runs before exportBytes() returns, so it may capture `this`, and it reads
    // visits_ as they stand at that moment. The text does not depend on the path, which goes
    // unused.
    exportBytes(QStringLiteral("Case history"), QStringLiteral("csv"), [this](const QString &) {
        return Result<QByteArray>(QByteArray::fromStdString(CaseHistoryCsv(visits_)));
    });
}

void CasesWindow::cmdExportJsonClick() {
    exportBytes(QStringLiteral("Case history"), QStringLiteral("json"), [this](const QString &) {
        return Result<QByteArray>(QByteArray::fromStdString(CaseHistoryJson(caseId_, visits_)));
    });
}

void CasesWindow::cmdExportDocumentClick() {
    exportBytes(QStringLiteral("Case document"), QStringLiteral("pdf"),
                [this](const QString &path) {
                    return ReportDocumentPdfFor(path, CaseDocumentSections(visits_));
                });
}

void CasesWindow::cmdDeleteCaseClick() {
    if (!followChangesElsewhere() || caseId_.empty())
        return;
    const std::optional<CaseDeletion> why = confirmDeletion(this, caseId_);
    if (!why)
        return;
    // Kept for the message: the refresh below puts another case, or none, in caseId_.
    const std::string deleted = caseId_;
    const Outcome erased = register_.deleteCase(deleted, *why);
    // Runs whether the deletion succeeded or not, so that the list shows what the register holds,
    // and before the message, which it would wipe.
    txtFindCaseChange();
    if (Succeeded(dialogs_, erased))
        statusLine_->setText(
            QStringLiteral("Case %1 deleted.").arg(QString::fromStdString(deleted)));
}

} // namespace zalk
