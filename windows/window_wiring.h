#pragma once

#include "outcome.h"

#include <functional>

class QWidget;

namespace zalk {

class Dialogs;
class TfrmTemplate;

// Connects the two windows as the program runs them: a passed Compute shows its report in the
// results window, "Return to Worksheet" shows the worksheet again, and an exit asked for in the
// results window is the worksheet's exitRequested. Neither window knows the
// other. They are joined by the names of their signals and slots, so the worksheet's side needs
// no part of the results window (the program loads that from a module of its own); a results
// window without them is refused.
Outcome ConnectWindows(TfrmTemplate &worksheet, QWidget &results);

// The same, with the results window made by `makeResults` when the first Compute needs it: it is
// never shown before, and the worksheet appears sooner without it. Where it cannot be made, the
// user is told why in an error box and the worksheet comes back, its Compute saved; the next
// Compute tries again.
void ConnectWindowsLazily(TfrmTemplate &worksheet, Dialogs &dialogs,
                          std::function<Result<QWidget *>()> makeResults);

} // namespace zalk
