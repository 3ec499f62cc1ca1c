#include "export_path.h"

#include "dialogs.h"
#include "file_dialogs.h"

#include <QFileInfo>

namespace zalk {

QString AskExportPath(QWidget *parent, SaveFileDialog &saveDialog, Dialogs &dialogs,
                      const QString &proposed, const QString &suffix) {
    const QString path =
        saveDialog.askSaveFileName(parent, proposed, QStringLiteral("*.") + suffix);
    if (path.isEmpty())
        return path;
    const QString named = WithDefaultSuffix(path, suffix);
    if (named != path && QFileInfo::exists(named) &&
        !dialogs.confirm(QStringLiteral("%1 already exists.\rDo you want to replace it?")
                             .arg(named)
                             .toStdString(),
                         Dialogs::Default::No))
        return QString();
    return named;
}

} // namespace zalk
