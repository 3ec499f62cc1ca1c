#include "results_report.h"

#include "entry_checks.h"
#include "number_format.h"

#include <algorithm>

namespace zalk {

namespace {
using Lines = std::vector<std::string>;

std::string trimControlAndBlanks(const std::string &text) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

void appendNotes(Lines &lines, const ReportWorksheet &worksheet) {
    if (worksheet.notes.empty())
        return;
    lines.push_back(" " + worksheet.notesCaption + " " + worksheet.notes.front());
    for (std::size_t i = 1; i < worksheet.notes.size(); ++i)
        lines.push_back(std::string(15, ' ') + worksheet.notes[i]);
    lines.push_back(" ");
}

std::string gridCell(const ReportWorksheet &worksheet, int row, int column) {
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    if (r >= worksheet.gridCells.size() || c > worksheet.gridCells[r].size())
        return {};
    return worksheet.gridCells[r][c - 1];
}

void appendItemGrid(Lines &lines, const ReportWorksheet &worksheet, const std::string &separator) {
    const int columns = worksheet.gridColumnCount;
    lines.push_back(std::string(static_cast<std::size_t>(std::max(0, columns * 9 / 2)), ' ') +
                    worksheet.gridTitle);
    std::string header = " Item ";
    std::string rule = "         _";
    for (int c = 1; c <= columns; ++c) {
        header += "   " + std::to_string(c) + "    ";
        rule += "_______";
    }
    lines.push_back(header);
    lines.push_back(rule);
    for (int r = 0; r < worksheet.gridRowCount; ++r) {
        std::string line = "  " + std::to_string(r) + ":";
        for (int c = 1; c <= columns; ++c) {
            const std::string cell = gridCell(worksheet, r, c);
            line += "  " + FormatFixed(TextToReal(cell), 6, 3, separator);
        }
        lines.push_back(line);
    }
    lines.emplace_back();
}

void appendMatrix(Lines &lines, const ReportWorksheet &worksheet, const std::string &separator) {
    lines.emplace_back(" Correlation matrix:");
    const int order = std::min(worksheet.matrixOrder, MaxMatrixOrder);
    for (int i = 1; i <= order; ++i) {
        std::string line = " " + std::to_string(i) + ": ";
        for (int k = 1; k <= i; ++k)
            line += FormatFixed(worksheet.matrix[i][k], 6, 3, separator) + " ";
        lines.push_back(line);
    }
}

std::string scaleLine(const std::string &lead, const ScaleResult &result, const std::string &separator) {
    return lead + FormatFixed(result.T, 2, 0, separator) + " (" +
           FormatFixed(result.Lower, 2, 0, separator) + " to " +
           FormatFixed(result.Upper, 2, 0, separator) + ")";
}

void appendOutputs(Lines &lines, const ScaleScores &scores, const std::string &separator) {
    lines.emplace_back(" OUTPUTS:");
    lines.emplace_back(" NOTE: T scores are reflected so that, unlike raw scores, HIGH scores "
                       "indicate GOOD proxy-rated memory");
    lines.emplace_back();
    lines.push_back(scaleLine(" T score for Retrospective Scale (+ 95% limits)=  ",
                              scores.Retrospective, separator));
    lines.push_back(scaleLine(" T score for Prospective Scale (+ 95% limits)  =  ",
                              scores.Prospective, separator));
    lines.push_back(scaleLine(" T score for Total Scale (+ 95% limits)        =  ", scores.Total,
                              separator));
    lines.emplace_back();
    lines.emplace_back(" RELIABILITY of difference between Retrospective and Prospective Scales:");
    lines.push_back(" probability (two-tailed) = " +
                    FormatFixed(scores.DifferenceTwoTailed, 1, 5, separator));
    lines.push_back(" probability (one-tailed) = " +
                    FormatFixed(scores.DifferenceOneTailed, 1, 5, separator));
    lines.emplace_back();
    lines.emplace_back(" ABNORMALITY of difference between Retrospective and Prospective Scales:");
    lines.emplace_back(" Percentage of population expected to exceed the ABSOLUTE difference "
                       "observed for the");
    lines.push_back(" individual = " + FormatFixed(scores.AbnormalAbsolute * 100, 2, 4, separator) +
                    "%");
    lines.emplace_back(" Percentage of population expected to exceed the DIRECTIONAL difference "
                       "observed for the");
    lines.push_back(" individual = " +
                    FormatFixed(scores.AbnormalDirectional * 100, 2, 4, separator) + "%");
}
} // namespace

std::string FormatInputLine(const std::string &label, const std::string &valueText) {
    const std::string name = trimControlAndBlanks(label);
    if (name.empty())
        return " Unnamed input = " + valueText;
    const auto colon = name.rfind(':');
    if (colon == std::string::npos)
        return " " + name + " = " + valueText;
    return " " + name.substr(0, colon) + "= " + valueText;
}

std::vector<std::string> BuildResultsReport(const ReportWorksheet &worksheet,
                                            const ScaleScores &scores, bool resultsHaveLines,
                                            const std::string &decimalSeparator) {
    Lines lines;
    if (resultsHaveLines)
        lines.emplace_back(36, '-');
    lines.emplace_back();
    lines.emplace_back(ProgramTitle);
    lines.emplace_back();
    appendNotes(lines, worksheet);
    lines.emplace_back(" INPUTS:");
    for (const ReportField &field : worksheet.fields)
        if (field.visible)
            lines.push_back(FormatInputLine(field.label, field.text));
    lines.emplace_back();
    if (worksheet.useItemGrid)
        appendItemGrid(lines, worksheet, decimalSeparator);
    if (worksheet.useMatrix)
        appendMatrix(lines, worksheet, decimalSeparator);
    lines.emplace_back();
    appendOutputs(lines, scores, decimalSeparator);
    return lines;
}

ReportWorksheet ProgramReportWorksheet(const std::vector<std::string> &notes,
                                       const std::string &retrospective,
                                       const std::string &prospective) {
    ReportWorksheet worksheet;
    worksheet.notes = notes;
    for (int k = 0; k < InputFieldCount; ++k) {
        worksheet.fields[k].label = std::string(InputLabels[k]);
        worksheet.fields[k].visible = IsInputRowVisible(k + 1, ProgramWorksheetSettings.InputCount);
    }
    worksheet.fields[0].text = retrospective;
    worksheet.fields[1].text = prospective;
    return worksheet;
}

} // namespace zalk
