#include "window_wiring.h"

#include "template_form.h"
#include "template_results.h"

namespace zalk {

void ConnectWindows(TfrmTemplate &worksheet, TfrmTemplateResults &results) {
    QObject::connect(&worksheet, &TfrmTemplate::resultsReady, &results, &TfrmTemplateResults::showResults);
    QObject::connect(&results, &TfrmTemplateResults::returnToWorksheetRequested, &worksheet, &QWidget::show);
}

} // namespace zalk
