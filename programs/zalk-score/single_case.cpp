#include "single_case.h"

#include "dialogs.h"
#include "results_report.h"
#include "worksheet_entries.h"

#include <cstdio>

namespace {
std::vector<std::string> toUtf8(const QStringList &list) {
    std::vector<std::string> result;
    for (const QString &item : list)
        result.push_back(item.toStdString());
    return result;
}

void printLines(const std::vector<std::string> &lines) {
    QByteArray out;
    for (const std::string &line : lines)
        out += QString::fromStdString(line).toLocal8Bit() + '\n';
    std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
    std::fflush(stdout);
}
} // namespace

int ScoreSingleCase(const QString &retrospective, const QString &prospective,
                    const QStringList &notes, const QString &decimalSeparator) {
    zalk::StderrDialogs dialogs;
    zalk::SetDialogs(&dialogs);
    const zalk::ReportWorksheet worksheet = zalk::ProgramReportWorksheet(
        toUtf8(notes), retrospective.toStdString(), prospective.toStdString());

    zalk::FieldEntries entries;
    for (std::size_t k = 0; k < entries.size(); ++k)
        entries[k] = {worksheet.fields[k].label, worksheet.fields[k].text};
    const zalk::EntryCheck check =
        zalk::CheckWorksheetEntries(entries, zalk::ProgramWorksheetSettings.InputCount);
    if (!check.accepted())
        return 1;

    const zalk::ScaleScores scores = zalk::ComputeScaleScores(check.values[0], check.values[1]);
    printLines(zalk::BuildResultsReport(worksheet, scores, false, decimalSeparator.toStdString()));
    return 0;
}
