#pragma once

#include <QString>

class QWidget;

namespace zalk {

// Asks where to save: a name, or an empty string when the user cancels.
class SaveFileDialog {
  public:
    virtual ~SaveFileDialog() = default;
    // Proposes `proposedPath`, shows files matching `filter`, confirms replacing a file,
    // adds no extension.
    virtual QString askSaveFileName(QWidget *parent, const QString &proposedPath,
                                    const QString &filter) = 0;
};

// `path` with ".<suffix>" added when its file name has no extension ("clinic" gives
// "clinic.pdf"; "clinic.v2.pdf" and "notes.txt" stay as they are).
QString WithDefaultSuffix(const QString &path, const QString &suffix);

// The platform's own: a QFileDialog.
class QtSaveFileDialog : public SaveFileDialog {
  public:
    QString askSaveFileName(QWidget *parent, const QString &proposedPath,
                            const QString &filter) override;
};

} // namespace zalk
