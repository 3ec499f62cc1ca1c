#include "file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace zalk {

namespace {
class QtSaveFileDialog : public SaveFileDialog {
public:
    QString askSaveFileName(QWidget *parent, const QString &proposedPath,
                            const QString &filter) override {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(filter);
        dialog.selectFile(proposedPath);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
};

QtSaveFileDialog qtDialog;
SaveFileDialog *installed = nullptr;
} // namespace

QString WithDefaultSuffix(const QString &path, const QString &suffix) {
    return QFileInfo(path).suffix().isEmpty() ? path + QLatin1Char('.') + suffix : path;
}

SaveFileDialog &CurrentSaveFileDialog() { return installed ? *installed : qtDialog; }

void SetSaveFileDialog(SaveFileDialog *dialog) { installed = dialog; }

} // namespace zalk
