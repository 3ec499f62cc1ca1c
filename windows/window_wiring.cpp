/*
 * Joins the worksheet window to the results window by signal and slot names, at once or when the
 * first report is ready. In the lazy form a temporary handler on resultsReady makes the results
 * window, joins the two and then removes itself. It passes that first report on itself, and later
 * ones travel over the permanent connection. If making or joining fails, the handler stays in
 * place for the next report.
 */
#include "window_wiring.h"

#include "dialogs.h"
#include "template_form.h"

#include <memory>

namespace zalk {

namespace {
// Calls the slot by name, as the static type is a plain QWidget, and gives false where there is no
// such slot. The direct call finishes before this returns, so the referenced arguments stay valid
// throughout.
bool showResults(QWidget &results, const ReportWorksheet &report, const ScoredCase &scored) {
    return QMetaObject::invokeMethod(&results, "showResults", Qt::DirectConnection,
                                     Q_ARG(zalk::ReportWorksheet, report),
                                     Q_ARG(zalk::ScoredCase, scored));
}
} // namespace

Outcome ConnectWindows(TfrmTemplate &worksheet, QWidget &results) {
    // Qt compares these signatures as text, so the argument types need their namespace just as the
    // slots declare them. A name that is not found makes connect() return a connection that tests
    // false.
    if (!QObject::connect(&worksheet, SIGNAL(resultsReady(zalk::ReportWorksheet, zalk::ScoredCase)),
                          &results, SLOT(showResults(zalk::ReportWorksheet, zalk::ScoredCase))) ||
        !QObject::connect(&results, SIGNAL(returnToWorksheetRequested()), &worksheet,
                          SLOT(show())) ||
        !QObject::connect(&results, SIGNAL(exitRequested()), &worksheet, SIGNAL(exitRequested())))
        return Outcome::Failed("The results window does not fit this worksheet: it lacks the "
                               "signals and slots they are joined by.");
    return Outcome::Done();
}

void ConnectWindowsLazily(TfrmTemplate &worksheet, Dialogs &dialogs,
                          std::function<Result<QWidget *>()> makeResults) {
    // The handler must know its own connection to remove it, but connect() returns that only after
    // the lambda is built. The shared object is captured first and filled in afterwards.
    auto first = std::make_shared<QMetaObject::Connection>();
    *first = QObject::connect(&worksheet, &TfrmTemplate::resultsReady, &worksheet,
                              [&worksheet, &dialogs, makeResults,
                               first](const ReportWorksheet &report, const ScoredCase &scored) {
                                  const Result<QWidget *> results = makeResults();
                                  Outcome joined = results.outcome();
                                  if (joined.ok())
                                      joined = ConnectWindows(worksheet, *results.value());
                                  if (!Succeeded(dialogs, joined)) {
                                      // The worksheet hides itself once its Compute has passed the
                                      // report on; it comes back after that.
                                      QMetaObject::invokeMethod(&worksheet, &QWidget::show,
                                                                Qt::QueuedConnection);
                                      return;
                                  }
                                  // Removed only after a successful join; otherwise each later
                                  // report would make another results window.
                                  QObject::disconnect(*first);
                                  // A connection made while a signal is being emitted does not
                                  // take part in that emission, so the first report has to be
                                  // passed on by hand.
                                  showResults(*results.value(), report, scored);
                              });
}

} // namespace zalk
