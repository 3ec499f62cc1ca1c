#include "print_dialog.h"

#include "dialogs.h"
#include "native_path.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

#include <sys/stat.h>

#include <algorithm>

namespace zalk {

namespace {
// The file named in the dialog, when it prints to a file: Qt's own check of it opens the file,
// which waits for ever on a FIFO that nothing reads.
std::optional<QString> fileTarget(const QPrintDialog &dialog) {
    const auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    if (!file || !file->isEnabled())
        return std::nullopt;
    return file->text();
}

bool isRegularFile(const QString &path) {
    struct stat status {};
    return ::stat(NativePath(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

// The dialog's Print button: a file is checked here, a printer by Qt as before.
void confirmPrint(QPrintDialog &dialog, Dialogs &dialogs) {
    const std::optional<QString> file = fileTarget(dialog);
    if (!file) {
        if (!QMetaObject::invokeMethod(&dialog, "_q_checkFields"))
            dialog.accept();
        return;
    }
    if (const auto problem = PrintFileProblem(*file)) {
        dialogs.warning(*problem);
        return;
    }
    if (isRegularFile(*file) &&
        !dialogs.confirm(QStringLiteral("%1 already exists.\rDo you want to replace it?")
                             .arg(ShownPath(*file))
                             .toStdString(),
                         Dialogs::Default::No))
        return;
    dialog.accept();
}
} // namespace

std::optional<std::string> PrintFileProblem(const QString &path) {
    if (path.trimmed().isEmpty())
        return "Type the name of the file to print to.";
    struct stat status {};
    if (::stat(NativePath(path).constData(), &status) == 0 && S_ISDIR(status.st_mode))
        return (ShownPath(path) + QStringLiteral(" is a folder. Choose a file name to print to."))
            .toStdString();
    return std::nullopt;
}

bool AskHowToPrint(QPrinter &printer, int pageCount, QWidget *parent, Dialogs &dialogs) {
    // Without the document's pages (on the printer and in the dialog) the dialog refuses every
    // page range typed into it; printing all pages still asks for no range.
    const int pages = std::max(1, pageCount);
    printer.setFromTo(1, pages);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setMinMax(1, pages);
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
        QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                         [&] { confirmPrint(dialog, dialogs); });
    }
    return dialog.exec() == QDialog::Accepted;
}

QString PrintTargetName(const QPrinter &printer) {
    return printer.outputFormat() == QPrinter::PdfFormat ? ShownPath(printer.outputFileName())
                                                         : printer.printerName();
}

QString PrintedToFile(const QPrinter &printer) {
    return QStringLiteral("Printed to %1").arg(PrintTargetName(printer));
}

Outcome PrintingFailed(const QPrinter &printer, const QString &reason) {
    return Outcome::Failed(QStringLiteral("Printing on %1 failed: %2.")
                               .arg(PrintTargetName(printer), reason)
                               .toStdString());
}

} // namespace zalk
