/*
 * Finds the results window's module on disk, loads it while the program runs and calls the
 * function it exports. Failures come back as a message for the user.
 */
#include "results_loader.h"

#include "results_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace zalk {

namespace {
Outcome cannotOpen(const QString &reason) {
    return Outcome::Failed(
        QStringLiteral("The results window cannot be opened:\n%1").arg(reason).toStdString());
}
} // namespace

QStringList ResultsModulePaths() {
    const QString folder = QCoreApplication::applicationDirPath();
    return {QDir::cleanPath(folder + QStringLiteral("/ziredevev-results.so")),
            QDir::cleanPath(folder + QStringLiteral("/" ZALK_RESULTS_MODULE_FROM_PROGRAM
                                                    "/ziredevev-results.so"))};
}

Result<QWidget *> LoadResultsWindow(Dialogs &dialogs, const QStringList &paths) {
    QString found;
    // The first existing path wins, even when that file then fails to load; later paths are not
    // tried in its place.
    for (const QString &path : paths)
        if (found.isEmpty() && QFileInfo::exists(path))
            found = path;
    if (found.isEmpty())
        return cannotOpen(
            QStringLiteral("its module is missing (%1).").arg(paths.join(QStringLiteral(", "))));
    QLibrary module(found);
    // The window's code must stay for as long as the program runs.
    module.setLoadHints(QLibrary::PreventUnloadHint);
    // resolve() loads the library first if needed, so null means either that it did not load or
    // that it lacks the name; errorString() says which.
    const auto make =
        reinterpret_cast<MakeResultsWindowFunction>(module.resolve(MakeResultsWindowName));
    if (!make)
        return cannotOpen(module.errorString());
    return make(dialogs);
}

} // namespace zalk
