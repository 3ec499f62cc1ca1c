#pragma once

#include <QString>

class QWidget;

namespace zalk {

// Asks where to save: a name, or an empty string when the user cancels.
class SaveFileDialog {
  public:
    virtual ~SaveFileDialog() = default;
    // Proposes `proposedPath`, shows files matching `filter`, confirms replacing a file (never
    // a FIFO or a device, which are written through), adds no extension.
    virtual QString askSaveFileName(QWidget *parent, const QString &proposedPath,
                                    const QString &filter) = 0;
};

// `path` with ".<suffix>" added unless it already ends so, in any letter case ("clinic" and
// "Bericht Mueller 16.12.2026" gain ".pdf"; "clinic.v2.PDF" stays as it is).
QString WithDefaultSuffix(const QString &path, const QString &suffix);

// The platform's own: a QFileDialog.
class QtSaveFileDialog : public SaveFileDialog {
  public:
    QString askSaveFileName(QWidget *parent, const QString &proposedPath,
                            const QString &filter) override;
};

} // namespace zalk
