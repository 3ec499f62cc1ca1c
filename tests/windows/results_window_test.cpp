/*
 * Drives the results window by clicking its buttons under Qt Test and checks what ends up in the
 * report memo, on disk and in the recorded dialogs. Nearly all tests build their own window set,
 * queue file names for the scripted save dialog, click Save and then read back errors and bytes.
 * Answers, disks and FIFO readers have to be in place before the click, because the click returns
 * only when the save has ended. The slow cases also rely on timers that fire while the click is
 * still in progress. The last tests go without the fixture and use the program's lazy window
 * wiring and its own save dialog.
 */
#include "failing_disk.h"
#include "full_disk.h"
#include "hang_guard.h"
#include "memo_lines.h"
#include "program_config.h"
#include "window_fixture.h"
#include "window_wiring.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <sys/stat.h>

#include <QDir>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace zalk;
using Kind = RecordingDialogs::Kind;

namespace {
// The length is passed along with the data, so the result does not depend on a terminating null
// after the title.
QString titleText() {
    return QString::fromLatin1(zalk::ProgramTitle.data(), zalk::ProgramTitle.size());
}
} // namespace

// Qt Test runs each private slot as a test, except the one ending in _data: that one supplies the
// rows for the slot with the same name minus the suffix, so the two have to be renamed together.
class ResultsWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void hasItsSizeAnEditableReportAndItsMenu();
    void saveOutputWritesTheTextWithCrLf();
    void saveOfAnEmptyReportGivesAnEmptyFile();
    void theSaveDialogAsksToReplaceFilesButNotAFifo();
    void cancelledSaveWritesNothing();
    void failedSaveKeepsTheProgramRunning();
    void exitAsks();
    void focusLandsOnTheNewReport();
    void windowSystemCloseIsRefused();
    void newestReportIsScrolledIntoView();
    void finalLineBreakStartsNoLine_data();
    void finalLineBreakStartsNoLine();
    void noteLineFitsTheReportWidth();
    void saveOntoAFullDiskKeepsTheOldFileAndSaysWhy();
    void saveOntoAFailingDiskKeepsTheOldFileAndSaysWhy();
    void saveOntoAFifoWritesThroughIt();
    void saveOntoAFifoThatNothingReadsSaysWhy();
    void saveToAReaderThatStopsReadingFailsWhileTheWindowKeepsDrawing();
    void saveToAReaderThatGoesAwayFailsAndTheProgramGoesOn();
    void aSlowSaveShowsItsProgressTakesNoKeysAndCancelSaysWhatWent();
    void aSaveCancelledDuringItsSyncKeepsTheEarlierFile();
    void theProgramsWiringMakesTheWindowAtTheFirstComputeOnly();
};

void ResultsWindowTest::hasItsSizeAnEditableReportAndItsMenu() {
    ProgramWindows w;
    TfrmTemplateResults &results = *w.results;
    // The size is measured on the child named "client", not on the window, whose own size also
    // takes in whatever lies around that child.
    QCOMPARE(results.findChild<QWidget *>("client")->size(), QSize(792, 554));
    QVERIFY(!(results.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(results.windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(w.memoResults()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(!w.memoResults()->isReadOnly());
    QVERIFY(QFontInfo(w.memoResults()->font()).fixedPitch());
    QCOMPARE(w.memoResults()->font().pointSize(), 9);
    const QPalette palette = w.memoResults()->palette();
    // With equal colours a selection in the report looks the same whether or not the window is the
    // active one.
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Highlight),
             palette.color(QPalette::Active, QPalette::Highlight));
    QStringList menu;
    // Flattens the menu bar into one list: each menu's title, then its entries as name=text. An
    // entry with neither, such as a separator, comes out as a bare "=". Every top-level action
    // needs a menu here, since action->menu() is used without a check.
    for (QAction *action : results.menuBar()->actions()) {
        menu << action->text();
        for (QAction *item : action->menu()->actions())
            menu << item->objectName() + "=" + item->text();
    }
    QCOMPARE(menu,
             (QStringList{"&Printer options...", "mnuPrint=Print All",
                          "mnuPrintSelection=Print Selection", "=", "mnuExportPdf=Export PDF...",
                          "mnuPrintPreview=Print Preview...", "mnuPrintDocument=Print...",
                          "mnuCaseDetails=Case details...", "Case &register",
                          "mnuKeepInRegister=Keep reports in the case register",
                          "mnuCases=Cases...", "mnuBackUpRegister=Back up register..."}));
}

void ResultsWindowTest::saveOutputWritesTheTextWithCrLf() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute();
    // Compute leaves the caret at the start of the new report, so it has to be moved before
    // typing; otherwise the text would go in ahead of the report.
    w.memoResults()->moveCursor(QTextCursor::End);
    QTest::keyClick(w.memoResults(), Qt::Key_Return);
    QTest::keyClicks(w.memoResults(), "typed by the user");
    const QString path = w.folder.filePath("report");
    // One answer for each of the two clicks. The second save must propose the path chosen in the
    // first instead of results.txt, and the bytes read afterwards are those of a save over an
    // existing file.
    dialog.answers = {path, path};
    w.resultsButton("cmdSaveOutput")->click();
    w.resultsButton("cmdSaveOutput")->click();
    QCOMPARE(dialog.proposed, (QStringList{"results.txt", path}));
    QCOMPARE(dialog.filters, (QStringList{"*.txt", "*.txt"}));
    QVERIFY(QFile::exists(path)); // no extension added
    const QByteArray bytes = FileBytes(path);
    QVERIFY(bytes.startsWith("\r\nZIREDEVEV.EXE: Scoring"));
    QVERIFY(bytes.endsWith(" individual = 2.8625%\r\ntyped by the user"));
    // The 24 report lines have 23 breaks between them and the Return typed above adds one, giving
    // 24. The same count for plain line feeds shows that none was written without its carriage
    // return, and a second save that appended would have doubled both.
    QCOMPARE(bytes.count("\r\n"), 24);
    QCOMPARE(bytes.count('\n'), 24);
    QVERIFY(w.dialogs.messages.empty());
}

void ResultsWindowTest::saveOfAnEmptyReportGivesAnEmptyFile() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    const QString path = w.folder.filePath("empty.txt");
    // The old content makes the check meaningful: the file must really be emptied, so a save that
    // skipped an empty report would fail here.
    WriteBytes(path, "old content");
    dialog.answers = {path};
    w.resultsButton("cmdSaveOutput")->click();
    QCOMPARE(FileBytes(path), QByteArray());
}

void ResultsWindowTest::cancelledSaveWritesNothing() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute();
    // No answer is queued, which the scripted dialog treats as a cancel. The single proposal
    // checked next proves that the dialog was reached, so the unchanged folder is not just the
    // result of a dead button.
    w.resultsButton("cmdSaveOutput")->click();
    QCOMPARE(dialog.proposed.size(), 1);
    QCOMPARE(QDir(w.folder.path()).entryList(QDir::Files), QStringList{"zalk.txt"});
}

void ResultsWindowTest::failedSaveKeepsTheProgramRunning() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute();
    // The parent folder does not exist, so the file cannot be created. The one error has to name
    // the path, and the window and its 24 report lines have to survive.
    dialog.answers = {w.folder.filePath("no such folder/results.txt")};
    w.resultsButton("cmdSaveOutput")->click();
    QCOMPARE(w.dialogs.texts(Kind::Error).size(), 1u);
    QVERIFY(w.dialogs.texts(Kind::Error)[0].find("no such folder") != std::string::npos);
    QVERIFY(w.results->isVisible());
    QCOMPARE(w.reportLines().size(), 24);
}

void ResultsWindowTest::exitAsks() {
    ProgramWindows w;
    w.compute();
    // The answers are used up in order: No to the first click, which must leave the exit count at
    // 0 and the window open, then Yes to the second, which raises the count to 1.
    w.dialogs.answers = {false, true};
    w.resultsButton("cmdExit")->click();
    QCOMPARE(w.exits->count(), 0);
    QVERIFY(w.results->isVisible());
    w.resultsButton("cmdExit")->click();
    QCOMPARE(w.exits->count(), 1);
    QCOMPARE(w.dialogs.texts(Kind::Confirm),
             (std::vector<std::string>{"Exit from program?", "Exit from program?"}));
}

// A screen reader starts where the new report starts; Tab leads on to the buttons.
void ResultsWindowTest::focusLandsOnTheNewReport() {
    ProgramWindows w;
    w.compute();
    // A second report is needed to tell the newest from the oldest. The line of 36 dashes stands
    // only between reports, so its last occurrence is where the second one starts.
    w.resultsButton("cmdReturn")->click();
    w.worksheetButton("cmdCompute")->click();
    QCOMPARE(w.results->focusWidget(), w.memoResults());
    const QTextCursor caret = w.memoResults()->textCursor();
    const QString text = w.memoResults()->toPlainText();
    QCOMPARE(caret.position(), text.lastIndexOf(QString(36, '-')));
    // Tab must move the focus without being typed into the editable memo, hence the comparison
    // with the text taken before the key.
    QTest::keyClick(w.memoResults(), Qt::Key_Tab);
    QCOMPARE(w.results->focusWidget(), w.resultsButton("cmdSaveOutput"));
    QCOMPARE(w.memoResults()->toPlainText(), text);
}

void ResultsWindowTest::windowSystemCloseIsRefused() {
    ProgramWindows w;
    w.compute();
    // A close request from the window manager (title bar, window menu, Alt+F4) is spontaneous;
    // sendEvent would clear that mark, so the event goes to the window's handler directly.
    QCloseEvent fromWindowManager;
    QSpontaneKeyEvent::setSpontaneous(&fromWindowManager);
    // QWidget declares event() protected while QObject has it public; through the base pointer the
    // virtual call still reaches the window's own handler.
    static_cast<QObject *>(w.results.get())->event(&fromWindowManager);
    QVERIFY(!fromWindowManager.isAccepted());
    QVERIFY(w.results->isVisible());
    QCOMPARE(w.exits->count(), 0);
    QCOMPARE(w.reportLines().size(), 24);

    // The program's own end (Exit answered Yes, the worksheet's close box) still closes it: the
    // application's quit closes every window so. (A quit event itself would leave this test
    // process unable to run a nested event loop.)
    QApplication::closeAllWindows();
    QVERIFY(!w.results->isVisible());
}

void ResultsWindowTest::newestReportIsScrolledIntoView() {
    ProgramWindows w;
    w.compute();
    w.resultsButton("cmdReturn")->click();
    w.worksheetButton("cmdCompute")->click();
    QPlainTextEdit *memo = w.memoResults();
    // Block numbers start at 0 and the first report fills blocks 0 to 23, so block 24 is the
    // dashed line that opens the second.
    QTextCursor start(memo->document()->findBlockByNumber(24));
    QCOMPARE(start.block().text(), QString(36, QLatin1Char('-')));
    // A scroll value above 0 shows that the two reports do not fit in the view together; without
    // it the next check could pass with no scrolling at all.
    QVERIFY(memo->verticalScrollBar()->value() > 0);
    QVERIFY(memo->viewport()->rect().contains(memo->cursorRect(start)));
}

void ResultsWindowTest::finalLineBreakStartsNoLine_data() {
    // The "before" column lists the lines that must precede the new report, its dashed line
    // included. "abc" and "abc\n" give the same list, since a final break opens no further line;
    // "\n" alone counts as one empty line, and an empty memo gets no dashed line.
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QStringList>("before");
    QTest::newRow("line") << "abc" << QStringList{"abc", QString(36, '-')};
    QTest::newRow("line and line break") << "abc\n" << QStringList{"abc", QString(36, '-')};
    QTest::newRow("line break only") << "\n" << QStringList{"", QString(36, '-')};
    QTest::newRow("empty") << "" << QStringList{};
}

void ResultsWindowTest::finalLineBreakStartsNoLine() {
    QFETCH(QString, memo);
    QFETCH(QStringList, before);
    ProgramWindows w;
    w.memoResults()->setPlainText(memo);
    w.compute();
    const QStringList lines = w.reportLines();
    QCOMPARE(lines.mid(0, before.size()), before);
    // A report starts with an empty line, so its title is one past the "before" lines. For "abc\n"
    // those are two lines, the title is at index 3 and the memo ends up with 2 + 24 = 26 lines.
    QCOMPARE(lines.mid(before.size() + 1, 1), QStringList{titleText()});
    QCOMPARE(lines.size(), before.size() + 24);
}

void ResultsWindowTest::noteLineFitsTheReportWidth() {
    ProgramWindows w;
    w.compute();
    // The report's widest line has 102 characters; the memo was laid out for 7 pixels each.
    QCOMPARE(QFontMetricsF(w.memoResults()->font()).horizontalAdvance(QLatin1Char('M')), 7.0);
    const QStringList lines = w.reportLines();
    // The iterator is dereferenced without a check against end(), so the report must contain a
    // line starting with " NOTE: ".
    const QString note = *std::find_if(
        lines.begin(), lines.end(), [](const QString &line) { return line.startsWith(" NOTE: "); });
    QCOMPARE(note.size(), 102);
    // The memo wraps at its width, so the whole note appears among the shown lines only if it was
    // not broken.
    QVERIFY(ShownLines(w.memoResults()).contains(note));
}

void ResultsWindowTest::saveOntoAFullDiskKeepsTheOldFileAndSaysWhy() {
    FullDisk disk;
    // The test is skipped with the helper's reason when the full disk cannot be set up on this
    // machine.
    if (!disk.ready())
        QSKIP(disk.skipReason.c_str());
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute();
    const QString path = QString::fromStdString(disk.path("results.txt"));
    // The old file has to be written before fill(), while there is still room for it.
    WriteBytes(path, "old results");
    disk.fill();
    dialog.answers = {path};
    w.resultsButton("cmdSaveOutput")->click();
    QCOMPARE(w.dialogs.texts(Kind::Error).size(), 1u);
    QVERIFY2(w.dialogs.texts(Kind::Error)[0].find("No space left on device") != std::string::npos,
             w.dialogs.texts(Kind::Error)[0].c_str());
    QCOMPARE(FileBytes(path), QByteArray("old results"));
}

// The same without a real full disk (and without root): the disk is full when the save syncs.
void ResultsWindowTest::saveOntoAFailingDiskKeepsTheOldFileAndSaysWhy() {
    ProgramWindows w;
    w.compute();
    const QString path = w.folder.filePath("results.txt");
    WriteBytes(path, "old results");
    // The listing is taken before the save and compared afterwards, so a temporary file left
    // behind by the failed save would show up.
    const QStringList files = QDir(w.folder.path()).entryList(QDir::Files);
    w.saveDialog.answers = {path};
    {
        // The scope limits the failing sync to the click; the checks that follow run after the
        // object is gone.
        const FailingDisk disk(FailingDisk::Step::Sync, ENOSPC);
        w.resultsButton("cmdSaveOutput")->click();
    }
    QCOMPARE(w.dialogs.texts(Kind::Error).size(), 1u);
    QVERIFY2(w.dialogs.texts(Kind::Error)[0].find("No space left on device") != std::string::npos,
             w.dialogs.texts(Kind::Error)[0].c_str());
    QCOMPARE(FileBytes(path), QByteArray("old results"));
    QCOMPARE(QDir(w.folder.path()).entryList(QDir::Files), files);
}

void ResultsWindowTest::saveOntoAFifoWritesThroughIt() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute();
    const QString fifo = w.folder.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess reader;
    // The reader is started before the save because a FIFO needs one at its other end. The timeout
    // command ends cat after 10 seconds with a non-zero exit code, so a save that never opens the
    // FIFO fails the test without hanging it.
    reader.start("timeout", {"10", "cat", fifo});
    QVERIFY(reader.waitForStarted());
    dialog.answers = {fifo};
    w.resultsButton("cmdSaveOutput")->click();
    // The window keeps handling events while it writes, so the reader may be seen to end then.
    QVERIFY(reader.state() == QProcess::NotRunning || reader.waitForFinished(15000));
    QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
    QCOMPARE(reader.exitCode(), 0);
    QVERIFY(w.dialogs.messages.empty());
    // The path must still be something other than a regular file: the save has to write into the
    // FIFO, not put a new file in its place.
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    QVERIFY(reader.readAllStandardOutput().startsWith("\r\nZIREDEVEV.EXE: Scoring"));
}

void ResultsWindowTest::saveOntoAFifoThatNothingReadsSaysWhy() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute();
    const QString fifo = w.folder.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    dialog.answers = {fifo};
    {
        // An ordinary open of a FIFO for writing blocks until a reader appears, so a regression
        // here would show as a hang. The guard covers the click alone.
        HangGuard guard;
        w.resultsButton("cmdSaveOutput")->click();
    }
    QCOMPARE(w.dialogs.texts(Kind::Error).size(), 1u);
    QCOMPARE(w.dialogs.texts(Kind::Error)[0], "Cannot create the file " + fifo.toStdString() +
                                                  ":\nIt is a FIFO that no program is reading.");
    // A save that failed must leave no text on the status line.
    QVERIFY(w.results->findChild<QLabel *>("statusLine")->text().isEmpty());
}

namespace {
// A FIFO with a reader that opens it and then does what `then` says (as a shell command).
struct FifoReader {
    FifoReader(const QString &fifo, const QString &then) {
        // The path goes in as the shell's $0, so it needs no quoting inside the script. The exec
        // waits until the save opens the FIFO for writing, then keeps it open as descriptor 3,
        // from which `then` can read.
        reader.start("sh", {"-c", "exec 3<\"$0\"; " + then, fifo});
    }
    // Waiting after the kill makes sure the shell has ended before its QProcess is destroyed.
    ~FifoReader() {
        reader.kill();
        reader.waitForFinished();
    }
    QProcess reader;
};

// More than a pipe holds, so that the write has to wait for the reader.
void fillTheReport(ProgramWindows &w) {
    w.compute();
    // A Linux pipe holds 64 KiB by default, so these 200,000 characters cannot all go in until a
    // reader takes some out.
    w.memoResults()->appendPlainText(QString(200000, 'x'));
}
} // namespace

void ResultsWindowTest::saveToAReaderThatStopsReadingFailsWhileTheWindowKeepsDrawing() {
    ProgramWindows w;
    fillTheReport(w);
    const QString before = w.memoResults()->toPlainText();
    const QString fifo = w.folder.filePath("stalled");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The sleeping shell keeps the read end open but takes nothing: the pipe fills and stays full,
    // without the error that a closed end would give.
    FifoReader stalled(fifo, "sleep 60");
    QVERIFY(stalled.reader.waitForStarted());
    w.saveDialog.answers = {fifo};
    bool drawnMeanwhile = false;
    // click() does not return until the save is over, so this timer can set the flag in time only
    // if the save handles events while it waits. A write that blocked the window would leave it
    // false.
    QTimer::singleShot(500, [&] { drawnMeanwhile = true; });
    {
        HangGuard guard;
        w.resultsButton("cmdSaveOutput")->click();
    }
    QVERIFY(drawnMeanwhile);
    QCOMPARE(w.dialogs.texts(Kind::Error),
             std::vector<std::string>{"Cannot write the file " + fifo.toStdString() +
                                      ":\nThe program reading it stopped taking data; the rest "
                                      "was not written."});
    QCOMPARE(w.memoResults()->toPlainText(), before);
    QVERIFY(w.results->findChild<QLabel *>("statusLine")->text().isEmpty());
}

// The reader takes a little and ends: the program is not ended by the broken pipe.
void ResultsWindowTest::saveToAReaderThatGoesAwayFailsAndTheProgramGoesOn() {
    ProgramWindows w;
    fillTheReport(w);
    const QString fifo = w.folder.filePath("gone");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // head takes its share and the shell ends, which closes the last read end. The large report
    // matters here: a short one could fit into the pipe whole before the reader left, and the save
    // would succeed.
    FifoReader leaving(fifo, "head -c 1000 <&3 >/dev/null");
    QVERIFY(leaving.reader.waitForStarted());
    w.saveDialog.answers = {fifo};
    w.resultsButton("cmdSaveOutput")->click();
    QCOMPARE(
        w.dialogs.texts(Kind::Error),
        std::vector<std::string>{"Cannot write the file " + fifo.toStdString() + ":\nBroken pipe"});
    QVERIFY(w.results->isVisible());
}

namespace {
// The progress dialog of the write under way, once it is shown.
QProgressDialog *shownWriteProgress() {
    // Returns null when no such dialog is visible, so it serves both to wait for the dialog and to
    // check afterwards that it is gone.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == "writeProgress" && window->isVisible())
            return qobject_cast<QProgressDialog *>(window);
    return nullptr;
}

// Runs `then` on the write's progress dialog once it is shown, from inside the write's wait.
void whenWriteProgressIsShown(const std::function<void(QProgressDialog &)> &then) {
    // The timer polls every 50 ms and fires only because the save handles events while it waits,
    // so this has to be called before the click. `then` is copied into the timer's handler, but
    // what it captures by reference must live until the save ends.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, then] {
        if (QProgressDialog *shown = shownWriteProgress()) {
            // The poll is stopped before `then` runs, because `then` may itself process events and
            // a further tick would call it again. deleteLater() is used because the timer is still
            // inside its own signal.
            poll->stop();
            poll->deleteLater();
            then(*shown);
        }
    });
    poll->start(50);
}

// Keys as the window system gives them, so that a modal dialog can hold them back.
void typeIntoTheWindowOf(QWidget *widget, const QString &text) {
    for (const QChar character : text)
        QTest::keyClick(widget->window()->windowHandle(), character.toLatin1());
}
} // namespace

// A reader that takes 4 KiB a second would hold the window for most of a minute.
void ResultsWindowTest::aSlowSaveShowsItsProgressTakesNoKeysAndCancelSaysWhatWent() {
    ProgramWindows w;
    fillTheReport(w);
    const QString before = w.memoResults()->toPlainText();
    const QString fifo = w.folder.filePath("slow");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FifoReader slow(fifo, "while dd bs=4096 count=1 status=none <&3 >/dev/null; do sleep 1; done");
    QVERIFY(slow.reader.waitForStarted());
    w.saveDialog.answers = {fifo};
    // With the focus in the memo the typed keys would land there if they were let through;
    // otherwise the unchanged text would prove nothing.
    w.memoResults()->setFocus();
    QString label;
    int valueShown = -1;
    whenWriteProgressIsShown([&](QProgressDialog &progress) {
        label = progress.labelText();
        typeIntoTheWindowOf(w.memoResults(), "ZZZ");
        // The delay gives the reader time to take a few blocks, so that the progress has moved off
        // 0 before the cancel. Passing the dialog as context drops the call if the dialog is
        // destroyed first.
        QTimer::singleShot(1500, &progress, [&] {
            valueShown = progress.value();
            progress.findChild<QPushButton *>()->click();
        });
    });
    {
        HangGuard guard(30);
        w.resultsButton("cmdSaveOutput")->click();
    }
    QCOMPARE(label, "Writing " + fifo + "…");
    QVERIFY2(valueShown > 0 && valueShown < 1000, QByteArray::number(valueShown));
    QCOMPARE(w.memoResults()->toPlainText(), before);
    QVERIFY(!shownWriteProgress());
    QCOMPARE(w.dialogs.texts(Kind::Error).size(), 1u);
    const QString told = QString::fromStdString(w.dialogs.texts(Kind::Error)[0]);
    // The path is escaped because characters such as its dots would otherwise act as pattern
    // syntax. The two groups capture the bytes written and the total; a cancel midway needs the
    // first to be above 0 and below the second.
    const QRegularExpression whatWent("^Writing " + QRegularExpression::escape(fifo) +
                                      " was cancelled\\. (\\d+) of its (\\d+) bytes had been "
                                      "written\\.$");
    const QRegularExpressionMatch match = whatWent.match(told);
    QVERIFY2(match.hasMatch(), qPrintable(told));
    QVERIFY(match.captured(1).toLongLong() > 0);
    QVERIFY(match.captured(1).toLongLong() < match.captured(2).toLongLong());
    QVERIFY(w.results->findChild<QLabel *>("statusLine")->text().isEmpty());
}

namespace {
// A disk whose sync takes a long time, as a slow or busy one's does.
class SlowSync {
  public:
    // The slow sync is in force for the lifetime of an object of this class, through the replaced_
    // member, so a test creates it in a scope around the click.
    SlowSync() = default;

  private:
    static int fsync(int descriptor) {
        ::usleep(1500 * 1000);
        // The :: is essential: a plain fsync here would name this function and call itself without
        // end.
        return ::fsync(descriptor);
    }
    // Only the sync is exchanged; write, rename and linkat are the system's own. The table is
    // static, so it outlasts each object's replaced_ member.
    static inline const zalk::FileCalls calls_{::write, fsync, ::rename, ::linkat};
    zalk::ReplacedFileCalls replaced_{calls_};
};
} // namespace

void ResultsWindowTest::aSaveCancelledDuringItsSyncKeepsTheEarlierFile() {
    ProgramWindows w;
    w.compute();
    const QString path = w.folder.filePath("results.txt");
    WriteBytes(path, "old results");
    w.saveDialog.answers = {path};
    // Escape as the dialog takes it once it is up (a busy machine may show it before the window
    // system makes it the active window).
    whenWriteProgressIsShown([](QProgressDialog &progress) {
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        QTest::keyClick(&progress, Qt::Key_Escape);
    });
    {
        const SlowSync slow;
        w.resultsButton("cmdSaveOutput")->click();
    }
    QCOMPARE(w.dialogs.texts(Kind::Error),
             std::vector<std::string>{"Writing " + path.toStdString() +
                                      " was cancelled. The file is as it was before."});
    QCOMPARE(FileBytes(path), QByteArray("old results"));
    // The pattern also matches longer names that begin with results.txt, so a temporary file named
    // after the target would be found.
    QCOMPARE(QDir(w.folder.path()).entryList({"results.txt*"}, QDir::Files),
             QStringList{"results.txt"});
}

// The generated main() needs only the class declaration, so test bodies may still follow it.
QTEST_MAIN(ResultsWindowTest)
// The wiring the program's main uses: no results window until a Compute needs one, then the
// same window for every later Compute.
void ResultsWindowTest::theProgramsWiringMakesTheWindowAtTheFirstComputeOnly() {
    QTemporaryDir folder;
    RecordingDialogs dialogs;
    ScriptedSaveDialog saveDialog;
    TestTextPrinter textPrinter;
    TfrmTemplate worksheet(dialogs, WorksheetOptions{ProgramWorksheetSettings,
                                                     {folder.filePath("zalk.txt"), {}, false}});
    // Declared after the dialogs and devices that the window is given, so it is destroyed before
    // them. It owns the window; the wiring receives a plain pointer from the function below, which
    // also counts how often a window is made.
    std::unique_ptr<TfrmTemplateResults> results;
    int made = 0;
    ConnectWindowsLazily(worksheet, dialogs, [&]() -> Result<QWidget *> {
        ++made;
        results = std::make_unique<TfrmTemplateResults>(
            dialogs, ResultsDevices{saveDialog, textPrinter, folder.filePath("register.sqlite")});
        return results.get();
    });
    worksheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&worksheet));
    QCOMPARE(made, 0);

    auto *retrospective = worksheet.findChild<QLineEdit *>("txtInput1");
    auto *prospective = worksheet.findChild<QLineEdit *>("txtInput2");
    auto *compute = worksheet.findChild<QPushButton *>("cmdCompute");
    QTest::keyClicks(retrospective, "20");
    QTest::keyClicks(prospective, "30");
    compute->click();
    QCOMPARE(made, 1);
    QVERIFY(results->isVisible());
    QVERIFY(!worksheet.isVisible());
    auto *memo = results->findChild<QPlainTextEdit *>("memoResults");
    // The inputs 20 and 30 give a report that contains this text once. After the second Compute it
    // must be there twice, which shows that the new report went into the same memo; the memo
    // pointer stays valid because the window was not made anew.
    QCOMPARE(memo->toPlainText().count("43 (38 to 51)"), 1);

    results->findChild<QPushButton *>("cmdReturn")->click();
    QVERIFY(worksheet.isVisible());
    compute->click();
    QCOMPARE(made, 1);
    QCOMPARE(memo->toPlainText().count("43 (38 to 51)"), 2);
    QVERIFY(dialogs.messages.empty());
}

// Choosing a name in the program's own save dialog: whether it asked to replace what is there.
namespace {
struct Chosen {
    QString path;
    bool askedToReplace = false;
};

Chosen chooseInTheSaveDialog(const QString &path) {
    Chosen chosen;
    // Queued before the dialog opens, because askSaveFileName() blocks: the timer fires inside the
    // dialog's own event loop. The inner timer is queued ahead of accept() for the same reason,
    // since accept() may itself wait on the question whether to replace the file.
    QTimer::singleShot(0, [&chosen] {
        // The cast is to QDialog because accept() is public there but protected in QFileDialog.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // A question, if one comes, is answered No and the dialog given up.
        QTimer::singleShot(0, [&chosen, dialog] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                chosen.askedToReplace = true;
                box->reject();
                dialog->reject();
            }
        });
        dialog->accept();
    });
    chosen.path = QtSaveFileDialog().askSaveFileName(nullptr, path, QStringLiteral("*.txt"));
    return chosen;
}
} // namespace

void ResultsWindowTest::theSaveDialogAsksToReplaceFilesButNotAFifo() {
    QTemporaryDir folder;
    const QString fifo = folder.filePath("reader");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Only a name is chosen and nothing is opened, so the FIFO needs no reader. It exists just as
    // the regular file below does, which leaves the kind of file as the reason for asking or not.
    const Chosen throughFifo = chooseInTheSaveDialog(fifo);
    QCOMPARE(throughFifo.path, fifo);
    QVERIFY(!throughFifo.askedToReplace);
    const QString file = folder.filePath("results.txt");
    WriteBytes(file, "earlier");
    QVERIFY(chooseInTheSaveDialog(file).askedToReplace);
}

#include "results_window_test.moc"
