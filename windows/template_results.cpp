#include "template_results.h"

#include "about_key.h"
#include "accessibility.h"
#include "dialogs.h"
#include "file_dialogs.h"
#include "fonts.h"
#include "native_path.h"
#include "program_config.h"
#include "program_icon.h"
#include "qt_text.h"
#include "report_document.h"
#include "report_text_edit.h"
#include "window_file_write.h"
#include "window_fit.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>

namespace zalk {

namespace {
constexpr int ClientWidth = 792;
constexpr int ClientHeight = 554;

QPushButton *button(QWidget *parent, const char *name, const QString &caption, int left) {
    auto *result = new QPushButton(caption, parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setGeometry(left, 488, 161, 37);
    result->setFont(SystemFont(13, true));
    result->setAutoDefault(true);
    NameAfterCaption(result);
    return result;
}

// The selection stays highlighted while the field does not have the focus.
void keepSelectionVisible(QPlainTextEdit *field) {
    QPalette palette = field->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setBrush(QPalette::Inactive, role, palette.brush(QPalette::Active, role));
    field->setPalette(palette);
}
} // namespace

TfrmTemplateResults::TfrmTemplateResults(Dialogs &dialogs, ResultsDevices devices, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      dialogs_(dialogs), devices_(devices), keeper_(devices.registerPath) {
    setWindowIcon(ProgramIcon());
    createControls();
    createMenu();
    FormCreate();
}

void TfrmTemplateResults::createControls() {
    setObjectName(QStringLiteral("frmTemplateResults"));
    setWindowTitle(QStringLiteral("Output"));
    auto *client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(ClientWidth, ClientHeight);
    client->setFont(SansFont(11));
    setCentralWidget(ScrollingClient(client));

    auto *panel2 = new QFrame(client);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel2->setGeometry(12, 482, 765, 49);

    auto *panel1 = new QFrame(client);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1->setGeometry(12, 2, 765, 468);

    memoResults = new ReportTextEdit(panel1);
    memoResults->setObjectName(QStringLiteral("memoResults"));
    memoResults->setGeometry(8, 8, 749, 452);
    QFont reportFont = CourierNewPoints(9);
    // Whole-pixel advances of 7 pixels a character, the width the memo was laid out for: the
    // report's widest line (102 characters) then fits without wrapping.
    reportFont.setHintingPreference(QFont::PreferFullHinting);
    memoResults->setFont(reportFont);
    memoResults->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memoResults->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoResults->setTabChangesFocus(true);
    memoResults->setAccessibleName(QStringLiteral("Results report"));
    sections_ = std::make_unique<ReportSections>(memoResults);
    keepSelectionVisible(memoResults);

    cmdSaveOutput = button(client, "cmdSaveOutput", QStringLiteral("Save Output"), 28);
    cmdClearResults = button(client, "cmdClearResults", QStringLiteral("Clear Results"), 220);
    cmdReturn = button(client, "cmdReturn", QStringLiteral("Return to Worksheet"), 411);
    cmdExit = button(client, "cmdExit", QStringLiteral("Exit"), 603);
    QWidget::setTabOrder(memoResults, cmdSaveOutput);
    QWidget::setTabOrder(cmdSaveOutput, cmdClearResults);
    QWidget::setTabOrder(cmdClearResults, cmdReturn);
    QWidget::setTabOrder(cmdReturn, cmdExit);

    connect(cmdSaveOutput, &QPushButton::clicked, this, &TfrmTemplateResults::cmdSaveOutputClick);
    connect(cmdClearResults, &QPushButton::clicked, this,
            &TfrmTemplateResults::cmdClearResultsClick);
    connect(cmdReturn, &QPushButton::clicked, this, &TfrmTemplateResults::cmdReturnClick);
    connect(cmdExit, &QPushButton::clicked, this, &TfrmTemplateResults::cmdExitClick);
    cmdReturn->setFocus(Qt::OtherFocusReason);
}

void TfrmTemplateResults::createMenu() {
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *file = bar->addMenu(QStringLiteral("&Printer options..."));
    file->setObjectName(QStringLiteral("File1"));
    // Keys for the keyboard: the captions stay as they are, the menu shows the keys beside them.
    const auto addItem = [this, file](const char *caption, const char *name,
                                      void (TfrmTemplateResults::*handler)(),
                                      const QKeySequence &key) {
        QAction *item = file->addAction(QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(name));
        item->setShortcut(key);
        connect(item, &QAction::triggered, this, handler);
    };
    addItem("Print All", "mnuPrint", &TfrmTemplateResults::mnuPrintClick, QKeySequence::Print);
    addItem("Print Selection", "mnuPrintSelection", &TfrmTemplateResults::mnuPrintSelectionClick,
            {});
    // The clinical document: a PDF with the profile chart, its preview, and printing with a choice.
    file->addSeparator();
    addItem("Export PDF...", "mnuExportPdf", &TfrmTemplateResults::mnuExportPdfClick,
            QKeySequence(Qt::CTRL | Qt::Key_E));
    addItem("Print Preview...", "mnuPrintPreview", &TfrmTemplateResults::mnuPrintPreviewClick,
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    addItem("Print...", "mnuPrintDocument", &TfrmTemplateResults::mnuPrintDocumentClick,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    addItem("Case details...", "mnuCaseDetails", &TfrmTemplateResults::mnuCaseDetailsClick,
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    createRegisterMenu();
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            &TfrmTemplateResults::cmdSaveOutputClick);
    AddAboutKey(this, dialogs_);
    connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
            [bar, file] {
                bar->setActiveAction(file->menuAction());
                file->setActiveAction(file->actions().constFirst());
            });
    // Where a finished save, export or print is told without a box to dismiss, for the eye and
    // the screen reader; a label of its own, so that menu hints passing through the status bar
    // do not wipe it.
    statusLine_ = new QLabel(this);
    statusLine_->setObjectName(QStringLiteral("statusLine"));
    statusBar()->addWidget(statusLine_, 1);
    statusBar()->setSizeGripEnabled(false);
    // "Saved" vouches only for the text as it was saved.
    connect(memoResults, &QPlainTextEdit::textChanged, statusLine_, [this] {
        if (!statusLine_->text().isEmpty())
            ShowStatus(statusLine_, QString());
    });
    fullSize_ = QSize(ClientWidth,
                      ClientHeight + bar->sizeHint().height() + statusBar()->sizeHint().height());
    setFixedSize(fullSize_);
}

void TfrmTemplateResults::FormCreate() {
    memoResults->clearReports();
}

void TfrmTemplateResults::showEvent(QShowEvent *event) {
    if (!event->spontaneous())
        PlaceOnScreen(this, fullSize_);
    QMainWindow::showEvent(event);
    activateWindow();
}

void TfrmTemplateResults::closeEvent(QCloseEvent *event) {
    // Only the window's own buttons lead out of it: a close from the window manager (its close
    // button, window menu or Alt+F4) would end the program without asking and lose the reports.
    // The program's own ending closes it without a spontaneous event.
    if (event->spontaneous())
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}

void TfrmTemplateResults::showResults(const ReportWorksheet &worksheet, const ScoredCase &scored) {
    show();
    setWindowTitle(QStringLiteral("Results viewer: ") + ToQString(ProgramTitle));
    AppendResultsReport(worksheet, scored);
    // A screen reader starts reading where the new report starts.
    memoResults->setFocus(Qt::OtherFocusReason);
}

void TfrmTemplateResults::AppendResultsReport(const ReportWorksheet &worksheet,
                                              const ScoredCase &scored) {
    ReportSection section;
    section.scoredAt = ScoringTimeNow();
    section.lines = scored.reportLines;
    section.scores = scored.entries.scores;
    section.decimalSeparator = scored.decimalSeparator;
    section.details = nextDetails_; // taken when computed, as the notes are
    // Grid cells that are not numbers are reported as the report is made, as the user typed them.
    for (const Rejection &cell : scored.cellRejections)
        ShowRejection(dialogs_, cell);
    const int reportStart = memoResults->appendReport(
        static_cast<int>(sections_->computed().size()), ToQString(ComputedText(section)));
    sections_->add(std::move(section));
    keeper_.addReport(worksheet.fields[0].text, worksheet.fields[1].text, worksheet.typedNotes);
    showFromTop(reportStart);
    keepReport(sections_->computed().size() - 1);
}

void TfrmTemplateResults::showFromTop(int position) {
    // Scrolled to the end first, so that making the position visible puts it at the top.
    memoResults->moveCursor(QTextCursor::End);
    memoResults->ensureCursorVisible();
    QTextCursor start(memoResults->document());
    start.setPosition(position);
    memoResults->setTextCursor(start);
    memoResults->ensureCursorVisible();
}

void TfrmTemplateResults::cmdSaveOutputClick() {
    const QString proposed =
        lastSavePath_.isEmpty() ? QStringLiteral("results.txt") : lastSavePath_;
    const QString path =
        devices_.saveDialog.askSaveFileName(this, proposed, QStringLiteral("*.txt"));
    if (path.isEmpty())
        return;
    lastSavePath_ = path;
    QString text = ToQString(SavedReportText(sections_->current()));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const Outcome saved = WriteFileKeepingWindowsAlive(path, text.toLocal8Bit());
    showOutcome(saved.ok() ? Result<QString>(QStringLiteral("Saved to %1").arg(ShownPath(path)))
                           : Result<QString>(saved));
}

void TfrmTemplateResults::showOutcome(const Result<QString> &done) {
    // One change of the line for one outcome, as each change is told to screen readers; a
    // failure empties it before its message shows.
    if (!done.ok())
        ShowStatus(statusLine_, QString());
    if (Succeeded(dialogs_, done.outcome()))
        ShowStatus(statusLine_, done.value());
}

void TfrmTemplateResults::cmdClearResultsClick() {
    memoResults->clearReports();
    sections_->clear();
    keeper_.clear();
    nextDetails_ = {};
}

void TfrmTemplateResults::cmdReturnClick() {
    hide();
    emit returnToWorksheetRequested();
}

void TfrmTemplateResults::cmdExitClick() {
    if (dialogs_.confirm(std::string(ExitQuestion)))
        emit exitRequested();
}

} // namespace zalk
