/*
 * Runs the worksheet window from the first entry to the finished report. The constructor makes the
 * controls, ties the data file to them, connects the handlers and only then fills the form and
 * loads the earlier data, an order the later steps depend on. Compute scores the entries, runs the
 * matrix step where one is in use, saves, and sends the report out by signal. A refusal or a
 * failed save ends it early with the worksheet on screen. The fields, grid and matrix are the
 * shared state: the data file works on them directly, and the report is read from them.
 */
#include "template_form.h"

#include "about_key.h"
#include "accessibility.h"
#include "case_scoring.h"
#include "correlation_matrix.h"
#include "dialogs.h"
#include "entry_checks.h"
#include "item_grid.h"
#include "matrix_help_panel.h"
#include "memo_lines.h"
#include "notes_field.h"
#include "numeric_entry_filter.h"
#include "program_config.h"
#include "program_folder.h"
#include "program_icon.h"
#include "qt_text.h"
#include "results_report.h"
#include "window_fit.h"
#include "worksheet_data_file.h"
#include "worksheet_entries.h"
#include "worksheet_grid.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace zalk {

namespace {
// A description of 550 characters has no scroll bar; one of 551 has.
constexpr int DescriptionScrollLength = 550;
constexpr int GridTopWhenShown = 200;

// Enter and exit handlers hear only of focus moving inside the window, not of the window
// losing or regaining the focus to another window or a message box.
bool movesWithinWindow(const QEvent *event) {
    // The cast holds only for focus events, so callers test the event's type first. A pop-up such
    // as the field's context menu does not count as leaving the field either.
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}
} // namespace

TfrmTemplate::TfrmTemplate(Dialogs &dialogs, const WorksheetOptions &options, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      dialogs_(dialogs), settings_(options.settings) {
    InstallAccessibilityRules();
    createControls();
    // The parts point at controls that createControls has just made, so this cannot come earlier.
    // An empty path in the options selects the program's own data file.
    dataFile_ = std::make_unique<WorksheetDataFile>(
        options.dataFile.path.isEmpty() ? ProgramDataFileLocation() : options.dataFile,
        WorksheetParts{inputFields_, grid_.get(), &matrix_, cmdCompute});
    connectHandlers();
    FormCreate();
    // The window is not shown yet, so isVisible() would be false here; isVisibleTo asks whether
    // the field will show once the window does.
    if (inputFields_[0]->isVisibleTo(this))
        inputFields_[0]->setFocus(Qt::OtherFocusReason);
}

// Defined here, where WorksheetDataFile, held by a unique_ptr, is a complete type.
TfrmTemplate::~TfrmTemplate() = default;

bool TfrmTemplate::previousDataFound() const {
    return dataFile_->previousDataFound();
}

const QString &TfrmTemplate::dataFilePath() const {
    return dataFile_->path();
}

void TfrmTemplate::connectHandlers() {
    connect(DescripFld, &QPlainTextEdit::textChanged, this, &TfrmTemplate::DescripFldChange);
    notes_ = new NotesField(memoComments, {inputFields_.begin(), inputFields_.end()});
    connect(cmdCompute, &QPushButton::clicked, this, &TfrmTemplate::cmdComputeClick);
    connect(btnclearData, &QPushButton::clicked, this, &TfrmTemplate::btnclearDataClick);
    connect(ExitBtn, &QPushButton::clicked, this, &TfrmTemplate::ExitBtnClick);
    connect(cmdHelp, &QPushButton::clicked, this, &TfrmTemplate::cmdHelpClick);
    connect(cmdReturn, &QPushButton::clicked, this, &TfrmTemplate::cmdReturnClick);
    AddAboutKey(this, dialogs_);
    auto *entryFilter = new NumericEntryFilter(dialogs_, this);
    for (QLineEdit *field : inputFields_) {
        field->installEventFilter(this);
        // Qt calls the filter installed last first, so the numeric filter sees an entry field's
        // events before this window does.
        field->installEventFilter(entryFilter);
    }
    // notes_ has to exist before this, because the filter passes the notes field's events on to
    // it.
    memoComments->installEventFilter(this);
    connect(grid_.get(), &WorksheetGrid::left, this, &TfrmTemplate::grdDataExit);
}

void TfrmTemplate::FormCreate() {
    pnlHelp->hide();
    cmdReturn->hide();
    memoComments->clear();
    matrix_.clear();
    for (QLineEdit *field : inputFields_)
        field->clear();
    grid_->hideHeadings();
    setWindowTitle(ToQString(ProgramTitle));
    // This sets off DescripFldChange, which settles the scroll bar, because the handlers are
    // already connected.
    DescripFld->setPlainText(ToQString(Description()));
    for (int k = 0; k < InputFieldCount; ++k)
        SetFieldLabel(inputLabels_[k], inputFields_[k], ToQString(InputLabels[k]));
    // The settings were taken from the options when the worksheet was built; they stay fixed.
    grid_->setTitle(ToQString(GridColumnsTitle));
    cmdHelp->setVisible(settings_.UseMatrix);
    grdData->setVisible(settings_.UseItemGrid);
    if (settings_.UseItemGrid)
        grdData->move(grdData->x(), GridTopWhenShown);
    // Comes last: the clearing above would wipe out what it loads.
    LoadPreviousData();
}

void TfrmTemplate::applyInputRowVisibility() {
    for (int k = 1; k <= InputFieldCount; ++k) {
        // Rows are counted from 1 and the arrays from 0, so row 1 is inputFields_[0].
        const bool visible = IsInputRowVisible(k, settings_.InputCount);
        inputLabels_[k - 1]->setVisible(visible);
        inputFields_[k - 1]->setVisible(visible);
    }
}

void TfrmTemplate::DescripFldChange() {
    const bool scroll = DescripFld->toPlainText().size() > DescriptionScrollLength;
    DescripFld->setVerticalScrollBarPolicy(scroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TfrmTemplate::FormShow() {
    activateWindow();
    // The remembered number counts from 1 and the array from 0, so the focus goes to the field
    // after it: 3 selects inputFields_[3], the fourth field. With 0, or a number above 7, the
    // focus is not moved.
    const int remembered = settings_.RememberedInputCount;
    if (remembered >= 1 && remembered <= 7) {
        QLineEdit *next = inputFields_[remembered];
        // A hidden field cannot take the focus; the focus then stays where it was.
        if (next->isVisibleTo(this))
            next->setFocus(Qt::OtherFocusReason);
    }
}

void TfrmTemplate::memoCommentsEnter() {
    notes_->entered();
}

void TfrmTemplate::memoCommentsExit() {
    notes_->left();
}

void TfrmTemplate::memoCommentsKeyUp(int key) {
    notes_->keyReleased(key);
}

void TfrmTemplate::ExitBtnClick() {
    if (dialogs_.confirm(std::string(ExitQuestion)))
        emit exitRequested();
}

void TfrmTemplate::refuseEntry(const Rejection &rejection) {
    ShowRejection(dialogs_, rejection);
    // Fields are numbered from 1. A number outside the range belongs to no field, so the message
    // is all there is to show.
    if (rejection.field < 1 || rejection.field > InputFieldCount)
        return;
    QLineEdit *field = inputFields_[rejection.field - 1];
    // A field not in use cannot take the focus; the message has named it all the same.
    if (field->isVisibleTo(this)) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
}

bool TfrmTemplate::eventFilter(QObject *watched, QEvent *event) {
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && field == inputFields_[0]) {
        if (event->type() == QEvent::FocusOut && movesWithinWindow(event))
            txtInput1Exit();
    } else if (watched == memoComments) {
        if (event->type() == QEvent::FocusIn && movesWithinWindow(event))
            memoCommentsEnter();
        else if (event->type() == QEvent::FocusOut && movesWithinWindow(event))
            memoCommentsExit();
        else if (event->type() == QEvent::KeyRelease)
            memoCommentsKeyUp(static_cast<QKeyEvent *>(event)->key());
    }
    // The window only looks on: the event is not held back and still reaches the control.
    return QWidget::eventFilter(watched, event);
}

bool TfrmTemplate::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    const bool handled = QWidget::event(event);
    // The icon is read once the window has been drawn for the first time: reading it would
    // otherwise delay the first sight of the worksheet, and the title bar takes it a moment later.
    if (event->type() == QEvent::UpdateRequest && !iconGiven_) {
        // Update requests come again and again while the window lives. The flag is set before the
        // icon, so a repaint that follows from it does not read the icon a second time.
        iconGiven_ = true;
        setWindowIcon(ProgramIcon());
    }
    return handled;
}

void TfrmTemplate::showEvent(QShowEvent *event) {
    // A spontaneous show comes from the window system, as when a minimised window is restored;
    // placing it again would undo the user's own positioning.
    if (!event->spontaneous())
        PlaceOnScreen(this, client_->size());
    QWidget::showEvent(event);
    FormShow();
}

void TfrmTemplate::closeEvent(QCloseEvent *event) {
    // The worksheet is the main window: closing it ends the program without a question.
    event->accept();
    emit exitRequested();
}

void TfrmTemplate::cmdComputeClick() {
    FieldEntries entries;
    // The labels travel with the texts, and all the fields are handed over; the count passed to
    // the scoring tells how many are in use.
    for (int k = 0; k < InputFieldCount; ++k)
        entries[k] = {std::string(InputLabels[k]), inputFields_[k]->text().toStdString()};
    const CaseOutcome<ScoredEntries> outcome = ScoreEntries(entries, settings_.InputCount);
    if (!outcome.accepted())
        return refuseEntry(*outcome.rejection);
    // The matrix order comes from its field; with fewer fields in use there is no matrix to type.
    const double order = outcome.scored.values[MatrixOrderField - 1];
    // The order is read above in either case but used only when its field is in use.
    if (settings_.UseMatrix && IsInputRowVisible(MatrixOrderField, settings_.InputCount)) {
        if (const auto refused =
                CheckMatrixOrder(std::string(InputLabels[MatrixOrderField - 1]), order))
            return refuseEntry(*refused);
        // The number is cut to a whole one only after CheckMatrixOrder has let it through. A false
        // result means that the worksheet is back on screen and nothing has been saved.
        if (!runMatrixStep(static_cast<int>(order)))
            return;
    }
    // Saving comes after the matrix step, so the matrix just entered is there to be saved, and
    // before the report, so no results go out for a worksheet that was not saved.
    if (!Succeeded(dialogs_, SaveCurrentData())) {
        // After the matrix step hid the worksheet, a failed save brings it back.
        show();
        return;
    }
    // Warnings do not stop the report; they wait until here so that a refused or unsaved worksheet
    // does not show them.
    for (const std::string &warning : outcome.scored.warnings)
        dialogs_.warning(warning);
    const ReportWorksheet worksheet = reportWorksheet();
    // The report starts the results' text; the results window puts its separator before it.
    emit resultsReady(worksheet, ReportScoredCase(outcome.scored, worksheet, false,
                                                  QLocale::system().decimalPoint().toStdString()));
    // Receivers connected directly have finished with the report by now. After a matrix step the
    // worksheet is already hidden and this changes nothing.
    hide();
}

ReportWorksheet TfrmTemplate::reportWorksheet() const {
    std::vector<std::string> notes;
    for (const QString &line : ShownLines(memoComments))
        notes.push_back(line.toStdString());
    std::array<std::string, InputFieldCount> texts;
    for (int k = 0; k < InputFieldCount; ++k)
        texts[k] = inputFields_[k]->text().toStdString();
    ReportWorksheet report = WorksheetForReport(settings_, notes, texts);
    const QString typed = memoComments->toPlainText();
    // Splitting an empty text would give one empty line, hence the test. Empty lines inside the
    // notes are kept: "a", an empty line and "b" give three entries.
    if (!typed.isEmpty())
        for (const QString &line : typed.split(QLatin1Char('\n')))
            report.typedNotes.push_back(line.toStdString());
    report.gridCells = grid_->cells();
    report.matrixOrder = matrix_.order();
    report.matrix = matrix_.values();
    return report;
}

void TfrmTemplate::btnclearDataClick() {
    for (QLineEdit *field : inputFields_)
        field->clear();
    memoComments->clear();
    // A failure to clear the file is reported, and the matrix and grid are emptied all the same.
    Succeeded(dialogs_, dataFile_->clear());
    matrix_.clear();
    grid_->empty();
    inputFields_[0]->setFocus(Qt::OtherFocusReason);
}

Outcome TfrmTemplate::SaveCurrentData() {
    return dataFile_->save(settings_);
}

void TfrmTemplate::LoadPreviousData() {
    // A file that cannot be read is reported; the rows in use are shown all the same.
    Succeeded(dialogs_, dataFile_->load(settings_));
    update();
    applyInputRowVisibility();
}

void TfrmTemplate::SizeGrid() {
    grid_->layOut(settings_.GridColumnCount, settings_.GridRowCount);
}

// On success the worksheet stays hidden, so a caller that then stops has to show it again, as
// cmdComputeClick does after a failed save.
bool TfrmTemplate::runMatrixStep(int order) {
    hide();
    if (matrix_.enter(order, previousDataFound(), this, dialogs_))
        return true;
    show();
    return false;
}

// Runs each time the window becomes active, also on return from a message box, so the grid's
// current cell goes back to its starting place. Columns are tested first and win when there are
// both; with neither, the cell stays where it is.
void TfrmTemplate::FormActivate() {
    if (!grid_->isVisible())
        return;
    if (settings_.GridColumnCount >= 1)
        grid_->setCurrentCell(2, 0);
    else if (settings_.GridRowCount >= 1)
        grid_->setCurrentCell(1, 1);
}

void TfrmTemplate::grdDataExit() {
    grid_->setCurrentCell(1, 0);
}

// Puts the grid at its first stop as the focus moves on from the first field; a grid not in use is
// left alone.
void TfrmTemplate::txtInput1Exit() {
    if (grid_->isVisible())
        grid_->setCurrentCell(1, 0);
}

// The command buttons are hidden while help is open, so nothing can be computed or cleared by them
// from behind the panel. cmdReturnClick undoes this step for step: a button hidden here must be
// shown again there, or it stays away.
void TfrmTemplate::cmdHelpClick() {
    pnlHelp->open();
    // Lifted to the top so that the panel does not cover it where the two overlap.
    cmdHelp->raise();
    cmdCompute->hide();
    btnclearData->hide();
    ExitBtn->hide();
    cmdReturn->show();
}

void TfrmTemplate::cmdReturnClick() {
    cmdReturn->hide();
    pnlHelp->hide();
    cmdCompute->show();
    btnclearData->show();
    ExitBtn->show();
}

} // namespace zalk
