/*
 * Takes scores through the windows into the clinical PDF and reads the file back with pdftotext,
 * pdfinfo, pdffonts and pdftoppm, to hold its text, metadata, fonts and drawn chart against what
 * was entered. The same document is made by export, by printing to a file and by the command-line
 * scorer, and the tests compare these ways with one another. A handler for a modal dialog is
 * registered with WhenDialogOpens before the menu item is triggered, because trigger() returns
 * only after the dialog has closed. Warnings, errors and questions are read from w.dialogs, which
 * also supplies scripted answers.
 */
#include "full_disk.h"
#include "hang_guard.h"
#include "program_config.h"
#include "report_document.h"
#include "results_report.h"
#include "window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <sys/stat.h>

using namespace zalk;
using Kind = RecordingDialogs::Kind;

namespace {

// Runs a tool for at most 60 seconds and returns its output. A tool that cannot start, runs too
// long or exits with an error gives a "<... failed: ...>" text instead, so the caller's check
// fails and shows why.
QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return "<" + program +
               " failed: " + QString::fromLocal8Bit(process.readAllStandardError()) + ">";
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Blanks in a row count as one, so text is compared by its words and figures.
QString squeezed(const QString &text) {
    // simplified() turns line breaks and form feeds into single blanks too, so one contains() can
    // match a phrase that runs over several lines. Column positions are lost, so tests of
    // alignment need the raw text.
    return text.simplified();
}

// The pages in the result are separated by form feeds, on which eachReportCarriesItsOwnCase splits
// it.
QString pdfText(const QString &pdf) {
    return run("pdftotext", {"-layout", pdf, "-"});
}

// Leaves one answer in the save dialog's script, for this one export. Success is not checked here,
// because several callers expect a refusal; they look at the file or at the recorded messages.
void exportPdf(ProgramWindows &w, ScriptedSaveDialog &dialog, const QString &path) {
    dialog.answers = {path};
    w.results->findChild<QAction *>("mnuExportPdf")->trigger();
}

// The section the window holds for one Compute of these entries, without notes.
ReportSection sectionFor(const std::string &r, const std::string &p, double rv, double pv) {
    // Takes each entry twice, as typed for the report's lines and as a number for the scores. The
    // two must agree, or lines and chart would describe different results.
    ReportSection section;
    section.scores = ComputeScaleScores(rv, pv, {});
    section.lines =
        BuildResultsReport(ProgramReportWorksheet({}, r, p), section.scores, false, ".").lines;
    return section;
}

// The value -1 means not found. The lowest axis start the tests expect is 0, so -1 misses any
// plotted score by more than the tolerance of 0.5 and fails the comparison.
struct Found {
    double t = -1;
    double lower = -1;
    double upper = -1;
};

// Reads one scale's point and bar off the rendered page: the bar is the dark run along the
// row's centre line, the point the columns dark over most of the point's height.
Found readRow(const QImage &page, const ChartPlacement &chart, int row, double dpi) {
    // The layout counts in points, 72 to the inch, and the image in pixels. At 150 dpi a row
    // centre at 300 points lies at pixel 300 × 150 / 72 = 625.
    const double toPixel = dpi / 72.0;
    const int y = qRound(chart.rowCentres[row] * toPixel);
    // Starting and ending two pixels inside the plot keeps lines drawn on its edges from being
    // read as part of the bar.
    const int left = qRound(chart.plot.left() * toPixel) + 2;
    const int right = qRound(chart.plot.right() * toPixel) - 2;
    const int reach = qRound(4.5 * toPixel);
    // Greys of 100 and lighter count as background, so pale lines and soft edges do not lengthen
    // the bar.
    const auto dark = [&](int x, int yy) { return qGray(page.pixel(x, yy)) < 100; };
    // Turns a pixel column back into a score, the reverse of drawing it on the linear axis. On an
    // axis from 10 to 90, a column a quarter of the way across reads 10 + 0.25 × 80 = 30.
    const auto tAt = [&](double x) {
        return chart.axis.low + (x / toPixel - chart.plot.left()) / chart.plot.width() *
                                    (chart.axis.high - chart.axis.low);
    };
    Found found;
    int first = -1, last = -1;
    double pointSum = 0;
    int pointColumns = 0;
    for (int x = left; x <= right; ++x) {
        if (dark(x, y)) {
            // The first dark column stays as the lower end while the last one moves along; a gap
            // between them, such as a change of shade at the point, does not end the bar.
            first = first < 0 ? x : first;
            last = x;
        }
        int column = 0;
        for (int yy = y - reach; yy <= y + reach; ++yy)
            column += dark(x, yy);
        // At 150 dpi reach is 9 pixels, so a column covers 19 of them and counts as the point's
        // when at least 15 are dark (1.6 × 9 = 14.4). The bar has to be thinner than that for the
        // two to be told apart.
        if (column >= 1.6 * reach) {
            pointSum += x;
            ++pointColumns;
        }
    }
    if (first >= 0) {
        found.lower = tAt(first);
        found.upper = tAt(last);
    }
    // The mean of the point's columns is its centre, so the size of the point does not shift the
    // reading.
    if (pointColumns > 0)
        found.t = tAt(pointSum / pointColumns);
    return found;
}

// Runs `act` on the modal dialog of type T once it is up.

} // namespace

// The slots are separate tests without shared members. Qt Test pairs a slot with the one of the
// same name ending in _data and runs it once for each row added there.
class ReportDocumentTest : public QObject {
    Q_OBJECT

  private slots:
    void exportHoldsEveryLineHeaderPagesAndProvenance();
    void chartShowsEachScoreAndLimitsWhereTheFiguresSay_data();
    void chartShowsEachScoreAndLimitsWhereTheFiguresSay();
    void everyComputeHasItsOwnSection();
    void previewAndPrintDialogOpenAndCloseWithoutPrinting();
    void printToAFileGivesTheSameDocument();
    void printToAFifoThatNothingReadsNeverFreezesTheWindow();
    void printToAnExistingFileAsksBeforeReplacingIt();
    void commandLineDocumentHasTheSameText();
    void failedExportKeepsTheEarlierFile();
    void noReportNoDocument();
    void documentFollowsEditedAndDeletedReports();
    void caseDetailsStandOnEveryPageAndInTheMetadata();
    void eachReportCarriesItsOwnCase();
    void anImpossibleDateIsRefusedAndTheDialogStays();
    void aDateAfterTodayIsRefusedAndAnUnlikelyAgeAsked();
    void everyCharacterTypedIsDrawnAndInTheText();
    void characterWithoutAnyGlyphIsNamed();
    void longNotesWrapUnderTheNotes();
    void nameWithoutExtensionGetsPdf();
    void commandLineDocumentFootersTimesAndCase();
};

void ReportDocumentTest::exportHoldsEveryLineHeaderPagesAndProvenance() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    // Set before compute(), because the report takes in the notes as they stand when it is
    // computed.
    w.worksheet->findChild<QPlainTextEdit *>("memoComments")->setPlainText("Informant: spouse");
    w.compute();
    const QString pdf = w.folder.filePath("results.pdf");
    exportPdf(w, dialog, pdf);
    QCOMPARE(dialog.proposed, QStringList{"results.pdf"});
    QCOMPARE(dialog.filters, QStringList{"*.pdf"});
    QVERIFY(w.dialogs.messages.empty());
    const QString text = squeezed(pdfText(pdf));
    for (const QString &line : w.reportLines())
        QVERIFY2(line.trimmed().isEmpty() || text.contains(squeezed(line)), qPrintable(line));
    QVERIFY(text.contains(QRegularExpression("Scored \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d")));
    QVERIFY(text.contains("Page 1 of 1"));
    for (const std::string &line : ProvenanceLines())
        QVERIFY2(text.contains(squeezed(QString::fromStdString(line))), line.c_str());
    QVERIFY(text.contains(
        "Retrospective reliability 0.83, Prospective reliability 0.87, Total reliability 0.92"));
    // Every font is embedded, so the filed document reads the same anywhere.
    const QStringList fonts =
        run("pdffonts", {pdf}).split('\n').mid(2).filter(QRegularExpression("\\S"));
    // pdffonts prints two heading lines, which mid(2) skips, and the filter drops the empty line
    // at the end. An empty list would let the loop below pass without looking at a single font.
    QVERIFY(!fonts.isEmpty());
    for (const QString &font : fonts)
        QVERIFY2(font.contains(QRegularExpression("\\byes\\b")), qPrintable(font));
}

void ReportDocumentTest::chartShowsEachScoreAndLimitsWhereTheFiguresSay_data() {
    // The column names and types must match the QFETCH calls in the test itself.
    QTest::addColumn<QString>("retrospective");
    QTest::addColumn<QString>("prospective");
    QTest::addColumn<int>("axisLow");
    QTest::newRow("20 and 30") << "20"
                               << "30" << 10;
    QTest::newRow("8 and 40") << "8"
                              << "40" << 10;
    // The limit below 10 makes the axis start at 0 instead of 10, so this row also checks that the
    // points are placed by the axis in use and not by a fixed one.
    QTest::newRow("40.99 twice: a limit below 10") << "40.99"
                                                   << "40.99" << 0;
}

void ReportDocumentTest::chartShowsEachScoreAndLimitsWhereTheFiguresSay() {
    QFETCH(QString, retrospective);
    QFETCH(QString, prospective);
    QFETCH(int, axisLow);
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute(retrospective, prospective);
    const QString pdf = w.folder.filePath("chart.pdf");
    exportPdf(w, dialog, pdf);
    constexpr double Dpi = 150;
    const QString prefix = w.folder.filePath("page");
    // With -singlefile the tool writes page.png without a page number in the name, which is the
    // file loaded next.
    run("pdftoppm", {"-r", QString::number(Dpi), "-gray", "-png", "-f", "1", "-l", "1",
                     "-singlefile", pdf, prefix});
    const QImage page(prefix + ".png");
    QVERIFY(!page.isNull());

    // Rebuilt here to match the report the window holds, because the layout made from it says
    // where on the rendered page the chart is looked for. A different section could put the chart
    // elsewhere.
    const ReportSection section = sectionFor(retrospective.toStdString(), prospective.toStdString(),
                                             retrospective.toDouble(), prospective.toDouble());
    const ReportDocumentLayout layout = LayOutReportDocument(LocalePaperSize(), {section});
    QCOMPARE(layout.charts.size(), std::size_t{1});
    const ChartPlacement &chart = layout.charts[0];
    QCOMPARE(chart.axis.low, axisLow);
    const auto scales = ProfileScales(section.scores);
    // Row 0 to 2 means the same scale in rowCentres and in ProfileScales, so one index serves for
    // both.
    for (int row = 0; row < 3; ++row) {
        const Found found = readRow(page, chart, row, Dpi);
        const QString what = QString::fromStdString(scales[row].name);
        // Half a T-score unit allows for the rounding to whole pixels here and in the two limits
        // below.
        QVERIFY2(std::abs(found.t - scales[row].t) < 0.5,
                 qPrintable(what + " T " + QString::number(found.t)));
        QVERIFY2(std::abs(found.lower - scales[row].lower) < 0.5,
                 qPrintable(what + " lower " + QString::number(found.lower)));
        QVERIFY2(std::abs(found.upper - scales[row].upper) < 0.5,
                 qPrintable(what + " upper " + QString::number(found.upper)));
    }
}

void ReportDocumentTest::everyComputeHasItsOwnSection() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute("20", "30");
    w.resultsButton("cmdReturn")->click();
    w.field(1)->clear();
    w.field(2)->clear();
    w.compute("8", "40");
    const QString pdf = w.folder.filePath("two.pdf");
    exportPdf(w, dialog, pdf);
    const QString text = squeezed(pdfText(pdf));
    QVERIFY(text.contains("Page 1 of 2"));
    QVERIFY(text.contains("Page 2 of 2"));
    QCOMPARE(text.count("T-score profile with 95% limits"), 2);
    // The first pair of figures belongs to the report computed first, so this checks that the
    // sections keep the order of computing.
    QVERIFY(text.indexOf("43 (38 to 51)") < text.indexOf("71 (61 to 74)"));
    QVERIFY(!text.contains(QString(36, '-'))); // the memo's separator is not a line of the document
}

void ReportDocumentTest::previewAndPrintDialogOpenAndCloseWithoutPrinting() {
    ProgramWindows w;
    w.compute();
    bool previewShown = false;
    // The handler runs while trigger() is still waiting. It notes that the preview was up and then
    // closes it, without which trigger() would not return.
    WhenDialogOpens<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
        previewShown = preview->isVisible();
        preview->reject();
    });
    w.results->findChild<QAction *>("mnuPrintPreview")->trigger();
    bool printDialogShown = false;
    WhenDialogOpens<QPrintDialog>([&](QPrintDialog *print) {
        printDialogShown = print->isVisible();
        print->reject();
    });
    w.results->findChild<QAction *>("mnuPrintDocument")->trigger();
    QVERIFY(previewShown);
    QVERIFY(printDialogShown);
    QVERIFY(w.dialogs.messages.empty());
}

void ReportDocumentTest::printToAFileGivesTheSameDocument() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute();
    const QString printed = w.folder.filePath("printed.pdf");
    // As a user does it: the dialog's printer list offers printing to a PDF file.
    WhenDialogOpens<QPrintDialog>([&](QPrintDialog *print) {
        auto *printers = print->findChild<QComboBox *>("printers");
        QVERIFY(printers);
        // The entry's wording and the object names come from Qt's own print dialog, so a Qt that
        // words or names them differently breaks this step.
        printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
        print->findChild<QLineEdit *>("filename")->setText(printed);
        print->accept();
    });
    w.results->findChild<QAction *>("mnuPrintDocument")->trigger();
    QVERIFY2(w.dialogs.messages.empty(),
             w.dialogs.messages.empty() ? "" : w.dialogs.messages[0].text.c_str());
    const QString exported = w.folder.filePath("exported.pdf");
    exportPdf(w, dialog, exported);
    QCOMPARE(squeezed(pdfText(printed)), squeezed(pdfText(exported)));
}

namespace {
// Chooses printing to `file` in the print dialog and presses its Print button, as a user does.
void printToFileByButton(QPrintDialog *print, const QString &file) {
    auto *printers = print->findChild<QComboBox *>("printers");
    // A failed QVERIFY returns from this helper only, not from the test that called it, though the
    // test is still marked as failed.
    QVERIFY(printers);
    printers->setCurrentIndex(printers->findText("Print to File (PDF)"));
    print->findChild<QLineEdit *>("filename")->setText(file);
    // Pressing the button, instead of calling accept(), takes the way that includes the dialog's
    // checks of the file, which the callers are about.
    print->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}
} // namespace

// The print dialog's own check of a file opens it, which waits for ever on a FIFO nothing reads.
void ReportDocumentTest::printToAFifoThatNothingReadsNeverFreezesTheWindow() {
    ProgramWindows w;
    w.compute();
    const QString fifo = w.folder.filePath("fifo");
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    WhenDialogOpens<QPrintDialog>([&](QPrintDialog *print) { printToFileByButton(print, fifo); });
    {
        // The guard's scope covers the trigger alone, the one call here that could wait for ever;
        // the checks after it run outside.
        HangGuard guard;
        w.results->findChild<QAction *>("mnuPrintDocument")->trigger();
    }
    // The message has to come in place of an attempt to write, since opening a FIFO for writing
    // waits until something reads it.
    QCOMPARE(w.dialogs.texts(Kind::Error),
             std::vector<std::string>{"Cannot create the file " + fifo.toStdString() +
                                      ":\nIt is a FIFO that no program is reading."});
}

void ReportDocumentTest::printToAnExistingFileAsksBeforeReplacingIt() {
    ProgramWindows w;
    w.compute();
    const QString file = w.folder.filePath("kept.pdf");
    WriteBytes(file, "earlier");
    bool stillOpen = false;
    WhenDialogOpens<QPrintDialog>([&](QPrintDialog *print) {
        printToFileByButton(print, file); // answered No
        // After a No the print dialog must still be open, so that the user can choose another
        // name. The handler then closes it itself.
        stillOpen = print->isVisible();
        print->reject();
    });
    w.results->findChild<QAction *>("mnuPrintDocument")->trigger();
    QVERIFY(stillOpen);
    QCOMPARE(w.dialogs.texts(Kind::Confirm),
             std::vector<std::string>{file.toStdString() +
                                      " already exists.\rDo you want to replace it?"});
    // The old bytes show that the file was not opened for writing before the question was
    // answered.
    QCOMPARE(FileBytes(file), QByteArray("earlier"));

    // The same steps with Yes scripted. The dialog now closes by itself, so this handler needs no
    // reject().
    w.dialogs.answers = {true};
    WhenDialogOpens<QPrintDialog>([&](QPrintDialog *print) { printToFileByButton(print, file); });
    w.results->findChild<QAction *>("mnuPrintDocument")->trigger();
    // A PDF file starts with these characters, so the earlier text has been replaced by a
    // document.
    QVERIFY(FileBytes(file).startsWith("%PDF-"));
    QCOMPARE(w.results->findChild<QLabel *>("statusLine")->text(), "Printed to " + file);
}

void ReportDocumentTest::commandLineDocumentHasTheSameText() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute();
    const QString exported = w.folder.filePath("window.pdf");
    exportPdf(w, dialog, exported);
    const QString command = w.folder.filePath("command.pdf");
    QProcess score;
    // Fixes the program's locale, so that its figures are written with a decimal point whatever
    // the machine's own setting is.
    score.setProcessEnvironment([] {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", "C");
        return environment;
    }());
    score.start(ZALK_SCORE_PATH, {"20", "30", "--pdf", command});
    QVERIFY(score.waitForFinished(60000));
    QCOMPARE(score.exitCode(), 0);
    // The two documents are scored at different moments, so date and time are cut out before
    // comparing. A zone offset written after the time stays in and is compared.
    const auto withoutTime = [](QString text) {
        return squeezed(
            text.remove(QRegularExpression("Scored \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d")));
    };
    QCOMPARE(withoutTime(pdfText(command)), withoutTime(pdfText(exported)));
}

void ReportDocumentTest::failedExportKeepsTheEarlierFile() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute();
    // The folder "missing" does not exist, so the file cannot be created, and the message has to
    // name the path.
    exportPdf(w, dialog, w.folder.filePath("missing/results.pdf"));
    QCOMPARE(w.dialogs.texts(Kind::Error).size(), 1u);
    QVERIFY(w.dialogs.texts(Kind::Error)[0].find("missing/results.pdf") != std::string::npos);

    FullDisk disk;
    if (!disk.ready())
        QSKIP(disk.skipReason.c_str());
    const QString path = QString::fromStdString(disk.path("results.pdf"));
    // Written before the disk is filled, because afterwards there would be no room for it.
    WriteBytes(path, "earlier document");
    disk.fill();
    exportPdf(w, dialog, path);
    QCOMPARE(w.dialogs.texts(Kind::Error).size(), 2u);
    QVERIFY(w.dialogs.texts(Kind::Error)[1].find("No space left on device") != std::string::npos);
    // The old document can survive only if the export does not empty the file before the new
    // content is completely written.
    QCOMPARE(FileBytes(path), QByteArray("earlier document"));
}

void ReportDocumentTest::noReportNoDocument() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute();
    w.resultsButton("cmdClearResults")->click();
    exportPdf(w, dialog, w.folder.filePath("empty.pdf"));
    QCOMPARE(w.dialogs.texts(Kind::Warning),
             std::vector<std::string>{"There are no results to put in a document."});
    // No proposed name was recorded, so the warning came before the user was asked for a file.
    QVERIFY(dialog.proposed.isEmpty());
    QVERIFY(!QFile::exists(w.folder.filePath("empty.pdf")));
}

namespace {
// Types `text` into the results window's report right after the first `after` it holds.
void typeIntoReportAfter(ProgramWindows &w, const QString &after, const QString &text) {
    QPlainTextEdit *memo = w.memoResults();
    QTextCursor cursor(memo->document());
    // The text in `after` must occur in the report: indexOf gives -1 otherwise, and the typing
    // would land in the wrong place.
    cursor.setPosition(static_cast<int>(memo->toPlainText().indexOf(after) + after.size()));
    memo->setTextCursor(cursor);
    // Sent as key presses, so the edit reaches the window the same way as a user's typing.
    QTest::keyClicks(memo, text);
}

void computeWithNotes(ProgramWindows &w, const QString &notes, const QString &r, const QString &p) {
    // After an earlier computation the results window is in front, and the worksheet has to be
    // brought back before its fields are filled.
    if (w.results->isVisible())
        w.resultsButton("cmdReturn")->click();
    // Set even when the notes are empty, so that those of the report before do not carry over into
    // this one.
    w.worksheet->findChild<QPlainTextEdit *>("memoComments")->setPlainText(notes);
    w.field(1)->clear();
    w.field(2)->clear();
    w.compute(r, p);
}

QString pdfInfo(const QString &pdf) {
    return run("pdfinfo", {pdf});
}

// Returns the exit code, a colon and the error output as one string. "0:" is a run that succeeded
// and reported nothing, and "2:zalk-score: ..." one that was refused with a message.
QString zalkScore(const QStringList &arguments, const QMap<QString, QString> &environment = {}) {
    QProcess score;
    auto variables = QProcessEnvironment::systemEnvironment();
    variables.insert("LC_ALL", "C");
    // Inserted after LC_ALL, so a caller can replace the C locale with its own, as the German case
    // does.
    for (auto it = environment.begin(); it != environment.end(); ++it)
        variables.insert(it.key(), it.value());
    score.setProcessEnvironment(variables);
    score.start(ZALK_SCORE_PATH, arguments);
    score.waitForFinished(60000);
    return QString::number(score.exitCode()) + ":" +
           QString::fromUtf8(score.readAllStandardError());
}
} // namespace

void ReportDocumentTest::documentFollowsEditedAndDeletedReports() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    computeWithNotes(w, "Patient A", "20", "30");
    computeWithNotes(w, "Patient B", "8", "40");
    computeWithNotes(w, "Patient C", "25", "25");
    typeIntoReportAfter(w, "Patient B", " CORRECTED");
    // Patient C's report deleted by hand, separator and all.
    QPlainTextEdit *memo = w.memoResults();
    const QString all = memo->toPlainText();
    QTextCursor cursor(memo->document());
    // The last separator starts the newest report, and the step back by one takes the line break
    // before it as well. The selection then runs to the end of the text, so the window ends with
    // the last line of Patient B's report.
    cursor.setPosition(static_cast<int>(all.lastIndexOf(QString(36, '-'))) - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    const QString pdf = w.folder.filePath("edited.pdf");
    exportPdf(w, dialog, pdf);
    const QString text = squeezed(pdfText(pdf));
    QVERIFY(text.contains("Patient A"));
    QVERIFY(text.contains("Patient B CORRECTED"));
    QVERIFY(!text.contains("Patient C"));
    // Three reports were computed and one was deleted, so two charts are left.
    QCOMPARE(text.count("T-score profile with 95% limits"), 2);
    // The note stands beside the edited report's chart only.
    QCOMPARE(text.count(squeezed(QString::fromStdString(std::string(EditedReportNote)))), 1);
    // The first 30 characters are enough to find the note. Coming after "Patient B", it cannot be
    // standing in Patient A's section, which is earlier.
    QVERIFY(text.indexOf(QString::fromStdString(std::string(EditedReportNote)).left(30)) >
            text.indexOf("Patient B"));
    // Deleting every report leaves no document.
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    exportPdf(w, dialog, w.folder.filePath("none.pdf"));
    QCOMPARE(w.dialogs.texts(Kind::Warning),
             std::vector<std::string>{"There are no results to put in a document."});
    // Typed into the emptied window: text of no report, said to be so, with no chart.
    QTest::keyClicks(memo, "Cancelled - wrong patient");
    const QString loose = w.folder.filePath("loose.pdf");
    exportPdf(w, dialog, loose);
    const QString looseText = squeezed(pdfText(loose));
    QVERIFY(looseText.contains(squeezed(QString::fromStdString(std::string(LooseTextNote)))));
    QVERIFY(looseText.contains("Cancelled - wrong patient"));
    QVERIFY(!looseText.contains("T-score profile") && !looseText.contains("Case:"));
}

namespace {
// The case details dialog as a user fills it: `fill` types into it; the reports ticked are
// the newest unless `tickAll`.
void enterCaseDetails(ProgramWindows &w, std::function<void(QDialog *)> fill,
                      bool tickAll = false) {
    WhenDialogOpens<QDialog>([fill, tickAll](QDialog *details) {
        // Any QDialog would satisfy the handler's type, so the object name confirms that the right
        // one opened.
        QCOMPARE(details->objectName(), QStringLiteral("dlgCaseDetails"));
        fill(details);
        if (tickAll) {
            auto *reports = details->findChild<QListWidget *>("lstReports");
            // Stops before the last row, the newest report, which is ticked already. With three
            // reports this ticks rows 0 and 1.
            for (int row = 0; row + 1 < reports->count(); ++row)
                reports->item(row)->setCheckState(Qt::Checked);
        }
        details->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    w.results->findChild<QAction *>("mnuCaseDetails")->trigger();
}
} // namespace

void ReportDocumentTest::caseDetailsStandOnEveryPageAndInTheMetadata() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    for (const char *r : {"20", "21", "22"})
        computeWithNotes(w, "", r, "30");
    QVERIFY(QTest::qWaitForWindowActive(w.results.get()));
    enterCaseDetails(
        w,
        [](QDialog *details) {
            // Tab runs down the form as it is read.
            QStringList order;
            // Walks the focus chain from the case identifier and collects what Tab stops at,
            // leaving out Qt's internal widgets, whose names start with "qt_". The chain is a
            // ring, so with fewer than seven stops it would come round again and the repeat would
            // show in the comparison.
            for (QWidget *at = details->findChild<QWidget *>("txtCaseId"); order.size() < 7;
                 at = at->nextInFocusChain())
                if ((at->focusPolicy() & Qt::TabFocus) && !at->objectName().startsWith("qt_"))
                    order << at->objectName();
            QCOMPARE(order,
                     (QStringList{"txtCaseId", "txtInformantName", "txtInformantRelationship",
                                  "txtDateOfBirth", "txtAssessedOn", "txtExaminer", "lstReports"}));
            details->findChild<QLineEdit *>("txtCaseId")->setText("B-17");
            auto *name = details->findChild<QLineEdit *>("txtInformantName");
            QTest::keyClicks(name, "Anna Berg-Nov");
            // A key whose text is a letter beyond ASCII, as a keyboard layout sends it.
            QTest::sendKeyEvent(QTest::Click, name, Qt::Key_Aacute, QString::fromUtf8("\u00e1"),
                                Qt::NoModifier);
            // Completes the surname round the accented letter. The text expected in the PDF holds
            // all three parts together, so a key press that was dropped would be noticed.
            QTest::keyClicks(name, "k");
            details->findChild<QLineEdit *>("txtInformantRelationship")->setText("daughter");
            // The date typed in one go, as it is read.
            QTest::keyClicks(details->findChild<QLineEdit *>("txtAssessedOn"), "2025-03-14");
            details->findChild<QLineEdit *>("txtExaminer")->setText("Dr. Ode");
        },
        true);
    const QString pdf = w.folder.filePath("case.pdf");
    exportPdf(w, dialog, pdf);
    const QString text = squeezed(pdfText(pdf));
    // Three reports stand on three pages and all of them were ticked, so the heading must appear
    // three times.
    QCOMPARE(text.count(QString::fromUtf8("Case: B-17 Informant: Anna Berg-Nov\u00e1k (daughter)")),
             3);
    QCOMPARE(text.count("Assessed: 2025-03-14 Examiner: Dr. Ode"), 3);
    QVERIFY(text.contains("Page 3 of 3"));
    const QString info = pdfInfo(pdf);
    // The case identifier belongs in the title, subject and keywords, and the examiner is given as
    // the author.
    QVERIFY2(info.contains(QString::fromUtf8("ZALK \u2013 B-17")), qPrintable(info));
    QVERIFY(info.contains(QRegularExpression("Author:\\s+Dr. Ode")));
    QVERIFY(info.contains(QRegularExpression("Subject:\\s+.*case B-17, assessed 2025-03-14")));
    QVERIFY(info.contains(QRegularExpression("Keywords:\\s+.*B-17")));
    // The details belong to these reports: Clear Results forgets them.
    w.resultsButton("cmdClearResults")->click();
    computeWithNotes(w, "", "20", "30");
    exportPdf(w, dialog, pdf);
    // The second export goes to the same path, so this also fails if the earlier document was left
    // in place.
    QVERIFY(!pdfText(pdf).contains("B-17"));
    QVERIFY(!pdfInfo(pdf).contains("B-17"));
}

// Case details given after one person's report stay that report's: the next person's report
// is not headed with them, no date is recorded unless typed, and a document mixing the two asks.
void ReportDocumentTest::eachReportCarriesItsOwnCase() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    computeWithNotes(w, "", "20", "30");
    // One report exists at this point and it is ticked as the newest, so the details go to it and
    // not to the report computed next.
    enterCaseDetails(w, [](QDialog *details) {
        details->findChild<QLineEdit *>("txtCaseId")->setText("CASE-A");
    });
    computeWithNotes(w, "", "31", "9");
    const QString pdf = w.folder.filePath("two.pdf");
    exportPdf(w, dialog, pdf);
    QVERIFY(!QFile::exists(pdf)); // the question was answered No
    QCOMPARE(w.dialogs.texts(Kind::Confirm),
             std::vector<std::string>{"This document holds reports of different cases (CASE-A, no "
                                      "case details), each page headed with its own.\rMake the "
                                      "document anyway?"});
    // The question's default is No, so a hasty Enter does not make a document of mixed cases.
    QCOMPARE(w.dialogs.confirmDefaults.back(), Dialogs::Default::No);
    w.dialogs.answers = {true};
    exportPdf(w, dialog, pdf);
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    // A form feed also follows the last page, so the split can give one more, empty element; hence
    // at least two and not exactly two.
    QVERIFY(pages.size() >= 2);
    QVERIFY(pages[0].contains("Case: CASE-A") && pages[0].contains("RETROSPECTIVE scale= 20"));
    QVERIFY(!pages[1].contains("Case:") && pages[1].contains("RETROSPECTIVE scale= 31"));
    QVERIFY(!pdfText(pdf).contains("Assessed:"));
    QVERIFY(!pdfInfo(pdf).contains("CASE-A")); // the document as a whole is of no one case
}

void ReportDocumentTest::anImpossibleDateIsRefusedAndTheDialogStays() {
    ProgramWindows w;
    w.compute();
    bool stayed = false;
    WhenDialogOpens<QDialog>([&](QDialog *details) {
        // Has the right form, but February has no 30th day, so checking the pattern alone would
        // let it through.
        QTest::keyClicks(details->findChild<QLineEdit *>("txtAssessedOn"), "2025-02-30");
        details->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        stayed = details->isVisible();
        // A real leap day, which the same check has to accept. The single warning expected below
        // shows that it did.
        details->findChild<QLineEdit *>("txtAssessedOn")->setText("2024-02-29");
        // The blanks at both ends must be gone from the stored identifier, which is compared with
        // "K-42" below.
        details->findChild<QLineEdit *>("txtCaseId")->setText("  K-42  ");
        details->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    w.results->findChild<QAction *>("mnuCaseDetails")->trigger();
    QVERIFY(stayed);
    QCOMPARE(w.dialogs.texts(Kind::Warning),
             std::vector<std::string>{"The assessment date 2025-02-30 is not a date written "
                                      "YYYY-MM-DD, such as 2026-03-14."});
    const std::vector<ReportSection> sections = w.results->clinicalDocument();
    QCOMPARE(sections.back().details.assessedOn, std::string("2024-02-29"));
    QCOMPARE(sections.back().details.caseId, std::string("K-42"));
}

// A mistyped year must not make a visit of the future or of a person 176 years old.
void ReportDocumentTest::aDateAfterTodayIsRefusedAndAnUnlikelyAgeAsked() {
    ProgramWindows w;
    w.compute();
    std::vector<bool> stayed;
    // The first three attempts below end in a warning and use up no answer. The fourth is asked
    // about the age and gets No; the fifth gives the same dates and gets Yes.
    w.dialogs.answers = {false, true};
    WhenDialogOpens<QDialog>([&](QDialog *details) {
        auto *born = details->findChild<QLineEdit *>("txtDateOfBirth");
        auto *assessed = details->findChild<QLineEdit *>("txtAssessedOn");
        auto *ok = details->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        details->findChild<QLineEdit *>("txtCaseId")->setText("K-7");
        // From 1850-01-01 to 2026-01-01 is exactly 176 years, the age named in the question. The
        // computer's clock must not be before 2026-01-01, or these two attempts would be refused
        // as lying after today.
        for (const auto &[birth, assessment] :
             {std::pair{"", "2099-12-31"}, std::pair{"2090-01-01", ""},
              std::pair{"2020-05-01", "2019-01-01"}, std::pair{"1850-01-01", "2026-01-01"},
              std::pair{"1850-01-01", "2026-01-01"}}) {
            born->setText(birth);
            assessed->setText(assessment);
            ok->click();
            stayed.push_back(details->isVisible());
        }
    });
    w.results->findChild<QAction *>("mnuCaseDetails")->trigger();
    // The dialog stays open after three refusals and one No, and closes on the final Yes.
    QCOMPARE(stayed, (std::vector<bool>{true, true, true, true, false}));
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    QCOMPARE(w.dialogs.texts(Kind::Warning),
             (std::vector<std::string>{
                 "The assessment date 2099-12-31 is after today, " + today + ".",
                 "The date of birth 2090-01-01 is after today, " + today + ".",
                 "The date of birth 2020-05-01 is after the assessment date 2019-01-01."}));
    // The same question is expected twice, because a No is not remembered when the same dates are
    // entered again.
    QCOMPARE(w.dialogs.texts(Kind::Confirm),
             (std::vector<std::string>(2, "The date of birth 1850-01-01 makes the person rated "
                                          "176 years old. Is that so?")));
    QCOMPARE(w.dialogs.confirmDefaults.back(), Dialogs::Default::No);
    QCOMPARE(w.results->clinicalDocument().back().details.dateOfBirth, std::string("1850-01-01"));
}

void ReportDocumentTest::everyCharacterTypedIsDrawnAndInTheText() {
    // Mixes accented Latin letters, an en dash, Chinese characters and an emoji. The emoji lies
    // beyond U+FFFF and takes two QChars, so code that goes through the text QChar by QChar would
    // split it.
    const QString notes = QString::fromUtf8("M\u00fcller, Zo\u00eb \u2013 \u6d4b\u8bd5 \U0001F600");
    if (QFontDatabase::families().filter("WenQuanYi").isEmpty() ||
        QFontDatabase::families().filter("Symbola").isEmpty())
        QSKIP("The CJK and emoji fonts the package recommends are not installed (scripts/setup.sh "
              "installs them).");
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    computeWithNotes(w, notes, "20", "30");
    const QString pdf = w.folder.filePath("notes.pdf");
    exportPdf(w, dialog, pdf);
    // An empty list also means that no character was reported as lacking a glyph.
    QVERIFY2(w.dialogs.messages.empty(),
             w.dialogs.messages.empty() ? "" : w.dialogs.messages[0].text.c_str());
    QVERIFY2(squeezed(pdfText(pdf)).contains("User's Notes: " + notes),
             qPrintable(pdfText(pdf).left(400)));
    const QStringList fonts =
        run("pdffonts", {pdf}).split('\n').mid(2).filter(QRegularExpression("\\S"));
    // The fonts brought in for the Chinese characters and the emoji are checked here along with
    // the report's usual one.
    for (const QString &font : fonts)
        QVERIFY2(font.contains(QRegularExpression("\\byes\\b")), qPrintable(font));
}

void ReportDocumentTest::characterWithoutAnyGlyphIsNamed() {
    // U+0378 is unassigned: no font has a glyph for it.
    const QString unassigned = QString(QChar(0x0378));
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    computeWithNotes(w, "before " + unassigned + " after", "20", "30");
    // The character is put into the case identifier as well as the notes, so the warning has to
    // name two places for the same code point.
    enterCaseDetails(w, [&](QDialog *details) {
        details->findChild<QLineEdit *>("txtCaseId")->setText("K" + unassigned);
    });
    exportPdf(w, dialog, w.folder.filePath("boxes.pdf"));
    // Named by code point, which every reader can tell apart, and where it stands.
    QCOMPARE(w.dialogs.texts(Kind::Warning),
             std::vector<std::string>{"No font on this computer has these characters, so the "
                                      "document shows a box for each: U+0378 (report 1, case "
                                      "details), U+0378 (report 1, line 4)"});
    QVERIFY(QFile::exists(w.folder.filePath("boxes.pdf")));
    // The command line still succeeds with exit code 0 and gives its warning on the error output.
    // No case was passed, so only the notes' line is named.
    QCOMPARE(
        zalkScore({"20", "30", "--notes", "x" + unassigned, "--pdf", w.folder.filePath("cli.pdf")}),
        "0:zalk-score: no font on this computer has these characters, so " +
            w.folder.filePath("cli.pdf") + " shows a box for each: U+0378 (report 1, line 4)\n");
}

void ReportDocumentTest::longNotesWrapUnderTheNotes() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    QString note;
    // Stops once 240 characters are reached: word1 to word36 make 243 with the last blank, enough
    // to need the three lines examined below.
    for (int i = 1; note.size() < 240; ++i)
        note += QStringLiteral("word%1 ").arg(i);
    computeWithNotes(w, note.trimmed(), "20", "30");
    const QString pdf = w.folder.filePath("wrap.pdf");
    exportPdf(w, dialog, pdf);
    // On a fixed pitch a position in the string is a column on the page, so the indent can be
    // compared. Squeezed text would not show it.
    const QStringList lines = run("pdftotext", {"-layout", "-fixed", "4.8", pdf, "-"}).split('\n');
    // QStringList::indexOf matches the expression against the whole string, hence the .* at both
    // ends.
    const qsizetype first = lines.indexOf(QRegularExpression(".*User's Notes: word1 .*"));
    QVERIFY(first >= 0);
    const qsizetype column = lines[first].indexOf("word1");
    for (qsizetype i = first + 1; i < first + 3; ++i) {
        // Each continuation starts under the notes' text with a whole word.
        QVERIFY2(lines[i].indexOf(QRegularExpression("\\S")) == column, qPrintable(lines[i]));
        QVERIFY2(lines[i].mid(column).startsWith("word"), qPrintable(lines[i]));
    }
    // Together with the check above this covers a number cut in two: its second half would make
    // the next line start with a digit instead of "word".
    for (const QString &line : lines.mid(first, 3))
        QVERIFY2(line.trimmed().contains(QRegularExpression("word\\d+$")),
                 qPrintable(line)); // no word cut
    // On the command line a line break inside a note starts a notes line under the first.
    QProcess score;
    score.start(ZALK_SCORE_PATH, {"--notes", "first\nsecond", "20", "30"});
    QVERIFY(score.waitForFinished(60000));
    // The second line is indented by 15 blanks, the length of " User's Notes: ", so both parts of
    // the note start in the same column.
    QVERIFY(QString::fromUtf8(score.readAllStandardOutput())
                .contains(" User's Notes: first\n               second\n"));
}

void ReportDocumentTest::nameWithoutExtensionGetsPdf() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute();
    // Whatever follows a dot in a name is no extension unless it is pdf.
    for (const char *name : {"clinic", "Bericht Mueller 16.12.2026", "Dr. Smith"}) {
        exportPdf(w, dialog, w.folder.filePath(name));
        QVERIFY2(QFile::exists(w.folder.filePath(name) + ".pdf"), name);
        QVERIFY2(!QFile::exists(w.folder.filePath(name)), name);
    }
    // The extension is recognised in capitals too, so no second .pdf is added.
    exportPdf(w, dialog, w.folder.filePath("upper.PDF"));
    QVERIFY(QFile::exists(w.folder.filePath("upper.PDF")));
    // A file of the new name is replaced only when the user says so; Enter says No.
    WriteBytes(w.folder.filePath("kept.pdf"), "kept");
    // The name chosen was "kept", but the file at risk is "kept.pdf", so the question has to be
    // asked about the name after the extension was added.
    exportPdf(w, dialog, w.folder.filePath("kept"));
    QCOMPARE(w.dialogs.texts(Kind::Confirm).size(), 1u);
    QCOMPARE(w.dialogs.confirmDefaults.back(), Dialogs::Default::No);
    QCOMPARE(FileBytes(w.folder.filePath("kept.pdf")), QByteArray("kept"));
}

void ReportDocumentTest::commandLineDocumentFootersTimesAndCase() {
    // This test builds no ProgramWindows and so has no folder of the fixture. The process id in
    // the name keeps runs at the same time from writing to one file.
    const QString pdf =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("zalk-cli-%1.pdf").arg(QCoreApplication::applicationPid()));
    // The German locale replaces the C locale that zalkScore sets, and the figures must then be
    // written with a decimal comma.
    QCOMPARE(zalkScore({"20", "30", "--pdf", pdf}, {{"LC_ALL", "de_DE.UTF-8"}}), "0:");
    const QString german = squeezed(pdfText(pdf));
    for (const char *figure : {"Retrospective reliability 0,83", "Total reliability 0,92",
                               "standard error 4,642", "sqrt(39,66947424)"})
        QVERIFY2(german.contains(figure), figure);
    QVERIFY(!german.contains("0.83"));
    // A POSIX zone string counts hours west of UTC, so "UTC-1" lies one hour east and is written
    // +01:00, while "EST5" lies five hours west and is written -05:00.
    for (const auto &[zone, offset] : {std::pair{"UTC-1", "+01:00"}, std::pair{"EST5", "-05:00"}}) {
        QCOMPARE(zalkScore({"20", "30", "--pdf", pdf}, {{"TZ", zone}}), "0:");
        QVERIFY2(pdfText(pdf).contains(QRegularExpression(
                     QStringLiteral("Scored \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d ") +
                     QRegularExpression::escape(offset))),
                 zone);
    }
    QCOMPARE(zalkScore({"20", "30", "--pdf", pdf, "--case", "B-17", "--informant",
                        "Anna (daughter)", "--assessed", "2026-12-14", "--examiner", "Dr. Ode"}),
             "0:");
    QVERIFY(
        squeezed(pdfText(pdf))
            .contains(
                "Case: B-17 Informant: Anna (daughter) Assessed: 2026-12-14 Examiner: Dr. Ode"));
    QVERIFY(pdfInfo(pdf).contains(QRegularExpression("Author:\\s+Dr. Ode")));
    // The dialog's rules: trimmed, at most 80 characters, one line, no control characters.
    QCOMPARE(zalkScore({"20", "30", "--pdf", pdf, "--case", "  K-42  "}), "0:");
    // A blank left from the untrimmed identifier would show as two blanks after the colon.
    QVERIFY(pdfText(pdf).contains("Case: K-42") && !pdfText(pdf).contains("Case:  "));
    // These break the rules one at a time: a date in another form, a day that does not exist,
    // empty and blank identifiers, a line break, a tab, and 81 characters where 80 are allowed.
    // The identifier "X" breaks none of them.
    for (const QStringList &wrong :
         {QStringList{"--assessed", "15.12.2026"}, QStringList{"--assessed", "2026-02-30"},
          QStringList{"--case", "X"}, QStringList{"--case", ""}, QStringList{"--case", "   "},
          QStringList{"--case", "K-42\nExaminer: someone else"}, QStringList{"--informant", "a\tb"},
          QStringList{"--examiner", QString(81, 'x')}}) {
        // The --case entries are run without --pdf, so the plain "X" is refused for lack of a
        // document to put the case in. The others get a document, so it is their own value that is
        // refused.
        const QStringList arguments =
            QStringList{"20", "30"} + wrong +
            (wrong[0] == "--case" ? QStringList{} : QStringList{"--pdf", pdf});
        // The leading 2 is the exit code in zalkScore's result, so a run that printed a message
        // but succeeded would fail here.
        QVERIFY2(zalkScore(arguments).startsWith("2:zalk-score: "), qPrintable(wrong.join(' ')));
    }
    QFile::remove(pdf);
}

QTEST_MAIN(ReportDocumentTest)
#include "report_document_test.moc"
