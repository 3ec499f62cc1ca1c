#pragma once

#include "program_config.h"
#include "scale_scores.h"
#include "verdict.h"
#include "worksheet_settings.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zalk {

// The line that opens a report's figures; the clinical document splits each report there.
inline constexpr std::string_view OutputsHeading = " OUTPUTS:";
// The line the results window puts between one report and the next.
inline constexpr std::string_view ReportSeparator = "------------------------------------";
static_assert(ReportSeparator.size() == 36);

struct ReportField {
    std::string label;
    std::string text;
    bool visible = false;
};

// What one report reads of the worksheet, taken when Compute runs.
struct ReportWorksheet {
    std::vector<std::string> notes; // the notes field's lines as it shows them
    // The notes as typed, a line each where the user ended one: what is kept of them, the same
    // at any width of the field.
    std::vector<std::string> typedNotes;
    std::string notesCaption{NotesCaption};
    std::array<ReportField, InputFieldCount> fields;
    bool useItemGrid = false;
    bool useMatrix = false;
    int gridColumnCount = 0;
    int gridRowCount = 0;
    std::string gridTitle;
    std::vector<std::vector<std::string>> gridCells; // [row][column - 1], data columns only
    int matrixOrder = 0;
    MatrixValuesTable matrix{};
};

// One report: its lines, and the verdicts on grid cells that are not numbers (the report
// prints what their scan read; the caller tells the user).
struct ResultsReport {
    std::vector<std::string> lines;
    std::vector<Rejection> cellRejections;
};

// The report of one Compute. A separator line comes first when the results already hold a
// line. Report numbers use `decimalSeparator`.
ResultsReport BuildResultsReport(const ReportWorksheet &worksheet, const ScaleScores &scores,
                                 bool resultsHaveLines, const std::string &decimalSeparator);

// The report line of one input: the label up to its last colon, "= " and the text as typed;
// a blank label gives " Unnamed input = text", a label without a colon " label = text".
std::string FormatInputLine(const std::string &label, const std::string &valueText);

// What the report reads of a worksheet with these settings: the program's labels and
// captions, the field texts, the rows in use, and the grid's cells.
ReportWorksheet WorksheetForReport(const WorksheetSettings &settings,
                                   const std::vector<std::string> &notes,
                                   const std::array<std::string, InputFieldCount> &fieldTexts);

// A worksheet with this program's settings and the given notes and entries in rows 1 and 2.
ReportWorksheet ProgramReportWorksheet(const std::vector<std::string> &notes,
                                       const std::string &retrospective,
                                       const std::string &prospective);

} // namespace zalk
