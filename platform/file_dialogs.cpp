#include "file_dialogs.h"

#include "native_path.h"

#include <QFileDialog>

namespace zalk {

namespace {
// A FIFO or a device is written through, never replaced: choosing one asks no question of
// replacing it. A file that exists is still asked about.
class SaveDialog : public QFileDialog {
  public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList chosen = selectedFiles();
        setOption(DontConfirmOverwrite,
                  !chosen.isEmpty() && KindOfFile(chosen.constFirst()) == FileKind::Other);
        QFileDialog::accept();
    }
};
} // namespace

QString QtSaveFileDialog::askSaveFileName(QWidget *parent, const QString &proposedPath,
                                          const QString &filter) {
    SaveDialog dialog(parent);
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
