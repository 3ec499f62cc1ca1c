#pragma once

#include "outcome.h"

#include <QStringList>

class QWidget;

namespace zalk {

class Dialogs;

// Where the program looks for its results module: beside itself (a build or a portable folder),
// then where the package installs it (the library folder's ziredevev/, relative to the program).
QStringList ResultsModulePaths();

// Loads the first of `paths` that exists and makes a results window from it (see
// results_module.h); or why it cannot ("The results window cannot be opened:\nits module is
// missing (…)." or the loader's reason).
Result<QWidget *> LoadResultsWindow(Dialogs &dialogs, const QStringList &paths);

} // namespace zalk
