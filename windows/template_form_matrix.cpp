// The matrix step of Compute: the user types the correlation matrix before anything is saved.
#include "template_form.h"

#include "dialogs.h"
#include "matrix_entry_window.h"
#include "number_format.h"

#include <QLabel>
#include <QLineEdit>

namespace zalk {

namespace {
constexpr int OrderField = 8;
} // namespace

bool TfrmTemplate::refuseMatrixOrder(double order) {
    // Compared as read: an order beyond the range of an int must not wrap round to a small one.
    if (order <= MaxMatrixOrder)
        return false;
    QLineEdit *field = inputFields_[OrderField - 1];
    CurrentDialogs().warning("INPUT ERROR\r(  " + inputLabels_[OrderField - 1]->text().toStdString() +
                             "  " + FormatFixed(order, 3, 3) + "  )\r" +
                             "The order of the correlation matrix can be at most " +
                             std::to_string(MaxMatrixOrder) + ".");
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return true;
}

bool TfrmTemplate::runMatrixStep(int order) {
    matrixOrder_ = order;
    auto working = std::make_unique<WorkingMatrixTable>();
    for (int i = 1; i <= order; ++i)
        for (int j = 1; j <= order; ++j)
            (*working)[i][j] = previousDataFound_ ? matrixValues_[i][j] : (i == j ? 1.0 : 0.0);
    hide();
    ShowMatrixEntry(*working, {order, order}, QStringLiteral("Matrix Entry"), QString(), QString(),
                    this, true);
    if (ReturnedFromMatrix) {
        ReturnedFromMatrix = false;
        show();
        return false;
    }
    for (int i = 1; i <= order; ++i)
        for (int j = 1; j <= order; ++j)
            matrixValues_[i][j] = (*working)[i][j];
    return true;
}

} // namespace zalk
