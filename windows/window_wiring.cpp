#include "window_wiring.h"

#include "template_form.h"
#include "template_results.h"

#include <memory>

namespace zalk {

void ConnectWindows(TfrmTemplate &worksheet, TfrmTemplateResults &results) {
    QObject::connect(&worksheet, &TfrmTemplate::resultsReady, &results,
                     &TfrmTemplateResults::showResults);
    QObject::connect(&results, &TfrmTemplateResults::returnToWorksheetRequested, &worksheet,
                     &QWidget::show);
}

void ConnectWindowsLazily(TfrmTemplate &worksheet,
                          std::function<TfrmTemplateResults *()> makeResults) {
    auto first = std::make_shared<QMetaObject::Connection>();
    *first = QObject::connect(
        &worksheet, &TfrmTemplate::resultsReady, &worksheet,
        [&worksheet, makeResults, first](const ReportWorksheet &report, const ScoredCase &scored) {
            QObject::disconnect(*first);
            TfrmTemplateResults *results = makeResults();
            ConnectWindows(worksheet, *results);
            results->showResults(report, scored);
        });
}

} // namespace zalk
