// The desktop program: the worksheet first (it reads the data file as it is created), then
// the hidden results window, then the message loop. Nothing is saved at exit.
#include "qt_dialogs.h"
#include "template_form.h"
#include "template_results.h"
#include "window_wiring.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // The user's data folder (~/.local/share/ziredevev) is named after the program.
    QApplication::setApplicationName(QStringLiteral("ziredevev"));
    zalk::QtDialogs dialogs;

    zalk::TfrmTemplate frmTemplate(dialogs);
    zalk::TfrmTemplateResults frmTemplateResults(dialogs);
    zalk::ConnectWindows(frmTemplate, frmTemplateResults);
    QObject::connect(&frmTemplate, &zalk::TfrmTemplate::exitRequested, &app, &QApplication::quit);
    QObject::connect(&frmTemplateResults, &zalk::TfrmTemplateResults::exitRequested, &app,
                     &QApplication::quit);

    frmTemplate.show();
    return QApplication::exec();
}
