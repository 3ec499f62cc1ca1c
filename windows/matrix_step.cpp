#include "matrix_step.h"

#include "matrix_entry_window.h"

#include <memory>

namespace zalk {

void MatrixStep::clear() {
    for (auto &column : values_)
        column.fill(0.0);
}

void MatrixStep::restore(const std::vector<RestoredData::MatrixEntry> &entries) {
    for (const RestoredData::MatrixEntry &entry : entries)
        values_[entry.column][entry.row] = entry.value;
}

bool MatrixStep::enter(int order, bool fromKept, QWidget *owner, Dialogs &dialogs) {
    order_ = order;
    auto working = std::make_unique<WorkingMatrixTable>();
    for (int i = 1; i <= order; ++i)
        for (int j = 1; j <= order; ++j)
            (*working)[i][j] = fromKept ? values_[i][j] : (i == j ? 1.0 : 0.0);
    const MatrixEntryOutcome outcome =
        ShowMatrixEntry(*working, {order, order}, QStringLiteral("Matrix Entry"), QString(),
                        QString(), owner, true, dialogs);
    if (outcome == MatrixEntryOutcome::ReturnedToWorksheet)
        return false;
    for (int i = 1; i <= order; ++i)
        for (int j = 1; j <= order; ++j)
            values_[i][j] = (*working)[i][j];
    return true;
}

} // namespace zalk
