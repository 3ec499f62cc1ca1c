// The desktop program: the worksheet first (it reads the data file as it is created), the
// results window from its module when the first Compute needs it, then the message loop.
// Nothing is saved at exit.
#include "qt_dialogs.h"
#include "results_loader.h"
#include "standard_streams.h"
#include "template_form.h"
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

    zalk::TfrmTemplate frmTemplate(dialogs);
    QObject::connect(&frmTemplate, &zalk::TfrmTemplate::exitRequested, &app, &QApplication::quit);
    std::unique_ptr<QWidget> frmTemplateResults;
    zalk::ConnectWindowsLazily(frmTemplate, dialogs, [&]() -> zalk::Result<QWidget *> {
        zalk::Result<QWidget *> made = zalk::LoadResultsWindow(dialogs, zalk::ResultsModulePaths());
        if (made.ok())
            frmTemplateResults.reset(made.value());
        return made;
    });

    frmTemplate.show();
    return QApplication::exec();
}
