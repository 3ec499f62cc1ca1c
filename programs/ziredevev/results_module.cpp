#include "results_module.h"

#include "case_register.h"
#include "file_dialogs.h"
#include "printer_text_device.h"
#include "template_results.h"

extern "C" Q_DECL_EXPORT QWidget *ZalkMakeResultsWindow(zalk::Dialogs &dialogs) {
    // The program makes one results window; its devices live as long as the module.
    static zalk::QtSaveFileDialog saveDialog;
    static zalk::DefaultTextPrinter textPrinter;
    return new zalk::TfrmTemplateResults(
        dialogs, zalk::ResultsDevices{saveDialog, textPrinter, zalk::DefaultCaseRegisterPath()});
}
