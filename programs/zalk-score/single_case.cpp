#include "single_case.h"

#include "case_scoring.h"
#include "exit_status.h"
#include "native_path.h"
#include "output_file.h"
#include "program_messages.h"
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

// Why the report did not reach standard output whole, if it did not.
QString printLines(const std::vector<std::string> &lines) {
    if (zalk::WasStandardStreamClosed(STDOUT_FILENO))
        return QString::fromLatin1(zalk::ClosedStreamReason(STDOUT_FILENO));
    QByteArray out;
    for (const std::string &line : lines)
        out += QString::fromStdString(line).toLocal8Bit() + '\n';
    const std::size_t size = static_cast<std::size_t>(out.size());
    if (std::fwrite(out.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0)
        return {};
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The document for one case; false with the reason on standard error when it cannot be written.
bool writePdf(const QString &path, const zalk::ReportSection &section) {
    const zalk::Result<QByteArray> pdf = zalk::ReportDocumentPdf({section});
    zalk::OutputFile file(path);
    zalk::Outcome written = pdf.outcome();
    if (written.ok())
        written = file.open();
    if (written.ok())
        written = file.write(std::string_view(pdf.value().constData(),
                                              static_cast<std::size_t>(pdf.value().size())));
    if (written.ok())
        written = file.commit();
    if (!written.ok()) {
        TellUser(CannotWrite(zalk::ShownPath(path), QString::fromStdString(written.reason())));
        return false;
    }
    if (const QString missing = zalk::CharactersWithoutGlyph({section}); !missing.isEmpty())
        TellUser(QStringLiteral("no font on this computer has these characters, so %1 "
                                "shows a box for each: %2")
                     .arg(zalk::ShownPath(path), missing));
    return true;
}
} // namespace

int ScoreSingleCase(const QString &retrospective, const QString &prospective,
                    const QStringList &notes, const QString &decimalSeparator,
                    const QString &pdfPath, const zalk::CaseDetails &details) {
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
    if (!pdfPath.isEmpty()) {
        zalk::ReportSection section;
        section.scoredAt = zalk::ScoringTimeNow();
        section.lines = lines;
        section.scores = scores;
        section.decimalSeparator = decimalSeparator.toStdString();
        section.details = details;
        return writePdf(pdfPath, section) ? Scored : FileProblem;
    }
    if (const QString problem = printLines(lines); !problem.isEmpty()) {
        TellUser(CannotWrite(QStringLiteral("the report to standard output"), problem));
        return FileProblem;
    }
    return Scored;
}
