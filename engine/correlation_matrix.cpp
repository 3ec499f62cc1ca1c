/*
 * Checks and stores a correlation matrix entered cell by cell. The order is checked against a
 * maximum, each cell's text becomes a verdict, an accepted value goes into the table, and
 * CorrelationCellText turns a value back into cell text.
 */
#include "correlation_matrix.h"

#include "entry_checks.h"
#include "number_format.h"
#include "worksheet_settings.h"

namespace zalk {

std::optional<Rejection> CheckMatrixOrder(const std::string &label, double order) {
    if (order <= MaxMatrixOrder)
        return std::nullopt;
    return Rejection{InputErrorAbout(label, FormatFixed(order, 3, 3)) + "\r" +
                         "The order of the correlation matrix can be at most " +
                         std::to_string(MaxMatrixOrder) + ".",
                     MessageKind::Warning, false, MatrixOrderField};
}

Verdict CheckCorrelationCell(const std::string &text, int column, int row, bool zeroConfirmed) {
    Verdict verdict = TextToReal(text);
    if (!verdict.accepted())
        return verdict;
    const bool offDiagonal = row != column;
    // The upper bound applies off the diagonal only, so 1 is accepted on the diagonal and refused
    // elsewhere.
    if ((offDiagonal && verdict.value >= 1) || verdict.value <= -1) {
        verdict.rejection =
            Rejection{"Valid matrix values are BETWEEN -1 and 1. Please re-enter matrix values",
                      MessageKind::Information};
    } else if (offDiagonal && text == DefaultCorrelationCellText && !zeroConfirmed) {
        // Asked by text, not by value: a typed "0" passes without the question.
        verdict.rejection =
            Rejection{"Do you want continue with cell (" + std::to_string(row) + "," +
                          std::to_string(column) + ") set to the default value of '" +
                          DefaultCorrelationCellText + "'?",
                      MessageKind::Question};
    }
    return verdict;
}

// Both indices must not exceed MaxMatrixEntryOrder. With the mirror, column 1, row 2 also fills
// column 2, row 1.
void StoreCorrelation(WorkingMatrixTable &matrix, int column, int row, double value,
                      bool lowerTriangleOnly) {
    matrix[column][row] = value;
    if (lowerTriangleOnly)
        matrix[row][column] = value;
}

std::string CorrelationCellText(double value) {
    return FormatFixed(value, 5, 3);
}

} // namespace zalk
