// The matrix step of Compute: the user types the correlation matrix before anything is saved.
#include "template_form.h"

#include "matrix_entry_window.h"

namespace zalk {

bool TfrmTemplate::runMatrixStep(int order) {
    matrixOrder_ = order;
    auto working = std::make_unique<WorkingMatrixTable>();
    for (int i = 1; i <= order; ++i)
        for (int j = 1; j <= order; ++j)
            (*working)[i][j] = previousDataFound_ ? matrixValues_[i][j] : (i == j ? 1.0 : 0.0);
    hide();
    const MatrixEntryOutcome outcome =
        ShowMatrixEntry(*working, {order, order}, QStringLiteral("Matrix Entry"), QString(),
                        QString(), this, true, dialogs_);
    if (outcome == MatrixEntryOutcome::ReturnedToWorksheet) {
        show();
        return false;
    }
    for (int i = 1; i <= order; ++i)
        for (int j = 1; j <= order; ++j)
            matrixValues_[i][j] = (*working)[i][j];
    return true;
}

} // namespace zalk
