// The desktop program: the worksheet first (it reads the data file as it is created), the
// results window when the first Compute needs it, then the message loop. Nothing is saved at exit.
#include "case_register.h"
#include "file_dialogs.h"
#include "printer_text_device.h"
#include "qt_dialogs.h"
#include "standard_streams.h"
#include "template_form.h"
#include "template_results.h"
#include "window_wiring.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[]) {
    zalk::GuardProcess();
    QApplication app(argc, argv);
    // The user's data folder (~/.local/share/ziredevev) is named after the program.
    QApplication::setApplicationName(QStringLiteral("ziredevev"));
    // Ties the windows to the menu entry (the window class the desktop matches them by).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zalkscorer.ziredevev"));
    zalk::QtDialogs dialogs;
    zalk::QtSaveFileDialog saveDialog;
    zalk::DefaultTextPrinter textPrinter;

    zalk::TfrmTemplate frmTemplate(dialogs);
    QObject::connect(&frmTemplate, &zalk::TfrmTemplate::exitRequested, &app, &QApplication::quit);
    std::unique_ptr<zalk::TfrmTemplateResults> frmTemplateResults;
    zalk::ConnectWindowsLazily(frmTemplate, [&] {
        frmTemplateResults = std::make_unique<zalk::TfrmTemplateResults>(
            dialogs,
            zalk::ResultsDevices{saveDialog, textPrinter, zalk::DefaultCaseRegisterPath()});
        QObject::connect(frmTemplateResults.get(), &zalk::TfrmTemplateResults::exitRequested, &app,
                         &QApplication::quit);
        return frmTemplateResults.get();
    });

    frmTemplate.show();
    return QApplication::exec();
}
