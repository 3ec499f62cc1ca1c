/*
 * Builds the worksheet and results windows as one joined pair and lets window tests find controls
 * by object name, type entries and read the report. The constructor creates both windows, connects
 * them and then waits for the worksheet to become active, so that a test can type at once. The
 * dialogs, devices and temporary folder live in the same struct as the windows that use them.
 */
#include "window_fixture.h"

#include "window_wiring.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace zalk {

ProgramWindows::ProgramWindows(const WorksheetSettings &settings, const QString &dataFilePath) {
    const QString path =
        dataFilePath.isEmpty() ? folder.filePath(QStringLiteral("zalk.txt")) : dataFilePath;
    worksheet = std::make_unique<TfrmTemplate>(
        dialogs, WorksheetOptions{settings, {path, QString(), false}});
    results = std::make_unique<TfrmTemplateResults>(
        dialogs, ResultsDevices{saveDialog, textPrinter, registerPath()});
    if (!ConnectWindows(*worksheet, *results).ok())
        qFatal("The windows could not be joined.");
    // The spy is attached before the window is shown, so its count covers the window's whole
    // visible life.
    exits = std::make_unique<QSignalSpy>(worksheet.get(), &TfrmTemplate::exitRequested);
    worksheet->show();
    worksheet->activateWindow();
    if (!QTest::qWaitForWindowActive(worksheet.get()))
        qWarning("The worksheet did not become the active window; focus checks may fail.");
}

QLineEdit *ProgramWindows::field(int k) const {
    // Field 8 has a lower-case i in its object name: k = 3 gives txtInput3, k = 8 gives txtinput8.
    const QString name = QStringLiteral("%1%2").arg(k == 8 ? "txtinput" : "txtInput").arg(k);
    return worksheet->findChild<QLineEdit *>(name);
}

QPushButton *ProgramWindows::worksheetButton(const char *name) const {
    return worksheet->findChild<QPushButton *>(QString::fromLatin1(name));
}

QPushButton *ProgramWindows::resultsButton(const char *name) const {
    return results->findChild<QPushButton *>(QString::fromLatin1(name));
}

QPlainTextEdit *ProgramWindows::memoResults() const {
    return results->findChild<QPlainTextEdit *>(QStringLiteral("memoResults"));
}

QStringList ProgramWindows::reportLines() const {
    const QString text = memoResults()->toPlainText();
    // Splitting an empty text would give a list with one empty line, so an empty report needs its
    // own case.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void ProgramWindows::type(int k, const QString &text) const {
    QTest::keyClicks(field(k), text);
}

void ProgramWindows::compute(const QString &retrospective, const QString &prospective) const {
    type(1, retrospective);
    type(2, prospective);
    worksheetButton("cmdCompute")->click();
}

QByteArray FileBytes(const QString &path) {
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one in a comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

void WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    // A fixture that was not written would make the test check something else.
    QVERIFY2(written,
             qPrintable(QStringLiteral("cannot write %1: %2").arg(path, file.errorString())));
}

} // namespace zalk
