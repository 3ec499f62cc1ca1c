#include "template_results.h"

namespace zalk {

void TfrmTemplateResults::mnuPrintClick() {}
void TfrmTemplateResults::mnuPrintSelectionClick() {}

} // namespace zalk
