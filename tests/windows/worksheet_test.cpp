/*
 * Drives the worksheet window through its real controls and checks what the user would see:
 * fields, focus, messages, the report and the bytes of the data file. Most tests build a
 * ProgramWindows, which joins both windows around a recording dialog object, then type, click and
 * compare. The tests of an installed copy build TfrmTemplate directly, because they need a second
 * data file path and a folder that is made on demand. A data file that should be found at the
 * start has to exist before the window is constructed, while one that only Compute or Clear Data
 * should meet is written afterwards.
 */
#include "data_file.h"
#include "example_report.h"
#include "full_disk.h"
#include "hang_guard.h"
#include "native_path.h"
#include "program_folder.h"
#include "safe_file.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>

#include <filesystem>
#include <sys/stat.h>

using namespace zalk;
using Kind = RecordingDialogs::Kind;

namespace {

// Both labels serve twice: as the text expected on the worksheet and as the part of an expected
// warning that names the field, so they must match the window to the space.
const QString RetrospectiveLabel =
    QStringLiteral("Individual's sum of raw scores for proxy-ratings on the RETROSPECTIVE scale:");
const QString ProspectiveLabel =
    QStringLiteral("Individual's sum of raw scores for proxy-ratings on the PROSPECTIVE scale  :");
const QString Title = QStringLiteral(
    "ZIREDEVEV.EXE: Scoring and analysis program for the proxy-rating version of the ZALK");

QStringList toQStrings(const std::vector<std::string> &lines) {
    QStringList result;
    for (const std::string &line : lines)
        result << QString::fromStdString(line);
    return result;
}

// The report for the entries 20 and 30 is 24 lines long; the tests that append reports rely on
// that length.
const QStringList Report20And30 = toQStrings(ExampleReport20And30());

// The recording dialogs hand their texts back as std::string, so an expected text built from
// QString labels is converted before the comparison.
std::string message(const QString &text) {
    return text.toStdString();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills a table, and the slot of the same name without the ending then runs once for each
// row, with a fresh window pair from its own body.
class WorksheetTest : public QObject {
    Q_OBJECT

  private slots:
    void startsWithTheProgramsControlsOnly();
    void inputRowVisibilityFollowsInputCount_data();
    void inputRowVisibilityFollowsInputCount();
    void descriptionScrollsAbove550Characters();
    void showingFocusesTheFirstInputNotRemembered();
    void computeShowsTheReportAndWritesTheDataFile();
    void rejectedEntryStopsCompute_data();
    void rejectedEntryStopsCompute();
    void keyFilterRefusesNonNumericCharacters();
    void lengthCheckCutsToSixCharacters();
    void clearDataEmptiesTheWorksheetAndDeletesTheFile();
    void secondComputeAppendsBelowASeparator();
    void exitAsksAndCloseBoxDoesNot();
    void notesFieldGrowsWhileInUse();
    void notesAreReportedLineByLine();
    void dataFileFoundAtStartIsOnlyOpened();
    void folderNamedLikeTheDataFileIsNoDataFileAtStart();
    void failedDataFileWriteStopsCompute();
    void keysWithoutACharacterEditTheField_data();
    void keysWithoutACharacterEditTheField();
    void fullNotesKeepWhatWasWritten_data();
    void fullNotesKeepWhatWasWritten();
    void notesHoldTwoHundredAndFiftyCharactersOfAnyKind();
    void aCharacterBeyondTheFirstPlaneIsRefusedOnce();
    void computeWithoutBothScaleFieldsScoresNothing_data();
    void computeWithoutBothScaleFieldsScoresNothing();
    void clickOnFieldOneReachesItUnderGrownNotes();
    void fullDiskKeepsTheDataFileAndSaysWhy();
    void dataFileThatIsNoRegularFileIsNotRead_data();
    void dataFileThatIsNoRegularFileIsNotRead();
    void computeWithAFifoAsDataFileSaysWhyAndDoesNotHang();
    void dataFileIsReadOnlyAsFarAsItCanBeUsed();
    void installedCopyKeepsItsDataFileInTheUserFolder();
    void clearedEntriesOfAnInstalledCopyDoNotComeBack();
    void dataFolderThatCannotBeMadeSaysWhy();
    void pastedLongEntryGivesAShortMessage();
    void aCopyInAFolderWhoseNameIsNotUtf8KeepsItsDataBesideItself();
};

void WorksheetTest::startsWithTheProgramsControlsOnly() {
    ProgramWindows w;
    TfrmTemplate &sheet = *w.worksheet;
    QCOMPARE(sheet.windowTitle(), Title);
    QCOMPARE(sheet.size(), QSize(792, 573));
    QVERIFY(sheet.isVisible());
    QVERIFY(!w.results->isVisible());
    QCOMPARE(sheet.findChild<QLabel *>("Label1")->text(), RetrospectiveLabel);
    QCOMPARE(sheet.findChild<QLabel *>("Label2")->text(), ProspectiveLabel);
    // Under the program's own settings two input rows are in use, so fields 1 and 2 show and 3 to
    // 8 exist but stay hidden.
    for (int k = 1; k <= 8; ++k)
        QCOMPARE(w.field(k)->isVisible(), k <= 2);
    // These controls must exist as well as be hidden, since findChild looks them up by name and
    // the result is used directly.
    for (const char *hidden : {"grdData", "cmdHelp", "cmdReturn", "pnlHelp", "lblGridColumnsTitle",
                               "lblItems", "lblCol1", "lblCol6", "Label3", "Label8"})
        QVERIFY2(!sheet.findChild<QWidget *>(hidden)->isVisible(), hidden);
    for (const char *shown :
         {"DescripFld", "memoComments", "cmdCompute", "btnclearData", "ExitBtn"})
        QVERIFY2(sheet.findChild<QWidget *>(shown)->isVisible(), shown);
    QCOMPARE(w.field(1)->geometry(), QRect(656, 24, 56, 24));
    QCOMPARE(w.worksheetButton("btnclearData")->text(), QStringLiteral("Clear Data "));
    QCOMPARE(sheet.focusWidget(), w.field(1));
    QVERIFY(!sheet.previousDataFound());
}

void WorksheetTest::inputRowVisibilityFollowsInputCount_data() {
    QTest::addColumn<int>("inputCount");
    QTest::addColumn<QList<bool>>("visible");
    // A count of 0 hides every row and 8 shows them all. A count of 9 is no wider version of 8:
    // rows 1 to 7 show and row 8 does not.
    QTest::newRow("none") << 0
                          << QList<bool>{false, false, false, false, false, false, false, false};
    QTest::newRow("eight") << 8 << QList<bool>{true, true, true, true, true, true, true, true};
    QTest::newRow("nine") << 9 << QList<bool>{true, true, true, true, true, true, true, false};
}

void WorksheetTest::inputRowVisibilityFollowsInputCount() {
    QFETCH(int, inputCount);
    QFETCH(QList<bool>, visible);
    WorksheetSettings settings;
    settings.InputCount = inputCount;
    ProgramWindows w(settings);
    for (int k = 1; k <= 8; ++k) {
        // Fields are numbered from 1 and the list from 0, so field 8 is checked against
        // visible[7]. The label must follow its field.
        QCOMPARE(w.field(k)->isVisible(), visible[k - 1]);
        QCOMPARE(w.worksheet->findChild<QLabel *>(QStringLiteral("Label%1").arg(k))->isVisible(),
                 visible[k - 1]);
    }
}

void WorksheetTest::descriptionScrollsAbove550Characters() {
    ProgramWindows w;
    auto *description = w.worksheet->findChild<QPlainTextEdit *>("DescripFld");
    QVERIFY(description->toPlainText().startsWith("This program uses the norms, reliabilities and "
                                                  "difference statistics that are built into it"));
    QVERIFY(description->toPlainText().endsWith("The results can be printed or saved to a file."));
    // The program's own description fits: no scroll bar.
    QCOMPARE(description->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The limit is tested from both sides: 550 characters leave the scroll bar off and 551 turn it
    // on. The policy has to change on setPlainText alone, without a key or a new show.
    description->setPlainText(QString(550, QLatin1Char('x')));
    QCOMPARE(description->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    description->setPlainText(QString(551, QLatin1Char('x')));
    QCOMPARE(description->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void WorksheetTest::showingFocusesTheFirstInputNotRemembered() {
    WorksheetSettings settings;
    settings.InputCount = 4;
    // Focus goes to the field after the remembered ones, so 3 remembered entries make field 4 the
    // target.
    settings.RememberedInputCount = 3;
    ProgramWindows w(settings);
    QCOMPARE(w.worksheet->focusWidget(), w.field(4));
    // Focus is moved away first, so that finding it on field 4 again proves that a later show sets
    // it too, not just the first one.
    w.field(1)->setFocus();
    w.worksheet->hide();
    w.worksheet->show();
    QCOMPARE(w.worksheet->focusWidget(), w.field(4));

    // A target that is hidden leaves the focus where it was, without a message.
    settings.InputCount = 2;
    // The remembered count is still 3, so the target is again field 4, but with two rows in use
    // that field is hidden and focus stays on field 1.
    ProgramWindows hidden(settings);
    QCOMPARE(hidden.worksheet->focusWidget(), hidden.field(1));
    QVERIFY(hidden.dialogs.messages.empty());
}

void WorksheetTest::computeShowsTheReportAndWritesTheDataFile() {
    ProgramWindows w;
    w.compute();
    QVERIFY(w.results->isVisible());
    QVERIFY(!w.worksheet->isVisible());
    QCOMPARE(w.results->windowTitle(), "Results viewer: " + Title);
    QCOMPARE(w.reportLines(), Report20And30);
    // The twelve bytes fit eight entries with a space after each one: 20 and 30 take three bytes
    // apiece and the six empty fields one apiece.
    QCOMPARE(FileBytes(w.dataFilePath()), QByteArray("20 30       "));
    QVERIFY(w.dialogs.messages.empty());
    QCOMPARE(w.results->focusWidget(), w.memoResults());
}

void WorksheetTest::rejectedEntryStopsCompute_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("failedField");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first empty") << ""
                                 << "30" << 1
                                 << "INPUT ERROR\r\r(  " + RetrospectiveLabel +
                                        "  )\r\rData has not been entered in this field.";
    // An entry that parses but lies outside 8 to 40 is quoted as a number with three decimals, so
    // 41 appears as 41.000. A malformed entry is quoted as it was typed.
    QTest::newRow("first out of range") << "41"
                                        << "30" << 1
                                        << "INPUT ERROR\r(  " + RetrospectiveLabel +
                                               "  41.000  )\rThe minimum and maximum scores on "
                                               "either scale are 8 and 40 respectively ";
    // The key filter lets this entry through, because digits and points are allowed one by one; it
    // is Compute that finds the whole to be no number.
    QTest::newRow("second malformed")
        << "20"
        << "1.2.3" << 2
        << "INPUT ERROR\r(  " + ProspectiveLabel + "  1.2.3  )\r\rEnter numeric data only.";
    // Both entries are malformed, yet one warning is expected: checking stops at the first field
    // that fails.
    QTest::newRow("both invalid, first reported")
        << "5-"
        << "--" << 1
        << "INPUT ERROR\r(  " + RetrospectiveLabel + "  5-  )\r\rEnter numeric data only.";
}

void WorksheetTest::rejectedEntryStopsCompute() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, failedField);
    QFETCH(QString, expected);
    ProgramWindows w;
    // The old contents are written after the window was built, so they play no part in its start.
    // Finding them unchanged below shows that the entries are checked before the data file is
    // touched.
    WriteBytes(w.dataFilePath(), "8 8       ");
    w.type(1, first);
    w.type(2, second);
    w.worksheetButton("cmdCompute")->click();
    QCOMPARE(w.dialogs.texts(Kind::Warning), std::vector<std::string>{message(expected)});
    QCOMPARE(w.worksheet->focusWidget(), w.field(failedField));
    // The rejected entry is left selected, so the next key replaces it. For an empty field both
    // sides are empty and the check still holds.
    QCOMPARE(w.field(failedField)->selectedText(), w.field(failedField)->text());
    QCOMPARE(FileBytes(w.dataFilePath()), QByteArray("8 8       "));
    QVERIFY(w.worksheet->isVisible());
    QVERIFY(!w.results->isVisible());
    QVERIFY(w.reportLines().isEmpty());
}

void WorksheetTest::keyFilterRefusesNonNumericCharacters() {
    ProgramWindows w;
    // A sign and a point are accepted as single characters, before the entry is a complete number.
    w.type(1, "-.5");
    QCOMPARE(w.field(1)->text(), QStringLiteral("-.5"));
    QVERIFY(w.dialogs.messages.empty());
    for (const char *refused : {"a", " ", "+", "e", ","}) {
        // Clearing the record inside the loop lets the comparison below see the beep and the
        // warning of this one key, in that order.
        w.dialogs.messages.clear();
        w.type(1, refused);
        QCOMPARE(w.field(1)->text(), QStringLiteral("-.5"));
        const std::vector<RecordingDialogs::Message> expected = {
            {Kind::Beep, ""}, {Kind::Warning, "INPUT ERROR\r\rEnter numeric data only."}};
        QVERIFY2(w.dialogs.messages == expected, refused);
    }
    w.dialogs.messages.clear();
    // Editing keys must pass the filter: Backspace takes the 5 off the end and Left moves the
    // cursor without changing the text or raising a message.
    QTest::keyClick(w.field(1), Qt::Key_Backspace);
    QTest::keyClick(w.field(1), Qt::Key_Left);
    QCOMPARE(w.field(1)->text(), QStringLiteral("-."));
    QVERIFY(w.dialogs.messages.empty());
}

void WorksheetTest::lengthCheckCutsToSixCharacters() {
    ProgramWindows w;
    w.type(1, "123456");
    QVERIFY(w.dialogs.messages.empty());
    // Typing 9 after the second character makes 1293456, seven characters. The cut falls at the
    // end, so 129345 remains and the new 9 is kept while the old 6 is lost.
    w.field(1)->setCursorPosition(2);
    w.type(1, "9");
    QCOMPARE(w.field(1)->text(), QStringLiteral("129345"));
    QCOMPARE(w.field(1)->selectedText(), QStringLiteral("129345"));
    const std::vector<RecordingDialogs::Message> expected = {
        {Kind::Beep, ""}, {Kind::Warning, "Maximum length of input is 6 characters."}};
    QVERIFY(w.dialogs.messages == expected);

    // Text that arrives without a key (pasted) is cut only at the next key release.
    w.dialogs.messages.clear();
    w.field(2)->setText(QStringLiteral("12345678"));
    QVERIFY(w.dialogs.messages.empty());
    // Shift adds no character, so its release runs the length check on the text as it stands.
    QTest::keyClick(w.field(2), Qt::Key_Shift);
    QCOMPARE(w.field(2)->text(), QStringLiteral("123456"));
    QVERIFY(w.dialogs.messages == expected);
}

void WorksheetTest::clearDataEmptiesTheWorksheetAndDeletesTheFile() {
    ProgramWindows w;
    WriteBytes(w.dataFilePath(), "20 30       ");
    w.type(1, "20");
    w.type(2, "30");
    QTest::keyClicks(w.worksheet->findChild<QPlainTextEdit *>("memoComments"), "note");
    // Focus is parked on the Exit button, so that finding it on field 1 afterwards is the work of
    // Clear Data.
    w.worksheet->findChild<QPushButton *>("ExitBtn")->setFocus();
    w.worksheetButton("btnclearData")->click();
    QCOMPARE(w.field(1)->text(), QString());
    QCOMPARE(w.field(2)->text(), QString());
    QCOMPARE(w.worksheet->findChild<QPlainTextEdit *>("memoComments")->toPlainText(), QString());
    QVERIFY(!QFile::exists(w.dataFilePath()));
    QCOMPARE(w.worksheet->focusWidget(), w.field(1));
    w.worksheetButton("btnclearData")->click(); // no file to delete: no message either
    QVERIFY(w.dialogs.messages.empty());
}

void WorksheetTest::secondComputeAppendsBelowASeparator() {
    ProgramWindows w;
    w.compute();
    // Returning from the results hides them and brings the worksheet back with its entries, so
    // Compute can be pressed again without typing.
    w.resultsButton("cmdReturn")->click();
    QVERIFY(w.worksheet->isVisible());
    QVERIFY(!w.results->isVisible());
    QCOMPARE(w.field(1)->text(), QStringLiteral("20"));
    w.worksheetButton("cmdCompute")->click();
    const QStringList lines = w.reportLines();
    // Two reports of 24 lines and the separator between them make 49: the first fills indexes 0 to
    // 23, the dashes stand at 24 and the second report starts at 25.
    QCOMPARE(lines.size(), 49);
    QCOMPARE(lines.mid(0, 24), Report20And30);
    QCOMPARE(lines[24], QString(36, QLatin1Char('-')));
    QCOMPARE(lines.mid(25), Report20And30);

    // The separator belongs between two reports, so after clearing the next report has to stand
    // alone again, with no dashes above it.
    w.resultsButton("cmdClearResults")->click();
    QCOMPARE(w.memoResults()->toPlainText(), QString());
    w.resultsButton("cmdReturn")->click();
    w.worksheetButton("cmdCompute")->click();
    QCOMPARE(w.reportLines(), Report20And30);
}

void WorksheetTest::exitAsksAndCloseBoxDoesNot() {
    ProgramWindows w;
    w.type(1, "25");
    // The recording dialogs answer the coming question from this list. A refusal must leave the
    // window, the entry and the exit count as they were.
    w.dialogs.answers = {false};
    w.worksheetButton("ExitBtn")->click();
    QCOMPARE(w.dialogs.texts(Kind::Confirm), std::vector<std::string>{"Exit from program?"});
    QCOMPARE(w.exits->count(), 0);
    QVERIFY(w.worksheet->isVisible());
    QCOMPARE(w.field(1)->text(), QStringLiteral("25"));
    w.dialogs.answers = {true};
    w.worksheetButton("ExitBtn")->click();
    QCOMPARE(w.exits->count(), 1);

    // The close box asks for the exit once, without a question, and a window closed before any
    // Compute leaves no data file behind.
    ProgramWindows closing;
    closing.worksheet->close();
    QCOMPARE(closing.exits->count(), 1);
    QVERIFY(closing.dialogs.messages.empty());
    QVERIFY(!QFile::exists(closing.dataFilePath()));
}

void WorksheetTest::notesFieldGrowsWhileInUse() {
    ProgramWindows w;
    auto *notes = w.worksheet->findChild<QPlainTextEdit *>("memoComments");
    // The height of the notes follows their focus, and focus changes are delivered while the
    // window is the active one, so it is activated first.
    w.worksheet->activateWindow();
    notes->setFocus();
    QTest::keyClicks(notes, "short");
    QCOMPARE(notes->height(), 25);
    // The line break alone makes the field grow from 25 to 70 while the user is typing in it.
    QTest::keyClick(notes, Qt::Key_Return);
    QCOMPARE(notes->height(), 70);
    w.field(1)->setFocus();
    QCOMPARE(notes->height(), 25);
    notes->setFocus();
    QCOMPARE(notes->height(), 25); // one line followed only by a line break
    // With text on the second line the notes count as longer than one line. Focus goes away and
    // comes back because the height is chosen anew when the field gains focus.
    QTest::keyClicks(notes, "second");
    w.field(1)->setFocus();
    notes->setFocus();
    QCOMPARE(notes->height(), 70);

    // The limit also holds for text set by the program: of 300 characters the first 250 stay.
    notes->setPlainText(QString(300, QLatin1Char('n')));
    QCOMPARE(notes->toPlainText().size(), 250);
}

void WorksheetTest::notesAreReportedLineByLine() {
    ProgramWindows w;
    w.worksheet->findChild<QPlainTextEdit *>("memoComments")->setPlainText("a\nb\nc");
    w.compute();
    // The heading before the first note line is 15 characters wide, so the following lines are
    // indented by 15 spaces to line up with it.
    const QStringList expected = {" User's Notes: a", QString(15, ' ') + "b",
                                  QString(15, ' ') + "c", " ", " INPUTS:"};
    QCOMPARE(w.reportLines().mid(3, 5), expected);
}

void WorksheetTest::dataFileFoundAtStartIsOnlyOpened() {
    QTemporaryDir folder;
    const QString path = folder.filePath("zalk.txt");
    // The file has to be there before the windows are built, because the worksheet looks for it
    // during construction.
    WriteBytes(path, "25 30       ");
    ProgramWindows w(ProgramWorksheetSettings, path);
    QVERIFY(w.worksheet->previousDataFound());
    // Under the program's settings the file is noticed but its 25 and 30 do not enter the fields.
    // A remembered input count above zero is what brings entries back.
    QCOMPARE(w.field(1)->text(), QString());
    QCOMPARE(w.field(2)->text(), QString());
    QVERIFY(w.dialogs.messages.empty());
}

void WorksheetTest::folderNamedLikeTheDataFileIsNoDataFileAtStart() {
    QTemporaryDir folder;
    const QString path = folder.filePath("zalk.txt");
    // A folder in the place of the data file counts as no data: no message, and the rows show as
    // on a first start.
    QDir().mkdir(path);
    ProgramWindows w(ProgramWorksheetSettings, path);
    QVERIFY(w.dialogs.messages.empty());
    QVERIFY(!w.worksheet->previousDataFound());
    QVERIFY(w.field(1)->isVisible());
    QVERIFY(w.field(2)->isVisible());
    QVERIFY(!w.field(3)->isVisible());
}

void WorksheetTest::failedDataFileWriteStopsCompute() {
    QTemporaryDir folder;
    // The folder "missing" does not exist, and ProgramWindows passes false as the last value of
    // the data file location, so it is not made and the write fails. The tests that pass true
    // expect the folder to be made.
    ProgramWindows w(ProgramWorksheetSettings, folder.filePath("missing/zalk.txt"));
    w.compute();
    QCOMPARE(w.dialogs.texts(Kind::Error).size(), 1u);
    QVERIFY(w.dialogs.texts(Kind::Error)[0].find("missing") != std::string::npos);
    QVERIFY(w.worksheet->isVisible());
    QVERIFY(!w.results->isVisible());
    // The report must stay empty too, since the write comes before anything is shown.
    QVERIFY(w.reportLines().isEmpty());
}

void WorksheetTest::keysWithoutACharacterEditTheField_data() {
    // Keys as the X server gives them: Delete carries the text DEL, the arrows carry none.
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The cursor stands before the 2, so Delete takes the 2 and leaves 0. The other two keys move
    // the cursor and leave 20.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << QStringLiteral("\x7f") << QStringLiteral("0");
    QTest::newRow("Right") << int(Qt::Key_Right) << QString() << QStringLiteral("20");
    QTest::newRow("End") << int(Qt::Key_End) << QString() << QStringLiteral("20");
}

void WorksheetTest::keysWithoutACharacterEditTheField() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    ProgramWindows w;
    w.type(1, "20");
    w.field(1)->setCursorPosition(0);
    // Sending the event with its text given outright lets the test choose what the key carries; a
    // plain key click would let Qt Test pick the text.
    QTest::sendKeyEvent(QTest::Click, w.field(1), Qt::Key(key), text, Qt::NoModifier);
    QCOMPARE(w.field(1)->text(), expected);
    QVERIFY(w.dialogs.messages.empty());

    // Escape does produce a character (code 27) and stays refused.
    QTest::sendKeyEvent(QTest::Click, w.field(1), Qt::Key_Escape, QStringLiteral("\x1b"),
                        Qt::NoModifier);
    QCOMPARE(w.dialogs.texts(Kind::Warning),
             std::vector<std::string>{"INPUT ERROR\r\rEnter numeric data only."});
}

void WorksheetTest::fullNotesKeepWhatWasWritten_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("kept");
    // Each row gives the length already there, what is inserted and what may remain of it. With
    // 249 characters one place is free, so "ab" leaves "a"; with 247 three are free, so PASTE
    // leaves PAS.
    QTest::newRow("typed into full notes") << 250 << "ab" << false << "";
    QTest::newRow("typed, one fits") << 249 << "ab" << false << "a";
    QTest::newRow("pasted into full notes") << 250 << "PASTE" << true << "";
    QTest::newRow("pasted, three fit") << 247 << "PASTE" << true << "PAS";
    // A character beyond U+FFFF is one character, kept whole or not at all.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("emoji as the last character") << 249 << grin + grin << true << grin;
    QTest::newRow("emoji into full notes") << 250 << grin << true << "";
    // The a takes the last free place, so the emoji behind it is dropped whole.
    QTest::newRow("emoji after one that fits") << 249 << "a" + grin << true << "a";
}

void WorksheetTest::fullNotesKeepWhatWasWritten() {
    QFETCH(int, length);
    QFETCH(QString, inserted);
    QFETCH(bool, pasted);
    QFETCH(QString, kept);
    ProgramWindows w;
    auto *notes = w.worksheet->findChild<QPlainTextEdit *>("memoComments");
    QString written;
    // Running through the alphabet makes a lost or shifted character show up in the comparison,
    // which a row of equal letters would hide.
    for (int i = 0; i < length; ++i)
        written += QChar(QLatin1Char('a' + i % 26));
    notes->setPlainText(written);
    notes->setFocus();
    QTextCursor cursor = notes->textCursor();
    // Inserting in the middle tells the two ways of cutting apart: the surplus must come off the
    // new text, not off the old text at the end.
    cursor.setPosition(10);
    notes->setTextCursor(cursor);
    if (pasted)
        notes->insertPlainText(inserted);
    else
        QTest::keyClicks(notes, inserted);
    QCOMPARE(notes->toPlainText(), written.left(10) + kept + written.mid(10));
    // Positions and sizes count UTF-16 units, so one kept emoji moves the cursor by two, from 10
    // to 12, although it uses one place of the limit.
    QCOMPARE(notes->textCursor().position(), 10 + kept.size());
}

void WorksheetTest::notesHoldTwoHundredAndFiftyCharactersOfAnyKind() {
    ProgramWindows w;
    auto *notes = w.worksheet->findChild<QPlainTextEdit *>("memoComments");
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
    notes->setFocus();
    // The limit counts whole characters: 250 emoji stay, which are 500 UTF-16 units. A limit on
    // units would keep 125.
    notes->insertPlainText(grin.repeated(300));
    QCOMPARE(notes->toPlainText(), grin.repeated(250));
    w.compute();
    // The notes' shown lines go into the report: every character whole, none lost.
    const QString report = w.memoResults()->toPlainText();
    QCOMPARE(report.count(grin), 250);
    // Half of a surrogate pair cannot be written as UTF-8 and turns into one of these two marks,
    // so their absence shows that no line break split an emoji.
    QVERIFY(!report.contains(QLatin1Char('?')) && !report.contains(QChar(0xFFFD)));
}

// An emoji is one key press and one character: one beep and one message, not one per half.
void WorksheetTest::aCharacterBeyondTheFirstPlaneIsRefusedOnce() {
    ProgramWindows w;
    // One event carries both halves of the pair, so a filter that went through the text unit by
    // unit would report it twice.
    QTest::sendKeyEvent(QTest::Click, w.field(1), Qt::Key_unknown,
                        QString::fromUtf8("\xF0\x9F\x98\x80"), Qt::NoModifier);
    QCOMPARE(w.dialogs.messages,
             (std::vector<RecordingDialogs::Message>{
                 {Kind::Beep, {}}, {Kind::Warning, "INPUT ERROR\r\rEnter numeric data only."}}));
    QCOMPARE(w.field(1)->text(), QString());
}

void WorksheetTest::computeWithoutBothScaleFieldsScoresNothing_data() {
    QTest::addColumn<int>("inputCount");
    QTest::addColumn<QString>("missingLabel");
    // The first scale field not in use is the one named: with no rows that is the retrospective
    // field, with one row the prospective field.
    QTest::newRow("none in use") << 0 << RetrospectiveLabel;
    QTest::newRow("one in use") << 1 << ProspectiveLabel;
}

void WorksheetTest::computeWithoutBothScaleFieldsScoresNothing() {
    QFETCH(int, inputCount);
    QFETCH(QString, missingLabel);
    WorksheetSettings settings;
    settings.InputCount = inputCount;
    ProgramWindows w(settings);
    // Field 1 is typed into when it is visible; with no rows in use it is hidden and cannot take
    // keys.
    if (inputCount >= 1)
        w.type(1, "20");
    w.worksheetButton("cmdCompute")->click();
    QCOMPARE(w.dialogs.texts(Kind::Warning),
             std::vector<std::string>{message("INPUT ERROR\r(  " + missingLabel +
                                              "  )\rThe scores need this entry, but its field is "
                                              "not in use. Nothing was computed.")});
    // The missing field is noticed before the data file is written, so no file may appear.
    QVERIFY(!QFile::exists(w.dataFilePath()));
    QVERIFY(w.worksheet->isVisible());
    QVERIFY(!w.results->isVisible());
    QVERIFY(w.reportLines().isEmpty());
}

void WorksheetTest::clickOnFieldOneReachesItUnderGrownNotes() {
    ProgramWindows w;
    auto *notes = w.worksheet->findChild<QPlainTextEdit *>("memoComments");
    notes->setFocus();
    QTest::keyClicks(notes, "first");
    QTest::keyClick(notes, Qt::Key_Return);
    QCOMPARE(notes->height(), 70);
    // The grown notes reach down over the top of field 1; a click there belongs to the field.
    const QRect field =
        QRect(w.field(1)->mapTo(w.worksheet.get(), QPoint(0, 0)), w.field(1)->size());
    // Three pixels below the field's top edge lies inside both the field and the grown notes,
    // which the next check confirms.
    const QPoint overlap(field.center().x(), field.top() + 3);
    QVERIFY(notes->geometry().contains(overlap));
    // childAt gives the widget on top at that point, the one a real click would reach, so the test
    // does not choose the target itself.
    QWidget *hit = w.worksheet->childAt(overlap);
    QCOMPARE(hit, w.field(1));
    // The click position has to be given in the coordinates of the widget that is hit.
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier,
                      hit->mapFrom(w.worksheet.get(), overlap));
    QCOMPARE(w.worksheet->focusWidget(), w.field(1));
    // Losing the focus to field 1 shrinks the notes again.
    QCOMPARE(notes->height(), 25);
}

void WorksheetTest::fullDiskKeepsTheDataFileAndSaysWhy() {
    FullDisk disk;
    // Where the small disk cannot be set up the test is skipped with the reason, rather than
    // failed.
    if (!disk.ready())
        QSKIP(disk.skipReason.c_str());
    const QString path = QString::fromStdString(disk.path("zalk.txt"));
    // The old file is written while there is still room; filling the disk first would make this
    // step fail.
    WriteBytes(path, "8 8       ");
    disk.fill();
    ProgramWindows w(ProgramWorksheetSettings, path);
    w.compute();
    QCOMPARE(w.dialogs.texts(Kind::Error).size(), 1u);
    QVERIFY2(w.dialogs.texts(Kind::Error)[0].find("No space left on device") != std::string::npos,
             w.dialogs.texts(Kind::Error)[0].c_str());
    // A failed write must leave the earlier entries whole, neither cut short nor emptied.
    QCOMPARE(FileBytes(path), QByteArray("8 8       "));
    QVERIFY(w.worksheet->isVisible());
    QVERIFY(!w.results->isVisible());
}

void WorksheetTest::dataFileThatIsNoRegularFileIsNotRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a character device") << "device";
}

void WorksheetTest::dataFileThatIsNoRegularFileIsNotRead() {
    QFETCH(QString, kind);
    QTemporaryDir folder;
    const QString path = folder.filePath("zalk.txt");
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QFile::link("/dev/zero", path));
    // Opening a FIFO would wait for a writer forever; /dev/zero never ends.
    ProgramWindows w(ProgramWorksheetSettings, path);
    QCOMPARE(w.dialogs.texts(Kind::Error).size(), 1u);
    QCOMPARE(w.dialogs.texts(Kind::Error)[0],
             "The data file " + path.toStdString() + " is not a regular file, so it was not read.");
    QVERIFY(!w.worksheet->previousDataFound());
    // The start goes on after the message, with the input rows ready for use.
    QVERIFY(w.field(2)->isVisible());
}

void WorksheetTest::computeWithAFifoAsDataFileSaysWhyAndDoesNotHang() {
    QTemporaryDir folder;
    const QString path = folder.filePath("zalk.txt");
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    ProgramWindows w(ProgramWorksheetSettings, path);
    // Building the windows already reports the FIFO, so that message is cleared to leave the one
    // from Compute.
    w.dialogs.messages.clear();
    {
        // The guard covers Compute alone and ends with the block, before the messages are
        // compared.
        HangGuard guard;
        w.compute();
    }
    QCOMPARE(w.dialogs.texts(Kind::Error).size(), 1u);
    QCOMPARE(w.dialogs.texts(Kind::Error)[0], "Cannot create the file " + path.toStdString() +
                                                  ":\nIt is a FIFO that no program is reading.");
    QVERIFY(!w.results->isVisible());
}

void WorksheetTest::dataFileIsReadOnlyAsFarAsItCanBeUsed() {
    QTemporaryDir folder;
    const QString path = folder.filePath("zalk.txt");
    // 6 << 20 is 6291456 bytes, more than is read: the result must stop at exactly
    // MaxDataFileBytes, while a file of three bytes comes back whole.
    WriteBytes(path, QByteArray(6 << 20, ' '));
    QCOMPARE(ReadFileStart(path, MaxDataFileBytes).value().size(), qsizetype(MaxDataFileBytes));
    WriteBytes(path, "25 ");
    QCOMPARE(ReadFileStart(path, MaxDataFileBytes).value(), QByteArray("25 "));
}

void WorksheetTest::installedCopyKeepsItsDataFileInTheUserFolder() {
    QTemporaryDir folder;
    const QString beside = folder.filePath("bin/zalk.txt");
    const QString own = folder.filePath("home/.local/share/ziredevev/zalk.txt");
    QDir().mkpath(folder.filePath("bin"));
    WriteBytes(beside, "25 30       ");
    RecordingDialogs dialogs;
    // The location holds the user's own path first, then the path beside the program. Compute
    // writes to the first, and the second is read while the first does not exist.
    const WorksheetOptions options{ProgramWorksheetSettings, {own, beside, true}};
    {
        TfrmTemplate sheet(dialogs, options);
        QVERIFY(sheet.previousDataFound()); // the file left beside the program is still read
        QTest::keyClicks(sheet.findChild<QLineEdit *>("txtInput1"), "20");
        QTest::keyClicks(sheet.findChild<QLineEdit *>("txtInput2"), "30");
        sheet.findChild<QPushButton *>("cmdCompute")->click();
    }
    QVERIFY(dialogs.messages.empty());
    QCOMPARE(FileBytes(own), QByteArray("20 30       ")); // its folder made when first needed
    // The file beside the program is read but not written, so it keeps 25 and 30.
    QCOMPARE(FileBytes(beside), QByteArray("25 30       "));
    // With the other file gone, data found at the next start can come from the user's own folder
    // alone.
    QFile::remove(beside);
    TfrmTemplate next(dialogs, options);
    QVERIFY(next.previousDataFound()); // the next start reads its own
}

void WorksheetTest::clearedEntriesOfAnInstalledCopyDoNotComeBack() {
    QTemporaryDir folder;
    const QString beside = folder.filePath("bin/zalk.txt");
    QDir().mkpath(folder.filePath("bin"));
    WriteBytes(beside, "25 30       ");
    RecordingDialogs dialogs;
    const WorksheetOptions options{
        ProgramWorksheetSettings,
        {folder.filePath("home/.local/share/ziredevev/zalk.txt"), beside, true}};
    WorksheetSettings remembered = ProgramWorksheetSettings;
    remembered.RememberedInputCount = 2; // so that what comes back shows in the fields
    // The same two paths are used with the changed settings, so the entries become visible in the
    // fields.
    const WorksheetOptions showing{remembered, options.dataFile};
    {
        TfrmTemplate sheet(dialogs, showing);
        // The old entry must be seen to arrive first; otherwise the empty field at the end would
        // prove nothing.
        QCOMPARE(sheet.findChild<QLineEdit *>("txtInput1")->text(), QStringLiteral("25"));
        sheet.findChild<QPushButton *>("btnclearData")->click();
    }
    TfrmTemplate next(dialogs, showing);
    // After Clear Data the next start must not fall back on the entries that lay beside the
    // program.
    QVERIFY(!next.previousDataFound());
    QCOMPARE(next.findChild<QLineEdit *>("txtInput1")->text(), QString());
    QVERIFY(dialogs.messages.empty());
}

void WorksheetTest::dataFolderThatCannotBeMadeSaysWhy() {
    QTemporaryDir folder;
    // A plain file named home blocks the path, so making the folder home/share fails with "Not a
    // directory".
    WriteBytes(folder.filePath("home"), "a file where the folder should be");
    RecordingDialogs dialogs;
    TfrmTemplate sheet(
        dialogs, {ProgramWorksheetSettings, {folder.filePath("home/share/zalk.txt"), {}, true}});
    QTest::keyClicks(sheet.findChild<QLineEdit *>("txtInput1"), "20");
    QTest::keyClicks(sheet.findChild<QLineEdit *>("txtInput2"), "30");
    sheet.findChild<QPushButton *>("cmdCompute")->click();
    QCOMPARE(dialogs.texts(Kind::Error).size(), 1u);
    // The message names the folder that could not be made, not the data file that was to go into
    // it.
    QCOMPARE(dialogs.texts(Kind::Error)[0], "Cannot create the folder " +
                                                folder.filePath("home/share").toStdString() +
                                                ":\nNot a directory");
}

void WorksheetTest::pastedLongEntryGivesAShortMessage() {
    ProgramWindows w;
    w.field(1)->setText(QString(300, '9')); // pasted: the length check runs on typed keys only
    // The second entry is valid, so the single warning expected below belongs to the first.
    w.type(2, "30");
    w.worksheetButton("cmdCompute")->click();
    QCOMPARE(w.dialogs.texts(Kind::Warning).size(), 1u);
    const std::string message = w.dialogs.texts(Kind::Warning)[0];
    // The 300 nines are read as a floating-point number, which rounds up to 1 followed by 300
    // zeros. That is 301 digits, one more than was pasted.
    QVERIFY2(message.find("... (a number of 301 digits)  )") != std::string::npos, message.c_str());
    // The message separates its lines with carriage returns, so its length is checked line by
    // line.
    for (const QString &line : QString::fromStdString(message).split('\r'))
        QVERIFY2(line.size() < 180, qPrintable(line)); // a line a message box shows within a screen
}

// A portable copy unpacked into a folder named in another encoding: the folder is found by its
// bytes, so the copy writes and reads its data file there and nowhere else.
void WorksheetTest::aCopyInAFolderWhoseNameIsNotUtf8KeepsItsDataBesideItself() {
    QTemporaryDir base;
    // The byte F6 followed by g is not valid UTF-8, so the folder's name has no plain text form
    // and is put together from bytes.
    const QByteArray folderBytes = QFile::encodeName(base.path()) + "/pr\xF6gram";
    // The system call takes the name as bytes, so the folder gets exactly this name.
    QCOMPARE(::mkdir(folderBytes.constData(), 0700), 0);
    const QString programFile = TextFromNativeBytes(folderBytes + "/ziredevev");
    // The folder holding the program is writable, so the data file is placed beside the program
    // and the share folder is passed over.
    const DataFileLocation location = ChooseDataFileLocation(
        programFile, IsWritableFolder(TextFromNativeBytes(folderBytes)), base.filePath("share"));
    // Turning the chosen path back into bytes must give the original name, with F6 unchanged.
    QCOMPARE(NativePath(location.path), folderBytes + "/zalk.txt");
    {
        // The block closes the first pair of windows, so the second pair below finds the file as a
        // new start would.
        ProgramWindows w(ProgramWorksheetSettings, location.path);
        w.compute("25", "31");
        QVERIFY(w.dialogs.messages.empty());
    }
    struct stat status {};
    // The file is looked up by its bytes as well, so the check does not depend on the conversion
    // being tested.
    QCOMPARE(::stat(folderBytes.constData() + QByteArray("/zalk.txt"), &status), 0);
    QVERIFY(!QFile::exists(base.filePath("share")));
    {
        ProgramWindows again(ProgramWorksheetSettings, location.path);
        QVERIFY(again.worksheet->previousDataFound());
    }
    std::filesystem::remove_all(folderBytes.toStdString()); // QTemporaryDir cannot name it
}

// Supplies main with a QApplication, which widgets need. The moc output is included below because
// the class with Q_OBJECT is declared in a source file rather than a header.
QTEST_MAIN(WorksheetTest)
#include "worksheet_test.moc"
