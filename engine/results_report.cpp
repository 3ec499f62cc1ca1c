/*
 * Turns a worksheet snapshot and its computed scores into the lines of one text report. The
 * worksheet is gathered first, from settings, notes and field texts; the report builder then calls
 * one helper per section, and each appends to the same list, so the order of calls is the order on
 * the page. The grid section also collects the rejections of cells that fail to convert, without
 * stopping the report. The score section only formats figures that were computed beforehand.
 */
#include "results_report.h"

#include "entry_checks.h"
#include "number_format.h"
#include "score_figures.h"

#include <algorithm>

namespace zalk {

namespace {
using Lines = std::vector<std::string>;

// Strips bytes of 32 and below from both ends. The unsigned conversion keeps UTF-8 bytes above 127
// from counting as blanks where char is signed. For text that is all blank, the forward search
// stops at the end and the backward one at the beginning, so first < last fails and the result is
// empty.
std::string trimControlAndBlanks(const std::string &text) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

// Without notes the section leaves no trace, not even its closing line. The indent of later notes
// is the byte length of the lead: the caption "User's Notes:" has 13 bytes, and with a blank on
// each side they start after 15 spaces.
void appendNotes(Lines &lines, const ReportWorksheet &worksheet) {
    if (worksheet.notes.empty())
        return;
    const std::string lead = " " + worksheet.notesCaption + " ";
    lines.push_back(lead + worksheet.notes.front());
    // Later notes line up under the first note's text.
    for (std::size_t i = 1; i < worksheet.notes.size(); ++i)
        lines.push_back(std::string(lead.size(), ' ') + worksheet.notes[i]);
    lines.push_back(" ");
}

// Rows count from 0 but columns from 1, so column must be at least 1 for c - 1 to be a valid
// index. A cell outside the stored rows or columns reads as empty text, which converts to 0, so a
// grid larger than its data prints 0.000 there.
std::string gridCell(const ReportWorksheet &worksheet, int row, int column) {
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    if (r >= worksheet.gridCells.size() || c > worksheet.gridCells[r].size())
        return {};
    return worksheet.gridCells[r][c - 1];
}

void appendItemGrid(ResultsReport &report, const ReportWorksheet &worksheet,
                    const std::string &separator) {
    Lines &lines = report.lines;
    const int columns = worksheet.gridColumnCount;
    // Indents the title by about half the grid's width, at nine characters a column: 4 columns
    // give 18 spaces. The max keeps a negative column count from becoming a huge unsigned length.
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
            // A rejected cell is recorded and still printed with the value its scan read, so the
            // row keeps its columns.
            const Verdict cell = TextToReal(gridCell(worksheet, r, c));
            if (!cell.accepted())
                report.cellRejections.push_back(*cell.rejection);
            line += "  " + FormatFixed(cell.value, 6, 3, separator);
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

// Relies on the order of Figure: the enumerator after `t` is printed as the lower limit and the
// one after that as the upper. Reordering them would put wrong numbers in the brackets without any
// error.
std::string scaleLine(const std::string &lead, const ScaleScores &scores, Figure t,
                      const std::string &separator) {
    const auto figure = [&](int offset) {
        return FormatFigure(scores, static_cast<Figure>(static_cast<int>(t) + offset), 2,
                            separator);
    };
    return lead + figure(0) + " (" + figure(1) + " to " + figure(2) + ")";
}

// T scores and percentages are printed with two decimals, the two probabilities with one.
void appendOutputs(Lines &lines, const ScaleScores &scores, const std::string &separator) {
    lines.emplace_back(OutputsHeading);
    lines.emplace_back(" NOTE: T scores are reflected so that, unlike raw scores, HIGH scores "
                       "indicate GOOD proxy-rated memory");
    lines.emplace_back();
    lines.push_back(scaleLine(" T score for Retrospective Scale (+ 95% limits)=  ", scores,
                              Figure::RetrospectiveT, separator));
    lines.push_back(scaleLine(" T score for Prospective Scale (+ 95% limits)  =  ", scores,
                              Figure::ProspectiveT, separator));
    lines.push_back(scaleLine(" T score for Total Scale (+ 95% limits)        =  ", scores,
                              Figure::TotalT, separator));
    lines.emplace_back();
    lines.emplace_back(" RELIABILITY of difference between Retrospective and Prospective Scales:");
    lines.push_back(" probability (two-tailed) = " +
                    FormatFigure(scores, Figure::TwoTailed, 1, separator));
    lines.push_back(" probability (one-tailed) = " +
                    FormatFigure(scores, Figure::OneTailed, 1, separator));
    lines.emplace_back();
    lines.emplace_back(" ABNORMALITY of difference between Retrospective and Prospective Scales:");
    lines.emplace_back(" Percentage of population expected to exceed the ABSOLUTE difference "
                       "observed for the");
    lines.push_back(
        " individual = " + FormatFigure(scores, Figure::AbnormalAbsolute, 2, separator) + "%");
    lines.emplace_back(" Percentage of population expected to exceed the DIRECTIONAL difference "
                       "observed for the");
    lines.push_back(
        " individual = " + FormatFigure(scores, Figure::AbnormalDirectional, 2, separator) + "%");
}
} // namespace

std::string FormatInputLine(const std::string &label, const std::string &valueText) {
    const std::string name = trimControlAndBlanks(label);
    if (name.empty())
        return " Unnamed input = " + valueText;
    // The last colon is the one replaced, so earlier colons in a label survive. "Individual's test
    // score:" with 50 gives " Individual's test score= 50"; blanks before the colon stay, and
    // anything after it is dropped.
    const auto colon = name.rfind(':');
    if (colon == std::string::npos)
        return " " + name + " = " + valueText;
    return " " + name.substr(0, colon) + "= " + valueText;
}

ResultsReport BuildResultsReport(const ReportWorksheet &worksheet, const ScaleScores &scores,
                                 bool resultsHaveLines, const std::string &decimalSeparator) {
    ResultsReport report;
    Lines &lines = report.lines;
    // Placed ahead of the report, not after it, so the results never end in a dangling separator.
    if (resultsHaveLines)
        lines.emplace_back(ReportSeparator);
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
        appendItemGrid(report, worksheet, decimalSeparator);
    if (worksheet.useMatrix)
        appendMatrix(lines, worksheet, decimalSeparator);
    lines.emplace_back();
    appendOutputs(lines, scores, decimalSeparator);
    return report;
}

// Sets no typedNotes, gridCells, matrixOrder or matrix; they keep their defaults. With the
// settings alone, an item grid therefore prints zeros and a matrix only its heading, unless the
// caller fills them in before building the report.
ReportWorksheet WorksheetForReport(const WorksheetSettings &settings,
                                   const std::vector<std::string> &notes,
                                   const std::array<std::string, InputFieldCount> &fieldTexts) {
    ReportWorksheet worksheet;
    worksheet.notes = notes;
    // Input rows count from 1 in the visibility check, hence k + 1 beside the zero-based arrays.
    for (int k = 0; k < InputFieldCount; ++k)
        worksheet.fields[k] = {std::string(InputLabels[k]), fieldTexts[k],
                               IsInputRowVisible(k + 1, settings.InputCount)};
    worksheet.useItemGrid = settings.UseItemGrid;
    worksheet.useMatrix = settings.UseMatrix;
    worksheet.gridColumnCount = settings.GridColumnCount;
    worksheet.gridRowCount = settings.GridRowCount;
    worksheet.gridTitle = std::string(GridColumnsTitle);
    return worksheet;
}

ReportWorksheet ProgramReportWorksheet(const std::vector<std::string> &notes,
                                       const std::string &retrospective,
                                       const std::string &prospective) {
    // The order matches the first two input labels, retrospective then prospective; the remaining
    // six texts of the array are empty strings.
    return WorksheetForReport(ProgramWorksheetSettings, notes, {retrospective, prospective});
}

} // namespace zalk
