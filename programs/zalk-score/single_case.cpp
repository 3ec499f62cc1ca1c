#include "single_case.h"

#include "case_scoring.h"
#include "document_output.h"
#include "exit_status.h"
#include "native_path.h"
#include "output_file.h"
#include "program_messages.h"
#include "program_version.h"
#include "register_commands.h"
#include "report_document.h"
#include "standard_streams.h"

#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
// Each note, and each line within a note, is a line of the notes: a line break inside a note
// must not start a line at the left edge.
std::vector<std::string> noteLines(const QStringList &notes) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    std::vector<std::string> result;
    for (const QString &note : notes)
        for (const QString &line : note.split(lineBreak))
            result.push_back(line.toStdString());
    return result;
}

// A message as the desktop shows it, its carriage returns as line ends.
void tellUser(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace

int ScoreSingleCase(const QString &retrospective, const QString &prospective,
                    const QStringList &notes, const QString &decimalSeparator,
                    const QString &pdfPath, const zalk::CaseDetails &details,
                    const QString &keepInRegister) {
    const zalk::CaseOutcome<zalk::ScoredCase> outcome =
        zalk::ScoreProgramCase(retrospective.toStdString(), prospective.toStdString(),
                               noteLines(notes), false, decimalSeparator.toStdString());
    if (!outcome.accepted()) {
        tellUser(outcome.rejection->text);
        return EntryRejected;
    }
    for (const std::string &warning : outcome.scored.entries.warnings)
        tellUser(warning);
    const zalk::ScaleScores &scores = outcome.scored.entries.scores;
    const std::vector<std::string> &lines = outcome.scored.reportLines;
    const std::string scoredAt = zalk::ScoringTimeNow();
    if (!pdfPath.isEmpty()) {
        zalk::ReportSection section;
        section.scoredAt = scoredAt;
        section.lines = lines;
        section.scores = scores;
        section.decimalSeparator = decimalSeparator.toStdString();
        section.details = details;
        if (!WriteDocument(pdfPath, {section}))
            return FileProblem;
    } else {
        QByteArray out;
        for (const std::string &line : lines)
            out += QString::fromStdString(line).toLocal8Bit() + '\n';
        if (!PrintToStandardOutput(out, QStringLiteral("report")))
            return FileProblem;
    }
    if (keepInRegister.isEmpty())
        return Scored;
    // Kept once the report has reached its place: a visit in the register is one the user saw.
    zalk::VisitToKeep visit;
    visit.details = details;
    visit.notes = noteLines(notes);
    visit.retrospective = retrospective.toStdString();
    visit.prospective = prospective.toStdString();
    visit.scores = scores;
    visit.reportLines = lines;
    visit.programVersion = std::string(zalk::ProgramVersion);
    visit.scoredAt = scoredAt;
    return KeepVisit(keepInRegister, visit);
}
