/*
 * Drives the worksheet's two optional features, the item grid and the correlation matrix step,
 * through real widgets, and checks what they show, save, restore and report. Tests of the
 * worksheet build a ProgramWindows from prepared settings; those of the matrix window alone build
 * an OpenMatrixWindow, which skips the modal loop. Where Compute opens the matrix window modally,
 * the work inside it has to be queued before the click, because the click returns only after that
 * window has closed. Grid helpers and matrix cells are addressed column first, then row; matrix
 * indices start at 1, while grid rows start at 0.
 */
#include "matrix_entry_window.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zalk;
using Kind = RecordingDialogs::Kind;

namespace {

// `columns` counts data columns only: the grid itself gets one more, column 0, for the item
// numbers, so 4 here gives a columnCount() of 5.
WorksheetSettings gridSettings(int columns, int rows) {
    WorksheetSettings settings;
    settings.UseItemGrid = true;
    settings.GridColumnCount = columns;
    settings.GridRowCount = rows;
    return settings;
}

// Eight inputs are needed because the eighth is the order of the matrix; typeMatrixEntries fills
// them in that sequence.
WorksheetSettings matrixSettings() {
    WorksheetSettings settings;
    settings.InputCount = 8;
    settings.UseMatrix = true;
    return settings;
}

QLabel *labelOf(const ProgramWindows &w, const QString &name) {
    return w.worksheet->findChild<QLabel *>(name);
}

// Takes the column before the row, the reverse of QTableWidget::item. A cell that was never filled
// has no item at all, so null is read as empty text, which lets a test compare an untouched cell
// with QString().
QString gridText(QTableWidget *grid, int column, int row) {
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// The table takes ownership of the new item and deletes the one it replaces, so a pointer to the
// old item must not be kept across this call.
void setGridText(QTableWidget *grid, int column, int row, const QString &text) {
    grid->setItem(row, column, new QTableWidgetItem(text));
}

// Runs `act` on the matrix entry window once it is up (it is modal, so Compute waits for it).
// The test checks the flag it returns: a check inside the timer would fail whichever test
// happened to be running when it fired.
std::shared_ptr<bool> whenMatrixWindowOpens(std::function<void(MatrixEntryWindow *)> act) {
    // Shared between the caller and the queued lambda, since the lambda runs after this function
    // has returned.
    auto opened = std::make_shared<bool>(false);
    // A zero timer fires on the next pass of an event loop, which is the modal window's own loop
    // once Compute has opened it. Call this before the click: queued afterwards, nothing would
    // close the window and the click would not return. Variables that `act` captures by reference
    // must still exist when the timer fires.
    QTimer::singleShot(0, [act, opened] {
        if (auto *window = qobject_cast<MatrixEntryWindow *>(QApplication::activeModalWidget())) {
            *opened = true;
            // `act` has to end by closing the window, or the modal loop keeps running and the test
            // hangs.
            act(window);
        }
    });
    return opened;
}

void clickButton(MatrixEntryWindow *window, const char *name) {
    window->findChild<QPushButton *>(QString::fromLatin1(name))->click();
}

// Fills the eight inputs with valid values, leaving the matrix order to the caller. Fields are
// numbered from 1 and the list from 0, hence k - 1; with order "3", field 8 receives "3".
void typeMatrixEntries(const ProgramWindows &w, const QString &order) {
    const QStringList entries = {"20", "30", "10", "1", "1", "1", "1", order};
    for (int k = 1; k <= 8; ++k)
        w.type(k, entries[k - 1]);
}

// Builds the matrix entry window as ShowMatrixEntry does, without its modal loop.
struct OpenMatrixWindow {
    // The matrix is filled before the window is built so that the cells start from it. The
    // diagonal is set to 1 for an identity start; with `identity` false the table stays all zero.
    OpenMatrixWindow(int order, bool identity = true) {
        for (int i = 1; i <= order; ++i)
            matrix[i][i] = identity ? 1.0 : 0.0;
        window = std::make_unique<MatrixEntryWindow>(
            matrix, MatrixOrder{order, order}, "Matrix Entry", "", "", nullptr, true, dialogs);
        window->show();
    }
    // The window works on `dialogs` and `matrix` directly, so both are declared before it: members
    // are destroyed in reverse order, and the window must go first. Tests read `matrix` after a
    // click to see what the window stored.
    RecordingDialogs dialogs;
    WorkingMatrixTable matrix{};
    std::unique_ptr<MatrixEntryWindow> window;
};

} // namespace

// Slots ending in _data supply the rows for the test of the same name, which then runs once per
// row. Each test builds its own windows, so none depends on what an earlier one left behind.
class TemplateFeaturesTest : public QObject {
    Q_OBJECT

  private slots:
    void gridGeometry_data();
    void gridGeometry();
    void gridHeadingsFollowTheColumnCount_data();
    void gridHeadingsFollowTheColumnCount();
    void gridCellsAreSavedAndReported();
    void gridCellsAreRestoredMovingUpPastEmptyCells();
    void gridCurrentCellMoves();
    void damagedDataFileIsReportedByItsProblem_data();
    void damagedDataFileIsReportedByItsProblem();
    void helpPanelOpensAndCloses();
    void matrixWindowSize_data();
    void matrixWindowSize();
    void matrixCellsShowTheMatrixInPlaceAndTakeSixCharacters();
    void continueChecksRangeAndZeroAndMirrors();
    void clearDataZeroesBelowTheDiagonal();
    void matrixStepContinueSavesAndReportsTheMatrix();
    void matrixStepReturnLeavesMatrixValuesUnchanged();
    void restoredMatrixStartsTheWindowAndRenamesCompute();
    void matrixOrderAbove20IsRefused_data();
    void matrixOrderAbove20IsRefused();
    void gridCurrentCellMovesLeaveTheFocus();
    void gridScrollBarOnlyWhenRowsAreHidden_data();
    void gridScrollBarOnlyWhenRowsAreHidden();
    void matrixWindowIsCentredOnTheScreen();
};

// The seventh row brings in a vertical scroll bar, and the grid grows by 17 pixels to make room
// for it. Centring follows from the width in whole pixels: (800 - 273) / 2 gives 263, and (800 -
// 290) / 2 gives 255.
void TemplateFeaturesTest::gridGeometry_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("left"); // centred in the 800-pixel window
    QTest::newRow("six rows") << 6 << 273 << 263;
    QTest::newRow("seven rows") << 7 << 290 << 255;
}

void TemplateFeaturesTest::gridGeometry() {
    QFETCH(int, rows);
    QFETCH(int, width);
    QFETCH(int, left);
    ProgramWindows w(gridSettings(4, rows));
    auto *grid = w.worksheet->findChild<QTableWidget *>("grdData");
    QVERIFY(grid->isVisible());
    // The height is the same for six and seven rows: 130 is 21 * 6 + 4, so six rows are in view
    // and further ones are scrolled to.
    QCOMPARE(grid->geometry(), QRect(left, 200, width, 130));
    QCOMPARE(grid->rowCount(), rows);
    QCOMPARE(grid->columnCount(), 5);
    // The item column counts from 1, so the last row, index rows - 1, carries the number `rows`.
    QCOMPARE(gridText(grid, 0, rows - 1), QString::number(rows));
    QCOMPARE(labelOf(w, "lblCol1")->y(), 167);
    QCOMPARE(labelOf(w, "lblGridColumnsTitle")->geometry(), QRect(grid->x(), 142, width, 25));
    QCOMPARE(labelOf(w, "lblGridColumnsTitle")->text(), QStringLiteral("Column names"));
    QCOMPARE(labelOf(w, "lblItems")->pos(), QPoint(grid->x(), 167));
    // Headings line up with the grid's columns, 54 pixels each. Column 2 is preceded by the item
    // column and column 1, so with six rows its heading starts at 263 + 108 + 2 = 373.
    QCOMPARE(labelOf(w, "lblCol2")->x(), grid->x() + 2 * 54 + 2);
}

// There are six heading labels, so eight columns still show six headings, while two columns hide
// the labels from lblCol3 on.
void TemplateFeaturesTest::gridHeadingsFollowTheColumnCount_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("headings");
    QTest::newRow("two") << 2 << 2;
    QTest::newRow("eight") << 8 << 6;
}

void TemplateFeaturesTest::gridHeadingsFollowTheColumnCount() {
    QFETCH(int, columns);
    QFETCH(int, headings);
    ProgramWindows w(gridSettings(columns, 7));
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(labelOf(w, QStringLiteral("lblCol%1").arg(k))->isVisible(), k <= headings);
    QVERIFY(labelOf(w, "lblItems")->isVisible());
}

// Leaves the first data cell of the second row empty on purpose, to pin down how a gap is written
// to the file and to the report.
void TemplateFeaturesTest::gridCellsAreSavedAndReported() {
    ProgramWindows w(gridSettings(2, 2));
    auto *grid = w.worksheet->findChild<QTableWidget *>("grdData");
    setGridText(grid, 1, 0, "1");
    setGridText(grid, 2, 0, "2.5");
    setGridText(grid, 2, 1, "-3");
    w.compute();
    // Cells follow the inputs row by row, each with a space after it. The empty cell adds only its
    // space, which is why two spaces stand between 2.5 and -3.
    QCOMPARE(FileBytes(w.dataFilePath()), QByteArray("20 30       1 2.5  -3 "));
    // The report turns the empty cell into 0.000 and numbers its rows from 0, unlike the grid's
    // item column, which starts at 1.
    const QStringList expected = {"         Column names",
                                  " Item    1       2    ",
                                  "         _______________",
                                  "  0:   1.000   2.500",
                                  "  1:   0.000  -3.000",
                                  "",
                                  ""};
    QCOMPARE(w.reportLines().mid(7, 7), expected);

    w.resultsButton("cmdReturn")->click();
    w.worksheetButton("btnclearData")->click();
    QCOMPARE(gridText(grid, 2, 0), QString());
    // Clear Data empties the data cells but must keep the item numbers, so the second row still
    // shows 2.
    QCOMPARE(gridText(grid, 0, 1), QStringLiteral("2"));
}

// An empty cell leaves nothing but spaces in the file, so reading cannot tell where it was. The
// values 1, 3, 4, 5, 6 therefore fill the grid row by row without a gap, and the sixth cell, for
// which no value is left, becomes 0.
void TemplateFeaturesTest::gridCellsAreRestoredMovingUpPastEmptyCells() {
    QTemporaryDir folder;
    const QString path = folder.filePath("zalk.txt");
    WriteBytes(path, "2 3       1  3 4 5 6 ");
    WorksheetSettings settings = gridSettings(4, 7);
    settings.RememberedInputCount = 2;
    ProgramWindows w(settings, path);
    QCOMPARE(w.field(1)->text(), QStringLiteral("2"));
    // The first two numbers in the file serve both as inputs 1 and 2 and as the grid's size: 2
    // columns and 3 rows replace the 4 and 7 in the settings.
    QCOMPARE(w.worksheet->settings().GridColumnCount, 2);
    QCOMPARE(w.worksheet->settings().GridRowCount, 3);
    auto *grid = w.worksheet->findChild<QTableWidget *>("grdData");
    QCOMPARE(grid->columnCount(), 3);
    QCOMPARE(grid->rowCount(), 3);
    const QStringList cells = {gridText(grid, 1, 0), gridText(grid, 2, 0), gridText(grid, 1, 1),
                               gridText(grid, 2, 1), gridText(grid, 1, 2), gridText(grid, 2, 2)};
    QCOMPARE(cells, (QStringList{"1", "3", "4", "5", "6", "0"}));
    // Below six rows the grid shrinks to fit them: 21 * 3 + 4 = 67 pixels.
    QCOMPARE(grid->height(), 21 * 3 + 4);
    QVERIFY(w.worksheet->previousDataFound());
}

void TemplateFeaturesTest::gridCurrentCellMoves() {
    ProgramWindows w(gridSettings(4, 7));
    auto *grid = w.worksheet->findChild<QTableWidget *>("grdData");
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers the event at once and does not take ownership, so an event on the stack
    // is fine and can be sent again further down.
    QApplication::sendEvent(w.worksheet.get(), &activate);
    QCOMPARE(grid->currentColumn(), 2);
    QCOMPARE(grid->currentRow(), 0);
    grid->setFocus();
    // QTableWidget takes the row first, unlike the helpers above. The cell is moved away from the
    // start so that the next check shows a real move back to column 1, row 0.
    grid->setCurrentCell(3, 3);
    w.field(2)->setFocus();
    QCOMPARE(grid->currentColumn(), 1);
    QCOMPARE(grid->currentRow(), 0);

    // With one data column the activation target (column 2) lies outside: nothing moves.
    ProgramWindows narrow(gridSettings(1, 3));
    auto *narrowGrid = narrow.worksheet->findChild<QTableWidget *>("grdData");
    narrowGrid->setFocus();
    // Row 2, column 1 is the last cell of this grid, which has the item column and one data
    // column. The row staying at 2 shows that the activation left the current cell alone.
    narrowGrid->setCurrentCell(2, 1);
    QApplication::sendEvent(narrow.worksheet.get(), &activate);
    QCOMPARE(narrowGrid->currentRow(), 2);
    QVERIFY(narrow.dialogs.messages.empty());
}

// The two rows fail at different points: "x" cannot be read as a number at all, whereas 2.5 is a
// valid input but cannot be a column count. In both, input 1 has been filled in before the
// failure.
void TemplateFeaturesTest::damagedDataFileIsReportedByItsProblem_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("restored");
    QTest::newRow("not a number") << QByteArray("2 x 5") << "Invalid numeric input"
                                  << "2";
    QTest::newRow("size not whole") << QByteArray("2.5 3") << "'2.5' is not a valid integer value"
                                    << "2.5";
}

void TemplateFeaturesTest::damagedDataFileIsReportedByItsProblem() {
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    QFETCH(QString, restored);
    QTemporaryDir folder;
    const QString path = folder.filePath("zalk.txt");
    WriteBytes(path, file);
    WorksheetSettings settings = gridSettings(4, 7);
    settings.RememberedInputCount = 2;
    // The file is read while the windows are being built, so it has to be in place by now, and the
    // error is already recorded when the constructor returns.
    ProgramWindows w(settings, path);
    QCOMPARE(w.dialogs.texts(Kind::Error), std::vector<std::string>{problem.toStdString()});
    QCOMPARE(w.field(1)->text(), restored); // what was read before the problem stays
    QVERIFY(!w.worksheet->previousDataFound());
    QVERIFY(w.field(2)->isVisible());
}

// The panel takes the place of the worksheet's other buttons, leaving its own return button and
// the help button in view.
void TemplateFeaturesTest::helpPanelOpensAndCloses() {
    ProgramWindows w(matrixSettings());
    auto *help = w.worksheet->findChild<QGroupBox *>("pnlHelp");
    QPushButton *open = w.worksheetButton("cmdHelp");
    QVERIFY(open->isVisible());
    QCOMPARE(open->text(), QStringLiteral("Help with matrix..."));
    QVERIFY(!help->isVisible());
    // The second click comes while the panel is open: the help button must leave it open and not
    // act as a toggle.
    for (int i = 0; i < 2; ++i) {
        open->click();
        QVERIFY(help->isVisible());
        QCOMPARE(help->pos(), QPoint(12, 142));
        for (const char *hidden : {"cmdCompute", "btnclearData", "ExitBtn"})
            QVERIFY2(!w.worksheetButton(hidden)->isVisible(), hidden);
        QVERIFY(w.worksheetButton("cmdReturn")->isVisible());
        QVERIFY(open->isVisible());
    }
    QCOMPARE(
        help->title(),
        QStringLiteral(" Guidance in reading in a correlation matrix from an external file :  "));
    const QStringList helpLines =
        help->findChild<QPlainTextEdit *>("memoHelp")->toPlainText().split('\n');
    QCOMPARE(helpLines.size(), 9);
    QCOMPARE(helpLines[1], QStringLiteral("extension that DLW uses when saving matrix files, or a  "
                                          ".txt extension (files created by "));
    QCOMPARE(helpLines[3], QString());
    QCOMPARE(help->findChild<QPlainTextEdit *>("Memo1")->toPlainText().split('\n').last(),
             QStringLiteral("0.664 0.564 0.389 1.000"));
    w.worksheetButton("cmdReturn")->click();
    QVERIFY(!help->isVisible());
    QVERIFY(!w.worksheetButton("cmdReturn")->isVisible());
    for (const char *shown : {"cmdCompute", "btnclearData", "ExitBtn"})
        QVERIFY2(w.worksheetButton(shown)->isVisible(), shown);
}

// Orders above 20 are refused by Compute, but building the window directly goes round that check,
// which makes it possible to test the scroll bars at 21 and 30.
void TemplateFeaturesTest::matrixWindowSize_data() {
    QTest::addColumn<int>("order");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("4") << 4 << false << false;
    QTest::newRow("20") << 20 << false << false;
    QTest::newRow("21") << 21 << true << false;
    QTest::newRow("30") << 30 << true << true;
}

void TemplateFeaturesTest::matrixWindowSize() {
    QFETCH(int, order);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    OpenMatrixWindow open(order);
    MatrixEntryWindow &window = *open.window;
    QCOMPARE(window.size(), QSize(800, 600));
    QCOMPARE(window.objectName(), QStringLiteral("SqMatFrm"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Matrix Entry"));
    QVERIFY(!(window.windowFlags() & Qt::WindowCloseButtonHint));
    QScrollArea *area = window.scrollArea();
    QCOMPARE(area->horizontalScrollBar()->isVisible(), horizontal);
    QCOMPARE(area->verticalScrollBar()->isVisible(), vertical);
    // Scrolling reaches the last cell and the buttons.
    const QWidget *content = area->widget();
    QLineEdit *last = window.cell(order, order);
    QVERIFY(content->width() >= last->geometry().right());
    const QPushButton *returnButton = window.findChild<QPushButton *>("ReturnBtn");
    QVERIFY(returnButton->geometry().top() > last->geometry().bottom());
    // The scrolling range has to be exactly the part of the content that does not fit the
    // viewport, or 0 when it all fits; a shorter range would leave cells out of reach.
    QCOMPARE(area->horizontalScrollBar()->maximum(),
             std::max(0, content->width() - area->viewport()->width()));
    if (horizontal)
        QVERIFY(area->horizontalScrollBar()->maximum() > 0);
}

void TemplateFeaturesTest::matrixCellsShowTheMatrixInPlaceAndTakeSixCharacters() {
    OpenMatrixWindow open(4);
    open.matrix[1][2] = -0.25;
    // The window held by `open` was built and shown while this entry was still 0, so a second
    // window on the same matrix is needed to see -0.25. It is declared after `open` and thus
    // destroyed before the matrix and dialogs it uses.
    MatrixEntryWindow window(open.matrix, {4, 4}, "Matrix Entry", "", "", nullptr, true,
                             open.dialogs);
    window.show();
    // Column 2, row 4. Cells exist for the diagonal and below it, which is why cell(2, 1), above
    // the diagonal, is null further down.
    QLineEdit *cell = window.cell(2, 5 - 1);
    QCOMPARE(cell->objectName(), QStringLiteral("mat2x4"));
    QCOMPARE(cell->geometry(), QRect(70, 98, 37, 16));
    // A sign and three decimals take exactly the six characters a cell accepts.
    QCOMPARE(window.cell(1, 2)->text(), QStringLiteral("-0.250"));
    QCOMPARE(window.cell(3, 3)->text(), QStringLiteral("1.000"));
    QCOMPARE(window.cell(1, 3)->text(), QStringLiteral("0.000"));
    QVERIFY(window.cell(3, 3)->isReadOnly());
    QCOMPARE(window.cell(3, 3)->palette().color(QPalette::Text), QColor(Qt::blue));
    QVERIFY(window.cell(2, 1) == nullptr);
    QCOMPARE(window.cell(1, 2)->maxLength(), 6);
    QCOMPARE(window.focusWidget(), window.cell(1, 2));
    QTest::keyClicks(window.cell(1, 3), "0.1234567");
    QCOMPARE(window.cell(1, 3)->text().size(), 6);
    // Tab runs through the editable cells, then Continue, Clear Data, Return to Worksheet.
    QCOMPARE(window.cell(1, 2)->nextInFocusChain(), window.cell(1, 3));
    // Column 3, row 4 is the last editable cell at order 4, since cell (4,4) lies on the read-only
    // diagonal.
    QCOMPARE(window.cell(3, 4)->nextInFocusChain(), window.findChild<QPushButton *>("CloseBtn"));
}

// Walks one window through four presses of Continue. Cells are checked column by column, (1,2),
// (1,3), (2,3), and the first problem stops the pass and takes the focus. Recorded messages pile
// up, so they are cleared between presses to let each step see only its own.
void TemplateFeaturesTest::continueChecksRangeAndZeroAndMirrors() {
    OpenMatrixWindow open(3);
    MatrixEntryWindow &window = *open.window;
    // The limits themselves are excluded: 1 is refused here, while -0.999 is accepted in the next
    // step.
    window.cell(1, 2)->setText("1");
    clickButton(&window, "CloseBtn");
    QCOMPARE(open.dialogs.texts(Kind::Information),
             std::vector<std::string>{
                 "Valid matrix values are BETWEEN -1 and 1. Please re-enter matrix values"});
    QCOMPARE(window.focusWidget(), window.cell(1, 2));
    QVERIFY(window.isVisible());

    window.cell(1, 2)->setText("-0.999");
    window.cell(2, 3)->setText("abc");
    open.dialogs.messages.clear();
    // Answers are set before the click because the question is asked during it. The "abc" in (2,3)
    // raises nothing yet, as the pass ends at (1,3).
    open.dialogs.answers = {false};
    clickButton(&window, "CloseBtn");
    // Column 1, row 3 shows 0.000 and is asked about first; No stops there.
    QCOMPARE(open.dialogs.texts(Kind::Confirm),
             std::vector<std::string>{
                 "Do you want continue with cell (3,1) set to the default value of '0.000'?"});
    QCOMPARE(window.focusWidget(), window.cell(1, 3));
    QCOMPARE(open.matrix[1][2], -0.999); // cells before the failing one are stored already

    open.dialogs.messages.clear();
    open.dialogs.answers = {true};
    clickButton(&window, "CloseBtn");
    QCOMPARE(open.dialogs.texts(Kind::Warning).size(), 1u); // "abc" is not a number
    QCOMPARE(window.focusWidget(), window.cell(2, 3));

    open.dialogs.messages.clear();
    window.cell(2, 3)->setText("0.5");
    clickButton(&window, "CloseBtn");
    QVERIFY(open.dialogs.messages.empty()); // the zero cell is not asked about again
    QVERIFY(!window.isVisible());
    // Continue hides the window without destroying it, so the outcome can still be read.
    QCOMPARE(window.outcome(), MatrixEntryOutcome::Continued);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            QCOMPARE(open.matrix[c][r], open.matrix[r][c]);
    // The value was entered in column 2, row 3; finding it at [3][2] shows that the half without
    // cells has been filled from the other.
    QCOMPARE(open.matrix[3][2], 0.5);
}

// Answering No must change nothing, and Yes must reset both the cells and the matrix behind them
// while the diagonal cells keep showing 1.000.
void TemplateFeaturesTest::clearDataZeroesBelowTheDiagonal() {
    OpenMatrixWindow open(3);
    MatrixEntryWindow &window = *open.window;
    window.cell(1, 2)->setText("0.3");
    // Setting a cell's text does not store it, as that happens on Continue, so the matrix is given
    // the same value by hand. Otherwise the final check for 0.0 would pass even if clearing left
    // the matrix alone.
    open.matrix[1][2] = 0.3;
    open.dialogs.answers = {false};
    clickButton(&window, "ClearBtn");
    QCOMPARE(window.cell(1, 2)->text(), QStringLiteral("0.3"));
    open.dialogs.answers = {true};
    clickButton(&window, "ClearBtn");
    QCOMPARE(open.dialogs.texts(Kind::Confirm),
             (std::vector<std::string>{"Clear data from matrix ?", "Clear data from matrix ?"}));
    QCOMPARE(window.cell(1, 2)->text(), QStringLiteral("0.000"));
    QCOMPARE(window.cell(2, 2)->text(), QStringLiteral("1.000"));
    QCOMPARE(open.matrix[1][2], 0.0);
}

// Covers the whole path from Compute through the modal window to the results, the data file and
// the report.
void TemplateFeaturesTest::matrixStepContinueSavesAndReportsTheMatrix() {
    ProgramWindows w(matrixSettings());
    typeMatrixEntries(w, "3");
    QStringList startTexts;
    const auto matrixWindowOpened = whenMatrixWindowOpens([&](MatrixEntryWindow *window) {
        startTexts << window->cell(1, 1)->text() << window->cell(1, 2)->text();
        window->cell(1, 2)->setText("0.25");
        window->cell(1, 3)->setText("0.5");
        window->cell(2, 3)->setText("0.125");
        clickButton(window, "CloseBtn");
    });
    w.worksheetButton("cmdCompute")->click();
    QVERIFY(*matrixWindowOpened);
    QCOMPARE(startTexts, (QStringList{"1.000", "0.000"})); // no data file: the identity
    QVERIFY(w.results->isVisible());
    QVERIFY(!w.worksheet->isVisible());
    // The matrix is saved as its lower half, row by row with the diagonal: 1.000, then 0.250
    // 1.000, then 0.500 0.125 1.000. Row 3 thus holds cells (1,3) and (2,3) followed by the
    // diagonal.
    QCOMPARE(FileBytes(w.dataFilePath()),
             QByteArray("20 30 10 1 1 1 1 3  1.000 0.250 1.000 0.500 0.125 1.000"));
    const QStringList lines = w.reportLines();
    // indexOf gives -1 when the heading is missing, so the check below has to come before the
    // lines after it are picked out.
    const qsizetype heading = lines.indexOf(" Correlation matrix:");
    QVERIFY(heading > 0);
    QCOMPARE(lines.mid(heading + 1, 4),
             (QStringList{" 1:  1.000 ", " 2:  0.250  1.000 ", " 3:  0.500  0.125  1.000 ", ""}));
    QCOMPARE(w.worksheet->matrixValues()[2][1], 0.25);
    QCOMPARE(w.worksheet->matrixValues()[1][2], 0.25);
}

// Continue puts 0.9 into the working matrix and then comes to cell (1,3), still 0.000. Returning
// afterwards must keep that value out of matrixValues() and write no data file.
void TemplateFeaturesTest::matrixStepReturnLeavesMatrixValuesUnchanged() {
    ProgramWindows w(matrixSettings());
    typeMatrixEntries(w, "3");
    const auto matrixWindowOpened = whenMatrixWindowOpens([](MatrixEntryWindow *window) {
        window->cell(1, 2)->setText("0.9");
        clickButton(window, "CloseBtn");
        clickButton(window, "ReturnBtn");
    });
    w.worksheetButton("cmdCompute")->click();
    QVERIFY(*matrixWindowOpened);
    QVERIFY(w.worksheet->isVisible());
    QVERIFY(!w.results->isVisible());
    QVERIFY(!QFile::exists(w.dataFilePath()));
    for (const auto &column : w.worksheet->matrixValues())
        for (double value : column)
            QCOMPARE(value, 0.0);
}

// The six matrix numbers are read as the rows of the lower half: 0.500, then 0.250 0.700, then
// 0.500 0.300 0.900. So 0.250 belongs to column 1, row 2 and 0.300 to column 2, row 3, and the
// values on the diagonal give way to 1.
void TemplateFeaturesTest::restoredMatrixStartsTheWindowAndRenamesCompute() {
    QTemporaryDir folder;
    const QString path = folder.filePath("zalk.txt");
    WriteBytes(path, "20 30 10 1 1 1 1 3  0.500 0.250 0.700 0.500 0.300 0.900");
    WorksheetSettings settings = matrixSettings();
    settings.RememberedInputCount = 8;
    ProgramWindows w(settings, path);
    QCOMPARE(w.worksheetButton("cmdCompute")->text(), QStringLiteral("Continue"));
    QCOMPARE(w.field(8)->text(), QStringLiteral("3"));
    const MatrixValuesTable &values = w.worksheet->matrixValues();
    QCOMPARE(values[1][1], 1.0); // the diagonal is always 1
    QCOMPARE(values[1][2], 0.25);
    QCOMPARE(values[2][3], 0.3);
    QCOMPARE(values[3][3], 1.0);
    QCOMPARE(values[2][1], 0.0); // above the diagonal is not touched

    QStringList startTexts;
    const auto matrixWindowOpened = whenMatrixWindowOpens([&](MatrixEntryWindow *window) {
        startTexts << window->cell(1, 2)->text() << window->cell(2, 3)->text();
        clickButton(window, "ReturnBtn");
    });
    w.worksheetButton("cmdCompute")->click();
    QVERIFY(*matrixWindowOpened);
    QCOMPARE(startTexts, (QStringList{"0.250", "0.300"}));

    // After Clear Data the window starts from the zeroed matrix, diagonal included.
    w.worksheetButton("btnclearData")->click();
    QCOMPARE(w.worksheetButton("cmdCompute")->text(), QStringLiteral("Continue"));
    typeMatrixEntries(w, "3");
    const auto openedAfterClear = whenMatrixWindowOpens([&](MatrixEntryWindow *window) {
        startTexts << window->cell(1, 1)->text();
        clickButton(window, "ReturnBtn");
    });
    w.worksheetButton("cmdCompute")->click();
    QVERIFY(*openedAfterClear);
    // The list still holds the two texts from the first opening, so last() picks the one added
    // after the clear. It is 0.000, not the 1.000 of a window started without a data file.
    QCOMPARE(startTexts.last(), QStringLiteral("0.000"));
}

// The two large values do not fit a 32-bit int. Wrapped into one, 2147483648 would become
// -2147483648 and 3000000000 would become -1294967296, both of which would slip under a limit of
// 20, so the limit has to be applied before any narrowing.
void TemplateFeaturesTest::matrixOrderAbove20IsRefused_data() {
    QTest::addColumn<QString>("order");
    QTest::newRow("21") << "21";
    QTest::newRow("2^31, beyond an int") << "2147483648";
    QTest::newRow("3000000000") << "3000000000";
}

void TemplateFeaturesTest::matrixOrderAbove20IsRefused() {
    QFETCH(QString, order);
    ProgramWindows w(matrixSettings());
    typeMatrixEntries(w, "3");
    w.field(8)->setText(order); // pasted: the length check cuts typed entries only
    // Should the window open after all, it is left at once so that the test does not hang.
    bool matrixWindowOpened = false;
    QTimer::singleShot(0, [&] {
        if (auto *window = qobject_cast<MatrixEntryWindow *>(QApplication::activeModalWidget())) {
            matrixWindowOpened = true;
            clickButton(window, "ReturnBtn");
        }
    });
    w.worksheetButton("cmdCompute")->click();
    // With no modal loop running, the click alone does not fire the timer. It has to fire here,
    // while the local flag it captures by reference still exists, and before that flag is checked.
    QApplication::processEvents();
    QVERIFY(!matrixWindowOpened);
    // The message shows the rejected input with three decimals, so 21 appears as 21.000, and
    // separates its lines with \r.
    QCOMPARE(w.dialogs.texts(Kind::Warning),
             std::vector<std::string>{
                 "INPUT ERROR\r(  Input 8 :  " + order.toStdString() +
                 ".000  )\rThe order of the correlation matrix can be at most 20."});
    QCOMPARE(w.worksheet->focusWidget(), w.field(8));
    QVERIFY(w.worksheet->isVisible());
    QVERIFY(!QFile::exists(w.dataFilePath()));
}

// Moving the current cell must not open an editor, since that would pull the focus out of the
// field the user is typing in.
void TemplateFeaturesTest::gridCurrentCellMovesLeaveTheFocus() {
    ProgramWindows w(gridSettings(4, 7));
    auto *grid = w.worksheet->findChild<QTableWidget *>("grdData");
    QCOMPARE(QApplication::focusWidget(), w.field(1)); // start-up activation moved the cell only
    QCOMPARE(grid->currentColumn(), 2);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w.worksheet.get(), &activate);
    QCOMPARE(QApplication::focusWidget(), w.field(1));
    w.field(2)->setFocus();
    w.field(1)->setFocus(); // leaving field 1 for field 2 and back moves the cell again
    QCOMPARE(QApplication::focusWidget(), w.field(1));

    // In the grid the editor still opens on the current cell at once.
    grid->setFocus();
    // Keys go to whichever widget has the focus, because typing may hand it from the grid to a
    // cell editor; it is looked up again for Tab, which commits the text. The 5 lands in column 1,
    // row 0, where the field changes above left the current cell.
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(gridText(grid, 1, 0), QStringLiteral("5"));
}

void TemplateFeaturesTest::gridScrollBarOnlyWhenRowsAreHidden_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("scrollBar");
    QTest::newRow("six") << 6 << false;
    QTest::newRow("seven") << 7 << true;
}

// The scroll bar takes its width from the viewport, so the check on the last column, index 4,
// fails if the grid is not widened along with it.
void TemplateFeaturesTest::gridScrollBarOnlyWhenRowsAreHidden() {
    QFETCH(int, rows);
    QFETCH(bool, scrollBar);
    ProgramWindows w(gridSettings(4, rows));
    auto *grid = w.worksheet->findChild<QTableWidget *>("grdData");
    QCOMPARE(grid->verticalScrollBar()->isVisible(), scrollBar);
    // Every column is shown whole.
    QVERIFY(grid->viewport()->width() >= grid->columnViewportPosition(4) + grid->columnWidth(4));
}

void TemplateFeaturesTest::matrixWindowIsCentredOnTheScreen() {
    ProgramWindows w(matrixSettings());
    // Puts the worksheet in the corner so that a window centred over the worksheet would be told
    // apart from one centred on the screen.
    w.worksheet->move(0, 0);
    typeMatrixEntries(w, "3");
    QPoint centre;
    const auto matrixWindowOpened = whenMatrixWindowOpens([&](MatrixEntryWindow *window) {
        // Taken while the window is still open, since it is gone once Compute returns. If it did
        // not open, `centre` would stay at 0,0, which is why the flag is checked first.
        centre = window->frameGeometry().center();
        clickButton(window, "ReturnBtn");
    });
    w.worksheetButton("cmdCompute")->click();
    QVERIFY(*matrixWindowOpened);
    const QRect screen = w.worksheet->screen()->availableGeometry();
    // The distance is the sum of both offsets, so being one pixel off each way, as whole-pixel
    // halving can cause, still passes.
    QVERIFY2((centre - screen.center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("centre %1,%2").arg(centre.x()).arg(centre.y())));
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a source file, not in a header.
QTEST_MAIN(TemplateFeaturesTest)
#include "template_features_test.moc"
