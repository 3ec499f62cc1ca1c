/*
 * Drives the results window's print commands and checks what comes out. Some tests set
 * textPrinter.pdfPath and read the resulting PDF back through pdftotext; others name a CUPS queue
 * in PRINTER, trigger the menu item and ask the print service which job arrived. Those need the
 * queues set up beforehand and skip without them. A command that opens a modal dialog does not
 * return until the dialog closes, so the code that answers it is put on a zero-delay timer first
 * and runs inside the dialog's own event loop. Messages to the user land in w.dialogs, where the
 * tests read them.
 */
#include "printer_text_device.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <cups/cups.h>

using namespace zalk;
using Kind = RecordingDialogs::Kind;

namespace {

// findChild gives null when no action has this object name, and the callers use the result at
// once, so the name must match the window's own.
QAction *menuItem(TfrmTemplateResults &results, const char *name) {
    return results.findChild<QAction *>(QString::fromLatin1(name));
}

// The PDF's text as pdftotext lays it out on the 4.8-point pitch of an 8-point fixed-pitch font,
// one string per line, trailing blanks dropped. Text of another size would not line up.
QStringList pdfLines(const QString &pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-fixed"),
                                                QStringLiteral("4.8"), pdf, QStringLiteral("-")});
    // A failure comes back as a single line holding the tool's error output, so the caller's
    // comparison fails with the reason in view.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed: %1>")
                    .arg(QString::fromLocal8Bit(process.readAllStandardError()))};
    QStringList lines;
    for (QString line :
         QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines << line;
    }
    // pdftotext ends a page with a form feed, which trimmed() counts as blank, so this also
    // removes that last line. The callers rely on it when they compare the exact number of lines.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// The print queues that tests/support/test_printers.sh sets up; the print service picks the
// default printer from PRINTER.
const char *const AcceptingQueue = "zalk-test";
// The queue's name is part of the error texts the tests expect, so the two have to change
// together.
const char *const RefusingQueue = "zalk-refusing";
// Writes each job, after the print service's own PDF filter, to this file.
const char *const PdfQueue = "zalk-pdf";
const char *const PdfQueueOutput = "/var/spool/zalk-printed/job.pdf";

// Looks up the accepting queue alone and takes its presence to mean that the other two exist as
// well.
bool testQueuesReady() {
    return !QPrinterInfo::printerInfo(QString::fromLatin1(AcceptingQueue)).isNull();
}

// Sets PRINTER for as long as the object lives. The destructor also runs when a failed check
// returns early from a test, so the setting does not leak into the next one. The tests declare it
// before ProgramWindows, so the variable is in place while the windows are built and outlives
// them.
struct DefaultPrinterIs {
    explicit DefaultPrinterIs(const char *queue) { qputenv("PRINTER", queue); }
    ~DefaultPrinterIs() { qunsetenv("PRINTER"); }
};

// An id of 0 means that no job was found; CUPS numbers its jobs from 1.
struct PrintJob {
    int id = 0;
    QString title;
};

// Finished jobs are asked for too, because a job may be done before the test looks. An empty
// queue, or a failed query with its count of -1, skips the loop and leaves the id at 0.
PrintJob newestJob(const char *queue) {
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    PrintJob newest;
    // The order of the list does not matter: ids 7, 9 and 8 give 9.
    for (int i = 0; i < count; ++i)
        if (jobs[i].id > newest.id)
            newest = {jobs[i].id, QString::fromUtf8(jobs[i].title)};
    cupsFreeJobs(count, jobs);
    return newest;
}

// Waits until the print service has no job left to do on `queue` (a stuck queue fails the test
// when the file it should have written is missing).
void waitForQueue(const char *queue) {
    // At 300 looks with 100 ms between them, the wait gives up after about 30 seconds.
    for (int look = 0; look < 300; ++look) {
        cups_job_t *jobs = nullptr;
        const int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, jobs);
        // A failed query gives -1 and not 0, so it counts as still busy and the next look follows.
        if (active == 0)
            return;
        QTest::qWait(100);
    }
}

// The text of pages first to last of a PDF, as pdftotext lays it out.
QString pagesText(const QString &pdf, int first, int last) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(first),
                   QStringLiteral("-l"), QString::number(last), pdf, QStringLiteral("-")});
    // The file's name in the failure text keeps failed reads of two different files from comparing
    // equal.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed on %1>").arg(pdf);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString &pdf) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(60000);
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    const qsizetype at = info.indexOf(QStringLiteral("Pages:"));
    // Skips the six characters of the label and reads the rest of that line, so "Pages:   3" gives
    // 3. The result is -1 when pdfinfo printed no such line, for instance because the file is
    // missing.
    return at < 0 ? -1 : info.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
}

} // namespace

// Qt Test runs the private slots as separate tests. They share no members: a test that is not
// skipped builds its own ProgramWindows, so reports and recorded messages do not carry over.
class PrintTest : public QObject {
    Q_OBJECT

  private slots:
    void printAllPrintsTheReportAligned();
    void printSelectionPrintsOnlyTheSelectedCharacters();
    void printSelectionWithoutSelectionWarns();
    void missingDefaultPrinterIsReportedAndTheWindowGoesOn();
    void lineOf120CharactersFitsOneA4Line();
    void jobIsNamedWithTheProgramTitle();
    void refusingPrinterIsReported();
    void printServiceDownIsReported();
    void ctrlPPrintsAll();
    void refusingPrinterFromThePreviewIsReported();
    void documentPrintedSaysWhichJobItIs();
    void printedPagesAreTheExportedOnes();
};

void PrintTest::printAllPrintsTheReportAligned() {
    ProgramWindows w;
    w.compute();
    const QString pdf = w.folder.filePath("all.pdf");
    w.textPrinter.pdfPath = pdf;
    menuItem(*w.results, "mnuPrint")->trigger();
    QVERIFY(w.dialogs.messages.empty());

    const QStringList printed = pdfLines(pdf);
    QStringList expected = w.reportLines();
    // Blank lines are left out on both sides, so text and order are compared but not vertical
    // spacing. A null QString equals an empty one, which is why this call removes the empty lines.
    expected.removeAll(QString());
    QStringList found;
    for (const QString &line : printed)
        if (!line.trimmed().isEmpty())
            found << line;
    // Must come before the indexing below, which reads found at expected's positions.
    QCOMPARE(found.size(), expected.size());
    // Same order, same text from one left edge, so the columns stay aligned.
    const qsizetype indent = found[0].indexOf(QStringLiteral("ZIREDEVEV"));
    // Cutting the same margin off each line makes a line that is shifted by even one column fail.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(found[i].mid(indent), expected[i]);
}

void PrintTest::printSelectionPrintsOnlyTheSelectedCharacters() {
    ProgramWindows w;
    w.compute();
    QPlainTextEdit *memo = w.memoResults();
    const QString text = memo->toPlainText();
    const int start = static_cast<int>(text.indexOf(QStringLiteral("scores indicate GOOD")));
    // "(27 to 40)" is 10 characters long, so the end lies just past its closing bracket.
    const int end = static_cast<int>(text.indexOf(QStringLiteral("(27 to 40)"))) + 10;
    QTextCursor cursor(memo->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);

    const QString pdf = w.folder.filePath("selection.pdf");
    w.textPrinter.pdfPath = pdf;
    menuItem(*w.results, "mnuPrintSelection")->trigger();
    const QStringList printed = pdfLines(pdf);
    QCOMPARE(printed.size(), 4);
    // The selection starts in mid-line with the s of "scores", so that letter's column is the
    // page's left edge. The later lines must keep their own leading blank after it.
    const qsizetype indent = printed[0].indexOf(QLatin1Char('s'));
    QCOMPARE(printed[0].mid(indent), QStringLiteral("scores indicate GOOD proxy-rated memory"));
    QCOMPARE(printed[1], QString());
    QCOMPARE(printed[2].mid(indent),
             QStringLiteral(" T score for Retrospective Scale (+ 95% limits)=  43 (38 to 51)"));
    QCOMPARE(printed[3].mid(indent),
             QStringLiteral(" T score for Prospective Scale (+ 95% limits)  =  31 (27 to 40)"));
}

void PrintTest::printSelectionWithoutSelectionWarns() {
    ProgramWindows w;
    const QString pdf = w.folder.filePath("none.pdf");
    w.textPrinter.pdfPath = pdf;
    menuItem(*w.results, "mnuPrintSelection")->trigger();
    QCOMPARE(w.dialogs.texts(Kind::Warning),
             std::vector<std::string>{"You have not selected any text."});
    // The PDF path was set so that a print, had one been made in spite of the warning, would have
    // left a file here.
    QVERIFY(!QFile::exists(pdf));
}

void PrintTest::missingDefaultPrinterIsReportedAndTheWindowGoesOn() {
    // The queues show that the print service is up; with the service down the message would be the
    // one printServiceDownIsReported expects. No DefaultPrinterIs is used, since the test is about
    // having no default.
    if (!testQueuesReady())
        QSKIP("No test print queues (run the tests as root: tests/support/test_printers.sh).");
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("This machine has a default printer.");
    ProgramWindows w;
    w.compute();
    menuItem(*w.results, "mnuPrint")->trigger();
    QCOMPARE(
        w.dialogs.texts(Kind::Error),
        std::vector<std::string>{"There is no default printer. Set up a printer and try again."});
    QVERIFY(w.results->isVisible());
    w.resultsButton("cmdReturn")->click();
    QVERIFY(w.worksheet->isVisible());
}

void PrintTest::lineOf120CharactersFitsOneA4Line() {
    ProgramWindows w;
    // At 4.8 points a character the line takes 120 × 4.8 = 576 points of an A4 page's width of
    // about 595, so only narrow margins leave it whole. A wrapped line would show up as a second
    // line in the PDF.
    w.memoResults()->setPlainText(QString(120, QLatin1Char('x')));
    const QString pdf = w.folder.filePath("wide.pdf");
    w.textPrinter.pdfPath = pdf;
    menuItem(*w.results, "mnuPrint")->trigger();
    const QStringList printed = pdfLines(pdf);
    QCOMPARE(printed.size(), 1);
    QCOMPARE(printed[0].trimmed(), QString(120, QLatin1Char('x')));
}

void PrintTest::jobIsNamedWithTheProgramTitle() {
    if (!testQueuesReady())
        QSKIP("No test print queues (run the tests as root: tests/support/test_printers.sh).");
    DefaultPrinterIs printer(AcceptingQueue);
    ProgramWindows w;
    w.compute();
    // Noted before printing, because a job left by an earlier test would otherwise pass for this
    // one.
    const int before = newestJob(AcceptingQueue).id;
    menuItem(*w.results, "mnuPrint")->trigger();
    QVERIFY(w.dialogs.messages.empty());
    const PrintJob job = newestJob(AcceptingQueue);
    QVERIFY(job.id > before);
    QCOMPARE(job.title, QStringLiteral("ZIREDEVEV.EXE: Scoring and analysis program for the "
                                       "proxy-rating version of the ZALK"));
    // The job the print service took is told, so that it is never confused with one that went
    // nowhere.
    QCOMPARE(w.results->findChild<QLabel *>("statusLine")->text(),
             QStringLiteral("Sent to zalk-test as job %1").arg(job.id));
}

void PrintTest::refusingPrinterIsReported() {
    if (!testQueuesReady())
        QSKIP("No test print queues (run the tests as root: tests/support/test_printers.sh).");
    DefaultPrinterIs printer(RefusingQueue);
    ProgramWindows w;
    w.compute();
    menuItem(*w.results, "mnuPrint")->trigger();
    QCOMPARE(w.dialogs.texts(Kind::Error),
             std::vector<std::string>{
                 "The printer zalk-refusing is not accepting jobs, so nothing was printed."});
    QVERIFY(w.results->isVisible());
}

void PrintTest::printServiceDownIsReported() {
    // The print_service_down test runs this with the print service pointed at nothing.
    if (!qEnvironmentVariableIsSet("ZALK_TEST_PRINT_SERVICE_DOWN"))
        QSKIP("Run by the print_service_down test, which points CUPS_SERVER at nothing.");
    ProgramWindows w;
    w.compute();
    menuItem(*w.results, "mnuPrint")->trigger();
    QCOMPARE(
        w.dialogs.texts(Kind::Error),
        std::vector<std::string>{"The print service is not running, so nothing can be printed. "
                                 "Start the print service (CUPS) and try again."});
}

void PrintTest::ctrlPPrintsAll() {
    if (!testQueuesReady())
        QSKIP("No test print queues (run the tests as root: tests/support/test_printers.sh).");
    DefaultPrinterIs printer(AcceptingQueue);
    ProgramWindows w;
    w.compute();
    // focusWidget() is null while no window of the program is active, so the key press below has
    // to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(w.results.get()));
    const int before = newestJob(AcceptingQueue).id;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(w.dialogs.messages.empty());
    QVERIFY(newestJob(AcceptingQueue).id > before);
    QCOMPARE(menuItem(*w.results, "mnuPrint")->text(), QStringLiteral("Print All"));
}

void PrintTest::refusingPrinterFromThePreviewIsReported() {
    if (!testQueuesReady())
        QSKIP("No test print queues (run the tests as root: tests/support/test_printers.sh).");
    DefaultPrinterIs printer(RefusingQueue);
    ProgramWindows w;
    w.compute();
    bool printedFromPreview = false;
    // The preview's own print button, then its print dialog's Print, as a user does it.
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!preview)
            return;
        // Set before the preview's Print is triggered: that call blocks in the print dialog, and
        // this timer then fires inside it and accepts.
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        for (QAction *action : preview->findChildren<QAction *>())
            if (action->text() == QStringLiteral("Print")) {
                printedFromPreview = true;
                action->trigger();
                break;
            }
        // A preview left open would keep the menu item's trigger() below from returning.
        if (preview->isVisible())
            preview->reject();
    });
    menuItem(*w.results, "mnuPrintPreview")->trigger();
    // Without this check, a preview in which no Print action was found would look like a printing
    // fault.
    QVERIFY(printedFromPreview);
    QCOMPARE(w.dialogs.texts(Kind::Error).size(), 1u);
    // Only the start of the message is compared. It differs from the one in
    // refusingPrinterIsReported, which names a printer that is not accepting jobs.
    QVERIFY2(w.dialogs.texts(Kind::Error)[0].starts_with(
                 "The printer zalk-refusing did not take the job"),
             w.dialogs.texts(Kind::Error)[0].c_str());
}

// Print... and Preview's Print: the status line says which job the print service took.
void PrintTest::documentPrintedSaysWhichJobItIs() {
    if (!testQueuesReady())
        QSKIP("No test print queues (run the tests as root: tests/support/test_printers.sh).");
    DefaultPrinterIs printer(AcceptingQueue);
    ProgramWindows w;
    w.compute();
    for (const char *item : {"mnuPrintDocument", "mnuPrintPreview"}) {
        QTimer::singleShot(0, [] {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            // Serves both menu items, so it is set before the preview is tested for null. Print...
            // opens the print dialog directly: there is no preview, and this timer accepts the
            // dialog already open. For Preview, it accepts the dialog that the preview's Print
            // opens.
            QTimer::singleShot(0, [] {
                if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget()))
                    dialog->accept();
            });
            if (!preview)
                return;
            for (QAction *action : preview->findChildren<QAction *>())
                if (action->text() == QStringLiteral("Print"))
                    action->trigger();
        });
        menuItem(*w.results, item)->trigger();
        QVERIFY2(w.dialogs.messages.empty(), item);
        QCOMPARE(w.results->findChild<QLabel *>("statusLine")->text(),
                 QStringLiteral("Sent to zalk-test as job %1").arg(newestJob(AcceptingQueue).id));
    }
}

// Print... hands the print service the pages Export writes, with the dialog's page range and
// copies: the PDF queue's output is the exported document's pages 2 and 3, twice over.
void PrintTest::printedPagesAreTheExportedOnes() {
    if (!testQueuesReady())
        QSKIP("No test print queues (run the tests as root: tests/support/test_printers.sh).");
    DefaultPrinterIs printer(PdfQueue);
    ProgramWindows w;
    for (const auto &[retrospective, prospective] :
         {std::pair{"20", "30"}, {"25", "35"}, {"12", "18"}}) {
        // Three computations give three reports of one page each, so the page range 2-3 asked for
        // below really leaves a page out.
        w.field(1)->clear();
        w.field(2)->clear();
        w.compute(QString::fromLatin1(retrospective), QString::fromLatin1(prospective));
    }
    const QString exported = w.folder.filePath(QStringLiteral("exported.pdf"));
    w.saveDialog.answers = {exported};
    menuItem(*w.results, "mnuExportPdf")->trigger();
    QCOMPARE(pageCount(exported), 3);

    // The queue writes to one fixed path, so a file from an earlier job could otherwise pass for
    // this one.
    QFile::remove(QString::fromLatin1(PdfQueueOutput));
    bool answered = false;
    QString refusal;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto *pages = dialog->findChild<QRadioButton *>(QStringLiteral("pagesRadioButton"));
        auto *range = dialog->findChild<QLineEdit *>(QStringLiteral("pagesLineEdit"));
        auto *copies = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
        auto *collate = dialog->findChild<QCheckBox *>(QStringLiteral("collate"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        // These object names belong to Qt's own print dialog. If one is not found, the dialog is
        // closed and answered stays false, so the test fails instead of hanging.
        if (!pages || !range || !copies || !collate || !buttons) {
            dialog->reject();
            return;
        }
        pages->setChecked(true);
        range->setText(QStringLiteral("2-3"));
        copies->setValue(2);
        // Collated copies come out as pages 2, 3, 2, 3, which the comparisons of printed pages 1-2
        // and 3-4 at the end depend on.
        collate->setChecked(true);
        answered = true;
        // A refusal of the answers comes as a message box over the dialog: note it, close it.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                refusal = box->text();
                box->close();
            }
        });
        // click() does not return while a message box is open, which is why the timer that closes
        // the box is set first.
        buttons->button(QDialogButtonBox::Ok)->click();
        if (dialog->isVisible()) // the dialog refused the answers
            dialog->reject();
    });
    menuItem(*w.results, "mnuPrintDocument")->trigger();
    QVERIFY(answered);
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    QVERIFY2(w.dialogs.messages.empty(),
             w.dialogs.messages.empty() ? "" : w.dialogs.messages[0].text.c_str());
    QCOMPARE(w.results->findChild<QLabel *>("statusLine")->text(),
             QStringLiteral("Sent to zalk-pdf as job %1").arg(newestJob(PdfQueue).id));
    // The status line tells that the job was taken, not that it is done; the file is complete only
    // once the queue has worked it off.
    waitForQueue(PdfQueue);

    const QString printed = QString::fromLatin1(PdfQueueOutput);
    // Two pages in two copies make four.
    QCOMPARE(pageCount(printed), 4);
    const QString asked = pagesText(exported, 2, 3);
    // Makes sure that the text to compare with is really that of pages 2 and 3, and not a failure
    // text.
    QVERIFY(asked.contains(QStringLiteral("Page 2 of 3")) &&
            asked.contains(QStringLiteral("Page 3 of 3")));
    QCOMPARE(pagesText(printed, 1, 2), asked);
    QCOMPARE(pagesText(printed, 3, 4), asked);
}

QTEST_MAIN(PrintTest)
#include "print_test.moc"
