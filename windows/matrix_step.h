#pragma once

#include "data_file.h"
#include "worksheet_settings.h"

#include <vector>

class QWidget;

namespace zalk {

class Dialogs;

// The correlation matrix that Compute asks for before anything is saved, when the settings use
// one: its order and values as last typed or restored from the data file.
class MatrixStep {
  public:
    const MatrixValuesTable &values() const { return values_; }
    int order() const { return order_; }

    // Every value back to 0.
    void clear();
    void restore(const std::vector<RestoredData::MatrixEntry> &entries);

    // Shows the matrix entry window over `owner` for an `order` x `order` matrix, starting from
    // the kept values when `fromKept`, otherwise from the identity. True after Continue, the
    // values then kept; false when the user went back to the worksheet.
    bool enter(int order, bool fromKept, QWidget *owner, Dialogs &dialogs);

  private:
    MatrixValuesTable values_{};
    int order_ = 0;
};

} // namespace zalk
