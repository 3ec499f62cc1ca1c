#pragma once

#include "program_config.h"
#include "scale_scores.h"
#include "worksheet_settings.h"

#include <array>
#include <string>
#include <vector>

namespace zalk {

struct ReportField {
    std::string label;
    std::string text;
    bool visible = false;
};

// What one report reads of the worksheet, taken when Compute runs.
struct ReportWorksheet {
    std::vector<std::string> notes; // the notes field's lines as it shows them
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

// The lines of one report. A separator line comes first when the results already hold a line.
// Report numbers use `decimalSeparator`. Grid cells are converted by TextToReal, which may warn.
std::vector<std::string> BuildResultsReport(const ReportWorksheet &worksheet,
                                            const ScaleScores &scores, bool resultsHaveLines,
                                            const std::string &decimalSeparator);

// The report line of one input: the label up to its last colon, "= " and the text as typed;
// a blank label gives " Unnamed input = text", a label without a colon " label = text".
std::string FormatInputLine(const std::string &label, const std::string &valueText);

// A worksheet with this program's labels and the given notes and entries in rows 1 and 2.
ReportWorksheet ProgramReportWorksheet(const std::vector<std::string> &notes,
                                       const std::string &retrospective,
                                       const std::string &prospective);

} // namespace zalk
