/*
 * Carries out the case register's commands: each opens the register for itself, does one piece of
 * work and turns the outcome into an exit status. The helpers tell the user the reason where a
 * step fails, so the commands only pass the status on. Showing a history and deleting a case both
 * look the case up first, which keeps an unknown case apart from a register that fails.
 */
#include "register_commands.h"

#include "document_output.h"
#include "exit_status.h"
#include "number_format.h"
#include "program_messages.h"
#include "report_document.h"

#include <climits>

namespace {
using zalk::CaseRegister;

// The register, or nothing after saying why.
std::unique_ptr<CaseRegister> openRegister(const QString &path, CaseRegister::Missing missing,
                                           CaseRegister::Access access) {
    zalk::Result<std::unique_ptr<CaseRegister>> opened = CaseRegister::Open(path, missing, access);
    if (!opened.ok()) {
        TellUser(QString::fromStdString(opened.reason()));
        return nullptr;
    }
    // value() gives a reference to the held pointer, and a unique_ptr cannot be copied, so
    // ownership has to be moved out.
    return std::move(opened.value());
}

// A case's visits, with Scored; or, said why, FileProblem when the register cannot be read and
// EntryRejected when it has no such case.
struct CaseVisits {
    // Any status but Scored comes with an empty list, so callers test it before they use the
    // visits.
    int status = Scored;
    std::vector<zalk::CaseVisit> visits;
};
CaseVisits visitsOfKnownCase(const CaseRegister &caseRegister, const QString &caseId) {
    const auto visits = caseRegister.visitsOf(caseId.toStdString());
    if (!visits.ok()) {
        TellUser(QString::fromStdString(visits.reason()));
        return {FileProblem, {}};
    }
    // An identifier without visits counts as an unknown case. Past this check the list has at
    // least one visit, which ShowHistory needs for its front().
    if (visits.value().empty()) {
        TellUser(QStringLiteral("there is no case %1 in the case register").arg(caseId));
        return {EntryRejected, {}};
    }
    return {Scored, visits.value()};
}

QString line(const zalk::CaseEntry &entry) {
    // One arg() call fills all four places in a single pass, so an identifier that itself contains
    // "%2" is printed as it is. The informant's text brings its own leading space, so a line
    // without one ends right after the date.
    return QStringLiteral("%1: %2, the last on %3%4\n")
        .arg(QString::fromStdString(entry.caseId),
             QString::fromStdString(
                 zalk::Counted(static_cast<std::uint64_t>(entry.visits), "visit", "visits")),
             QString::fromStdString(entry.lastDate),
             entry.informant.empty()
                 ? QString()
                 : QStringLiteral(" (informant %1)").arg(QString::fromStdString(entry.informant)));
}
} // namespace

int KeepVisit(const QString &registerPath, const zalk::VisitToKeep &visit) {
    // The one command that may make a missing register; the others fail on it, so a mistyped path
    // does not leave a new register behind.
    const auto opened =
        openRegister(registerPath, CaseRegister::Missing::Make, CaseRegister::Access::Write);
    if (!opened)
        return FileProblem;
    const zalk::Result<std::int64_t> kept = opened->keep(visit);
    if (!kept.ok()) {
        TellUser(QString::fromStdString(kept.reason()));
        return FileProblem;
    }
    return Scored;
}

int ListCases(const QString &registerPath, const QString &prefix) {
    const auto opened =
        openRegister(registerPath, CaseRegister::Missing::Fail, CaseRegister::Access::Read);
    if (!opened)
        return FileProblem;
    const auto found = opened->find(prefix.toStdString(), INT_MAX);
    if (!found.ok()) {
        TellUser(QString::fromStdString(found.reason()));
        return FileProblem;
    }
    // Collected whole before printing, so output starts only after the search has succeeded. When
    // nothing matches, nothing is printed and the status is still Scored.
    QByteArray out;
    for (const zalk::CaseEntry &entry : found.value())
        out += line(entry).toLocal8Bit();
    return PrintToStandardOutput(out, QStringLiteral("list of cases")) ? Scored : FileProblem;
}

int ShowHistory(const QString &registerPath, const QString &caseId, HistoryForm form,
                const QString &documentPath) {
    const auto opened =
        openRegister(registerPath, CaseRegister::Missing::Fail, CaseRegister::Access::Read);
    if (!opened)
        return FileProblem;
    const CaseVisits visits = visitsOfKnownCase(*opened, caseId);
    if (visits.status != Scored)
        return visits.status;
    // The identifier as the case has it, whatever form and letter case found it.
    const std::string id = visits.visits.front().revisions.front().details.caseId;
    // The document form ends here, so the choice below has three forms left, and text is what
    // remains after CSV and JSON.
    if (form == HistoryForm::Document)
        return WriteDocument(documentPath, zalk::CaseDocumentSections(visits.visits)) ? Scored
                                                                                      : FileProblem;
    const std::string text = form == HistoryForm::Csv    ? zalk::CaseHistoryCsv(visits.visits)
                             : form == HistoryForm::Json ? zalk::CaseHistoryJson(id, visits.visits)
                                                         : zalk::CaseHistoryText(id, visits.visits);
    return PrintToStandardOutput(QString::fromStdString(text).toLocal8Bit(),
                                 QStringLiteral("history"))
               ? Scored
               : FileProblem;
}

int DeleteCase(const QString &registerPath, const QString &caseId, const zalk::CaseDeletion &why) {
    const auto opened =
        openRegister(registerPath, CaseRegister::Missing::Fail, CaseRegister::Access::Write);
    if (!opened)
        return FileProblem;
    // Without this lookup, an unknown case would depend on what deleteCase makes of it, and its
    // failures all become FileProblem. The message has already been given when the status is
    // returned.
    if (const int status = visitsOfKnownCase(*opened, caseId).status; status != Scored)
        return status;
    const zalk::Outcome deleted = opened->deleteCase(caseId.toStdString(), why);
    if (deleted.ok())
        return Scored;
    TellUser(QString::fromStdString(deleted.reason()));
    return FileProblem;
}
