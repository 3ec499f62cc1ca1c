/*
 * Lets the user type a case's details and tick the reports that take them, and closes on OK only
 * once the entries pass its checks. The constructor fills the fields and then the list, whose rows
 * carry each report's index as item data under a text made by ReportListing. Nothing is written
 * back to the reports here: details(), chosenReports() and forNextReports() read the widgets as
 * they stand, and accept() judges the entries through those same methods.
 */
#include "case_details_dialog.h"

#include "dialogs.h"
#include "program_config.h"
#include "qt_text.h"
#include "report_document.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>

namespace zalk {

namespace {
// The list's last row: not a report, the reports still to come.
constexpr int NextReportsRow = -1;
constexpr int ReportRole = Qt::UserRole;

std::string typed(const QLineEdit *edit) {
    return TrimmedDetail(edit->text().toStdString());
}
} // namespace

std::string ReportListing(const ReportSection &report) {
    // Cuts the fraction off: std::to_string on the double itself would write 43 as 43.000000.
    const auto whole = [](double t) { return std::to_string(static_cast<int>(t)); };
    std::string listing = "Report " + std::to_string(report.report + 1) + " (T " +
                          whole(report.scores.Retrospective.T) + ", " +
                          whole(report.scores.Prospective.T) + ", " + whole(report.scores.Total.T) +
                          "), scored " + report.scoredAt + ": ";
    const std::vector<std::string> header = CaseHeaderLines(report.details);
    if (header.empty())
        listing += "no case details";
    for (std::size_t i = 0; i < header.size(); ++i)
        listing += (i > 0 ? "   " : "") + header[i];
    // Its first line of its own: every report starts with the program's title.
    const auto first =
        std::find_if(report.lines.begin(), report.lines.end(), [](const std::string &line) {
            const std::string text = TrimmedDetail(line);
            return !text.empty() && text != ProgramTitle;
        });
    if (first == report.lines.end())
        return listing;
    const QString line = ToQString(TrimmedDetail(*first));
    // Counted in QString characters, not in the bytes of the std::string. A line of 40 stays
    // whole; one of 41 keeps its first 39 and gains the ellipsis, which makes 40 again.
    constexpr int Shown = 40;
    return listing + " \u2013 \u201c" +
           (line.size() > Shown ? line.left(Shown - 1) + QChar(0x2026) : line).toStdString() +
           "\u201d";
}

CaseDetailsDialog::CaseDetailsDialog(const std::vector<ReportSection> &reports,
                                     const CaseDetails &next, Dialogs &dialogs, QWidget *parent)
    : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("dlgCaseDetails"));
    setWindowTitle(QStringLiteral("Case details"));
    auto *form = new QFormLayout(this);
    // The fields start from the newest report's details, or those new reports take.
    const CaseDetails shown = reports.empty() ? next : reports.back().details;
    caseId_ = field("txtCaseId", shown.caseId);
    informantName_ = field("txtInformantName", shown.informantName);
    informantRelationship_ = field("txtInformantRelationship", shown.informantRelationship);
    // Made in the order they are read, which Tab follows.
    dateOfBirth_ = field("txtDateOfBirth", shown.dateOfBirth);
    dateOfBirth_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    assessedOn_ = field("txtAssessedOn", shown.assessedOn);
    assessedOn_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    examiner_ = field("txtExaminer", shown.examiner);
    reports_ = new QListWidget(this);
    reports_->setObjectName(QStringLiteral("lstReports"));
    // The rows must be in before the width is taken below, since sizeHintForColumn measures what
    // the list holds.
    listReports(reports);
    // Every report's listing readable whole, without scrolling sideways.
    reports_->setMinimumWidth(reports_->sizeHintForColumn(0) + 2 * reports_->frameWidth() +
                              reports_->verticalScrollBar()->sizeHint().width());

    // The letter after & in a label is the Alt shortcut to its field, so the seven differ: C, I,
    // R, B, A, E and P.
    form->addRow(QStringLiteral("&Case identifier:"), caseId_);
    form->addRow(QStringLiteral("&Informant's name:"), informantName_);
    form->addRow(QStringLiteral("&Relationship to the person rated:"), informantRelationship_);
    form->addRow(QStringLiteral("Date of &birth (YYYY-MM-DD):"), dateOfBirth_);
    form->addRow(QStringLiteral("&Assessed on (YYYY-MM-DD):"), assessedOn_);
    form->addRow(QStringLiteral("&Examiner:"), examiner_);
    form->addRow(QStringLiteral("For the re&ports:"), reports_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // QDialog::accept is virtual, so OK runs the checks of accept() below before anything closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // A screen reader gets the label's text without its & and its last character: "&Examiner:"
    // becomes "Examiner". A label that did not end in a colon would lose a letter.
    for (QWidget *labelled :
         {static_cast<QWidget *>(caseId_), static_cast<QWidget *>(informantName_),
          static_cast<QWidget *>(informantRelationship_), static_cast<QWidget *>(dateOfBirth_),
          static_cast<QWidget *>(assessedOn_), static_cast<QWidget *>(examiner_),
          static_cast<QWidget *>(reports_)})
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(labelled)))
            labelled->setAccessibleName(label->text().remove(QLatin1Char('&')).chopped(1));
}

// The row for coming reports must stay last, as forNextReports() looks for it there. With three
// reports the third starts ticked and the fourth row clear; with none, the single row starts
// ticked, so the details have a target from the start.
void CaseDetailsDialog::listReports(const std::vector<ReportSection> &reports) {
    for (std::size_t i = 0; i < reports.size(); ++i) {
        auto *item = new QListWidgetItem(ToQString(ReportListing(reports[i])), reports_);
        item->setData(ReportRole, reports[i].report);
        item->setCheckState(i + 1 == reports.size() ? Qt::Checked : Qt::Unchecked);
    }
    auto *next = new QListWidgetItem(QStringLiteral("Reports computed from now on"), reports_);
    next->setData(ReportRole, NextReportsRow);
    next->setCheckState(reports.empty() ? Qt::Checked : Qt::Unchecked);
}

QLineEdit *CaseDetailsDialog::field(const char *name, const std::string &text) {
    auto *edit = new QLineEdit(ToQString(text), this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(static_cast<int>(MaxCaseDetailLength));
    return edit;
}

// Filled by position: the assessment date comes before the examiner and the date of birth last,
// unlike the order on screen. As these are all strings, a swap would compile and put a value in
// the wrong detail.
CaseDetails CaseDetailsDialog::details() const {
    return {typed(caseId_),     typed(informantName_), typed(informantRelationship_),
            typed(assessedOn_), typed(examiner_),      typed(dateOfBirth_)};
}

// Gives the reports' own indexes, not their rows: if the list holds reports 0 and 2 and the second
// row is ticked, the result is {2}.
std::vector<std::size_t> CaseDetailsDialog::chosenReports() const {
    std::vector<std::size_t> chosen;
    for (int row = 0; row < reports_->count(); ++row) {
        const QListWidgetItem *item = reports_->item(row);
        const int report = item->data(ReportRole).toInt();
        // The last row's -1 would turn into a huge index in the cast to std::size_t.
        if (report != NextReportsRow && item->checkState() == Qt::Checked)
            chosen.push_back(static_cast<std::size_t>(report));
    }
    return chosen;
}

bool CaseDetailsDialog::forNextReports() const {
    return reports_->item(reports_->count() - 1)->checkState() == Qt::Checked;
}

// A detail that could not stand in a document's header, or a date that is none, keeps the
// dialog open with the reason.
void CaseDetailsDialog::accept() {
    const CaseDetails given = details();
    // Points into `given`, which must outlive this table. The dates have a check of their own
    // below.
    const std::pair<const char *, const std::string *> fields[] = {
        {"The case identifier", &given.caseId},
        {"The informant's name", &given.informantName},
        {"The relationship", &given.informantRelationship},
        {"The examiner", &given.examiner}};
    for (const auto &[name, text] : fields)
        if (!text->empty())
            if (const auto problem = CaseDetailProblem(*text)) {
                dialogs_.warning(std::string(name) + " " + *problem + ".");
                return;
            }
    const std::pair<const char *, QLineEdit *> dates[] = {{"The date of birth", dateOfBirth_},
                                                          {"The assessment date", assessedOn_}};
    // A wrongly written date is caught here, before the comparison with today below, which works
    // on the text and needs YYYY-MM-DD.
    for (const auto &[name, field] : dates) {
        const std::string date = typed(field);
        if (!date.empty() && !IsIsoDate(date)) {
            dialogs_.warning(std::string(name) + " " + date +
                             " is not a date written YYYY-MM-DD, such as 2026-03-14.");
            field->setFocus();
            return;
        }
    }
    // Taken once, so that both checks below reckon with the same day even around midnight.
    const std::string today = LocalDateToday();
    if (const auto problem = CaseDatesProblem(given, today)) {
        // In this form strings compare as dates: "2026-12-01" > "2026-03-14". An assessment after
        // today sends the user to that field, any other problem to the date of birth.
        dialogs_.warning(*problem);
        (given.assessedOn > today ? assessedOn_ : dateOfBirth_)->setFocus();
        return;
    }
    // The question is put only if UnlikelyAge gives an age; without a yes the dialog stays open at
    // the date of birth.
    if (const auto age = UnlikelyAge(given, today);
        age &&
        !dialogs_.confirm("The date of birth " + given.dateOfBirth + " makes the person rated " +
                              std::to_string(*age) + " years old. Is that so?",
                          Dialogs::Default::No)) {
        dateOfBirth_->setFocus();
        return;
    }
    if (chosenReports().empty() && !forNextReports()) {
        dialogs_.warning("Tick the reports the details are for.");
        return;
    }
    // The base class closes the dialog with Accepted; an unqualified accept() would call this
    // method again.
    QDialog::accept();
}

} // namespace zalk
