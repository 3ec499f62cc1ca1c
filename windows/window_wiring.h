#pragma once

#include <functional>

namespace zalk {

class TfrmTemplate;
class TfrmTemplateResults;

// Connects the two windows as the program runs them: a passed Compute shows its report in the
// results window, "Return to Worksheet" shows the worksheet again. Neither window knows the
// other; the program's main and the test fixture wire them here.
void ConnectWindows(TfrmTemplate &worksheet, TfrmTemplateResults &results);

// The same, with the results window made by `makeResults` when the first Compute needs it: it is
// never shown before, and the worksheet appears sooner without it.
void ConnectWindowsLazily(TfrmTemplate &worksheet,
                          std::function<TfrmTemplateResults *()> makeResults);

} // namespace zalk
