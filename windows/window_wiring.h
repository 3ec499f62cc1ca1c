#pragma once

namespace zalk {

class TfrmTemplate;
class TfrmTemplateResults;

// Connects the two windows as the program runs them: a passed Compute shows its report in the
// results window, "Return to Worksheet" shows the worksheet again. Neither window knows the
// other; the program's main and the test fixture wire them here.
void ConnectWindows(TfrmTemplate &worksheet, TfrmTemplateResults &results);

} // namespace zalk
