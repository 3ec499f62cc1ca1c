#include "single_case.h"

#include "case_scoring.h"
#include "exit_status.h"
#include "native_path.h"
#include "output_file.h"
#include "report_document.h"

#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

// False, with errno set, when the report did not reach standard output whole.
bool printLines(const std::vector<std::string> &lines) {
    QByteArray out;
    for (const std::string &line : lines)
        out += QString::fromStdString(line).toLocal8Bit() + '\n';
    const std::size_t size = static_cast<std::size_t>(out.size());
    return std::fwrite(out.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0;
}

// The document for one case; false with the reason on standard error when it cannot be written.
bool writePdf(const QString &path, const zalk::ReportSection &section,
              const zalk::CaseDetails &details) {
    const zalk::Result<QByteArray> pdf = zalk::ReportDocumentPdf({section}, details);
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
        std::fprintf(stderr, "zalk-score: cannot write %s: %s\n",
                     zalk::ShownPath(path).toLocal8Bit().constData(),
                     QString::fromStdString(written.reason()).toLocal8Bit().constData());
        return false;
    }
    if (const QString missing = zalk::CharactersWithoutGlyph({section}, details);
        !missing.isEmpty())
        std::fprintf(
            stderr,
            "zalk-score: no font on this computer can show these characters, so %s shows an "
            "empty box for each: %s\n",
            zalk::ShownPath(path).toLocal8Bit().constData(), missing.toLocal8Bit().constData());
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
    if (!pdfPath.isEmpty())
        return writePdf(
                   pdfPath,
                   {zalk::ScoringTimeNow(), lines, scores, false, decimalSeparator.toStdString()},
                   details)
                   ? Scored
                   : FileProblem;
    if (!printLines(lines)) {
        std::fprintf(stderr, "zalk-score: cannot write the report to standard output: %s\n",
                     std::strerror(errno));
        return FileProblem;
    }
    return Scored;
}
