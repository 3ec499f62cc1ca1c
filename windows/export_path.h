#pragma once

#include <QString>

class QWidget;

namespace zalk {

class Dialogs;
class SaveFileDialog;

// Asks where to write a file of type `suffix` ("pdf"), proposing `proposed`. A name typed
// without the suffix gains it, and replacing a file of the name so made is asked here (No the
// default), since the dialog confirmed only the name as typed. Empty when the user gave up.
QString AskExportPath(QWidget *parent, SaveFileDialog &saveDialog, Dialogs &dialogs,
                      const QString &proposed, const QString &suffix);

} // namespace zalk
