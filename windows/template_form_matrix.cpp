#include "template_form.h"

namespace zalk {

bool TfrmTemplate::runMatrixStep(int order) {
    matrixOrder_ = order;
    return true;
}

} // namespace zalk
