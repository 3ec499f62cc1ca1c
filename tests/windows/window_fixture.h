#pragma once

#include "file_dialogs.h"
#include "printer_text_device.h"
#include "recording_dialogs.h"
#include "template_form.h"
#include "template_results.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zalk {

// Acts on the modal dialog of type T that the next step opens, once it is open.
template <typename T> void WhenDialogOpens(std::function<void(T *)> act) {
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(dialog);
    });
}

// Answers the save dialog from a list of names and keeps what it was offered.
class ScriptedSaveDialog : public SaveFileDialog {
  public:
    QString askSaveFileName(QWidget *, const QString &proposedPath,
                            const QString &filter) override {
        proposed << proposedPath;
        filters << filter;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QStringList proposed;
    QStringList filters;
};

// Prints the results' text into `pdfPath` where a test names one, else on the default printer.
class TestTextPrinter : public TextPrinter {
  public:
    Result<QString> print(const QString &text, const QFont &font) override {
        return pdfPath.isEmpty() ? DefaultTextPrinter().print(text, font)
                                 : PdfTextPrinter(pdfPath).print(text, font);
    }
    QString pdfPath;
};

// Both windows wired as the program wires them, the data file in a temporary folder.
struct ProgramWindows {
    explicit ProgramWindows(const WorksheetSettings &settings = ProgramWorksheetSettings,
                            const QString &dataFilePath = {});

    QString dataFilePath() const { return worksheet->dataFilePath(); }
    // The case register of these windows: in the test's own folder.
    QString registerPath() const {
        return folder.filePath(QStringLiteral("register/case-register.sqlite"));
    }
    QLineEdit *field(int k) const;
    QPushButton *worksheetButton(const char *name) const;
    QPushButton *resultsButton(const char *name) const;
    QPlainTextEdit *memoResults() const;
    QStringList reportLines() const;
    // Types into a field key by key, as the user does.
    void type(int k, const QString &text) const;
    // Types the two raw sums into fields 1 and 2 and presses Compute.
    void compute(const QString &retrospective = QStringLiteral("20"),
                 const QString &prospective = QStringLiteral("30")) const;

    QTemporaryDir folder;
    RecordingDialogs dialogs;
    ScriptedSaveDialog saveDialog;
    TestTextPrinter textPrinter;
    std::unique_ptr<TfrmTemplate> worksheet;
    std::unique_ptr<TfrmTemplateResults> results;
    std::unique_ptr<QSignalSpy> exits;
};

QByteArray FileBytes(const QString &path);
void WriteBytes(const QString &path, const QByteArray &bytes);

} // namespace zalk
