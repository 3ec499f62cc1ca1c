/*
 * Remembers which reports of the window are kept as which visit, and writes the difference to the
 * case register. Turning keeping on opens the register first and then stores the switch in a
 * settings file. After that, keep() compares a report's present case details with those last kept
 * and chooses between doing nothing, revising, moving and making a new visit. The visit number and
 * details are recorded only after the register has accepted the change, so a failed attempt is
 * tried again at the next call.
 */
#include "report_keeper.h"

#include "case_key.h"
#include "native_path.h"
#include "program_version.h"
#include "report_document.h"

#include <QFileInfo>
#include <QSettings>

namespace zalk {

namespace {
// The switch lives beside the register, so that a register named for a test or a study has its
// own.
QString settingsFile(const QString &registerPath) {
    // A register at /data/study/cases.db has its switch in /data/study/register-settings.ini; a
    // relative path is made absolute first.
    return QFileInfo(registerPath).absolutePath() + QStringLiteral("/register-settings.ini");
}
const QString KeepKey = QStringLiteral("register/keepReports");
} // namespace

ReportKeeper::ReportKeeper(QString registerPath) : registerPath_(std::move(registerPath)) {}

bool ReportKeeper::turnedOn() const {
    if (registerPath_.isEmpty())
        return false;
    // A missing file or key gives an empty value, which reads as false: keeping is off until
    // turnOn(true) has succeeded.
    return QSettings(settingsFile(registerPath_), QSettings::IniFormat).value(KeepKey).toBool();
}

Outcome ReportKeeper::turnOn(bool on) {
    if (registerPath_.isEmpty())
        return Outcome::Failed("This window has no case register.");
    // This comes before the setting is written, so keeping is never recorded as on for a register
    // that would not open. Turning it off does not open the register.
    if (on) {
        // The register (and its private folder) is made now, so that a problem shows at once.
        if (const auto opened = openRegister(); !opened.ok())
            return opened.outcome();
    }
    QSettings settings(settingsFile(registerPath_), QSettings::IniFormat);
    settings.setValue(KeepKey, on);
    // QSettings otherwise writes at a later moment of its own; the status tells of a failed write
    // only after this.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return Outcome::Failed(QStringLiteral("Cannot write the setting to %1.")
                                   .arg(ShownPath(settings.fileName()))
                                   .toStdString());
    return Outcome::Done();
}

void ReportKeeper::addReport(const std::string &retrospective, const std::string &prospective,
                             const std::vector<std::string> &notes) {
    // The position in reports_ is the index that keep() takes. Visit number 0 marks the report as
    // not yet kept.
    reports_.push_back({retrospective, prospective, notes, 0, {}});
}

Result<CaseRegister *> ReportKeeper::openRegister(CaseRegister::Missing missing) {
    if (!register_) {
        // A register the user has made read-only is still there to look at (not to keep in);
        // any register is checked for damage when the program first opens it.
        const CaseRegister::Access access = missing == CaseRegister::Missing::Make
                                                ? CaseRegister::Access::Write
                                                : CaseRegister::Access::WriteWhereAllowed;
        Result<std::unique_ptr<CaseRegister>> opened =
            CaseRegister::Open(registerPath_, missing, access);
        if (!opened.ok())
            return opened.outcome();
        if (const Outcome sound = opened.value()->check(); !sound.ok())
            return sound;
        // Stored only once it has opened and passed its check. After a failure register_ stays
        // empty, and the next call starts afresh.
        register_ = std::move(opened.value());
    }
    // The keeper goes on owning the register; callers borrow the pointer and must not delete it or
    // use it after the keeper is gone.
    return register_.get();
}

Result<std::string> ReportKeeper::keep(std::size_t index, const ReportSection &section,
                                       const MoveQuestion &moveToCaseNow) {
    // An empty text means there was nothing to do, which is a success and not a failure.
    if (index >= reports_.size() || section.details.caseId.empty() || !turnedOn())
        return std::string();
    KeptReport &report = reports_[index];
    // Without this test each call would add a revision with nothing new in it.
    if (report.visitId != 0 && report.keptDetails == section.details)
        return std::string();
    // Opened only when there is something to write, so a report without a case identifier does not
    // make a register.
    const Result<CaseRegister *> opened = openRegister();
    if (!opened.ok())
        return opened.outcome();
    const std::string &caseId = section.details.caseId;
    const std::string earlierCase = report.visitId != 0 ? report.keptDetails.caseId : "";
    // The same case in another letter case or form is the same case: a revision.
    const bool sameCase = report.visitId != 0 && CaseKey(earlierCase) == CaseKey(caseId);
    // The user is asked only when a kept report now names a different case; for the same case the
    // question is skipped.
    if (sameCase || (report.visitId != 0 && moveToCaseNow(earlierCase, caseId))) {
        const VisitChange change{section.details, report.notes, section.lines,
                                 sameCase ? "case details changed" : "case identifier corrected"};
        // On failure keptDetails keeps its old value, so the details still differ and the next
        // call makes the change again.
        if (const Outcome changed = sameCase ? opened.value()->revise(report.visitId, change)
                                             : opened.value()->moveVisit(report.visitId, change);
            !changed.ok())
            return changed;
        report.keptDetails = section.details;
        return sameCase ? "The visit of " + caseId + " in the case register has a new revision."
                        : "The visit kept under " + earlierCase + " is now a visit of " + caseId +
                              " in the case register.";
    }
    // A first keep, or the report given to another case as well: a visit of that case.
    VisitToKeep visit{
        section.details, report.notes,  report.retrospective,        report.prospective,
        section.scores,  section.lines, std::string(ProgramVersion), section.scoredAt};
    const Result<std::int64_t> kept = opened.value()->keep(visit);
    if (!kept.ok())
        return kept.outcome();
    // When a report is kept under a second case, the new visit replaces the earlier one here. Kept
    // under A as visit 5 and then also under B as visit 9, the report is followed as visit 9, and
    // later changes of its details leave visit 5 alone.
    report.visitId = kept.value();
    report.keptDetails = section.details;
    return "Kept in the case register as a visit of " + caseId +
           (earlierCase.empty() ? "." : "; the visit kept under " + earlierCase + " stays there.");
}

std::string KeepingExplanation(const QString &registerPath) {
    return QStringLiteral(
               "From now on, every Compute whose report has a case identifier (see Case "
               "details...) is kept in the case register as a visit of that case: the case "
               "details (identifier, informant and relationship, date of birth, assessment date, "
               "examiner), the notes, both entries, every figure, the report's text, the "
               "program's version and the time of scoring. A report already shown is kept only "
               "if you give it case details after this.\r\r"
               "The register is the file %1 on this computer, readable by you alone. It holds "
               "data that identify people: keep it as you keep other clinical records, and back "
               "it up with \"Back up register...\".\r\rKeep reports in the case register?")
        .arg(ShownPath(registerPath))
        .toStdString();
}

} // namespace zalk
