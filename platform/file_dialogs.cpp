#include "file_dialogs.h"

#include <QFileDialog>

namespace zalk {

QString QtSaveFileDialog::askSaveFileName(QWidget *parent, const QString &proposedPath,
                                          const QString &filter) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.selectFile(proposedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString WithDefaultSuffix(const QString &path, const QString &suffix) {
    const QString ending = QLatin1Char('.') + suffix;
    return path.endsWith(ending, Qt::CaseInsensitive) ? path : path + ending;
}

} // namespace zalk
