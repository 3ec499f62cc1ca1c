// The worksheet's controls: their names, containers, places, fonts and texts.
#include "template_form.h"

#include "accessibility.h"
#include "fonts.h"
#include "item_grid.h"
#include "program_config.h"
#include "qt_text.h"
#include "window_fit.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zalk {

namespace {
constexpr int ClientWidth = 792;
constexpr int ClientHeight = 573;

template <typename Widget>
Widget *place(Widget *widget, const char *name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QFrame *panel(QWidget *parent, QFrame::Shadow shadow) {
    auto *frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | shadow);
    return frame;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, int left, int top,
                    int width, int height, const QFont &font) {
    auto *result = place(new QPushButton(caption, parent), name, left, top, width, height);
    result->setFont(font);
    result->setAutoDefault(true); // Enter on a focused button presses it
    NameAfterCaption(result);
    return result;
}

// A read-only text in the button-face colour that the Tab key passes by.
void makeInformationText(QPlainTextEdit *field) {
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = field->palette();
    palette.setBrush(QPalette::Base, palette.brush(QPalette::Button));
    field->setPalette(palette);
}

// A borderless help text whose lines are laid out to fit: no wrapping, no scroll bars.
void makeHelpText(QPlainTextEdit *field, const QFont &font, const char *colour) {
    makeInformationText(field);
    field->setFrameShape(QFrame::NoFrame);
    field->setFont(font);
    field->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->document()->setDocumentMargin(0);
}

QLabel *fixedLabel(QWidget *parent, const char *name, const QString &text, int left, int top,
                   int width, int height) {
    return place(new QLabel(text, parent), name, left, top, width, height);
}
} // namespace

void TfrmTemplate::createControls() {
    setObjectName(QStringLiteral("frmTemplate"));
    setFixedSize(ClientWidth, ClientHeight);
    setFont(SystemFont(13));
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(ClientWidth, ClientHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollingClient(client_));

    DescripFld = place(new QPlainTextEdit(client_), "DescripFld", 12, 7, 768, 94);
    makeInformationText(DescripFld);
    DescripFld->setAccessibleName(QStringLiteral("Description"));

    Panel3 = place(panel(client_, QFrame::Raised), "Panel3", 12, 106, 768, 33);
    lblComments = fixedLabel(Panel3, "lblComments", QString(), 6, 8, 100, 17);
    lblComments->setFont(SystemFont(13, true));

    Panel1 = place(panel(client_, QFrame::Raised), "Panel1", 12, 143, 768, 346);
    createInputRows();
    createGridControls();

    // The notes field comes after the panels so that, grown to 70 pixels, it lies over Panel1.
    memoComments = place(new QPlainTextEdit(QStringLiteral("memoComments"), client_),
                         "memoComments", 112, 110, 666, 25);
    memoComments->setFont(CourierNewPixels(12));
    memoComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoComments->setTabChangesFocus(true);
    SetFieldLabel(lblComments, memoComments, ToQString(NotesCaption));

    createButtons();
    createHelpPanel();
    setTabOrder();
}

void TfrmTemplate::createInputRows() {
    const QFont fieldFont = SystemFont(13, true);
    for (int k = 1; k <= 8; ++k) {
        const QByteArray labelName = "Label" + QByteArray::number(k);
        const QByteArray fieldName = (k == 8 ? "txtinput" : "txtInput") + QByteArray::number(k);
        QRect labelPlace;
        QRect fieldPlace;
        if (k == 1) {
            labelPlace = {106, 28, 527, 16};
            fieldPlace = {656, 24, 56, 24};
        } else if (k == 2) {
            labelPlace = {106, 68, 535, 16};
            fieldPlace = {656, 64, 56, 24};
        } else {
            labelPlace = {106, 108 + 40 * (k - 3), 495, 16};
            fieldPlace = {608, 104 + 40 * (k - 3), 56, 24};
        }
        auto *label = new QLabel(QString::fromLatin1(labelName), Panel1);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setGeometry(labelPlace);
        auto *field = new QLineEdit(QString::fromLatin1(fieldName), Panel1);
        field->setObjectName(QString::fromLatin1(fieldName));
        field->setGeometry(fieldPlace);
        field->setFont(fieldFont);
        inputLabels_[k - 1] = label;
        inputFields_[k - 1] = field;
    }
}

void TfrmTemplate::createGridControls() {
    grdData = place(new ItemGrid(Panel1), "grdData", 212, 128, 365, 145);
    grdData->horizontalHeader()->hide();
    grdData->verticalHeader()->hide();
    grdData->horizontalHeader()->setDefaultSectionSize(53);
    grdData->verticalHeader()->setDefaultSectionSize(20);
    grdData->horizontalHeader()->setMinimumSectionSize(1);
    grdData->verticalHeader()->setMinimumSectionSize(1);
    grdData->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdData->setTabKeyNavigation(true);
    // Moving the current cell must not open the editor, which would take the focus from
    // wherever it is; inside the grid the editor is opened on the current cell instead.
    grdData->setEditTriggers(QAbstractItemView::EditTriggers(QAbstractItemView::AllEditTriggers) &
                             ~QAbstractItemView::EditTriggers(QAbstractItemView::CurrentChanged));
    grdData->setSelectionMode(QAbstractItemView::SingleSelection);
    sizeGridCells();

    lblGridColumnsTitle = fixedLabel(Panel1, "lblGridColumnsTitle",
                                     QStringLiteral("lblGridColumnsTitle"), 212, 72, 241, 25);
    lblGridColumnsTitle->setAlignment(Qt::AlignCenter);
    lblItems = fixedLabel(Panel1, "lblItems", QStringLiteral("lblItems"), 212, 96, 53, 33);
    const std::array<const char *, 6> headings = {"lblCol   1", "lblCol2", "lblCol3",
                                                  "lblCol4",    "lblCol5", "lblCol6"};
    for (int k = 0; k < 6; ++k) {
        const QByteArray name = "lblCol" + QByteArray::number(k + 1);
        columnHeadings_[k] = fixedLabel(Panel1, name.constData(), QString::fromLatin1(headings[k]),
                                        266 + 54 * k, 96, 53, 33);
    }
    for (QLabel *label : {lblItems, columnHeadings_[0], columnHeadings_[1], columnHeadings_[2],
                          columnHeadings_[3], columnHeadings_[4], columnHeadings_[5]}) {
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
    }
}

void TfrmTemplate::createButtons() {
    cmdHelp = button(client_, "cmdHelp", QStringLiteral("Help with matrix..."), 16, 472, 177, 25,
                     SansFont(16));
    pan1 = place(panel(client_, QFrame::Sunken), "pan1", 12, 500, 768, 49);
    const QFont bold = SystemFont(13, true);
    cmdReturn = button(pan1, "cmdReturn", QStringLiteral("Close Help"), 400, 6, 161, 37, bold);
    cmdCompute = button(client_, "cmdCompute", QStringLiteral("Compute"), 28, 506, 165, 37, bold);
    btnclearData =
        button(client_, "btnclearData", QStringLiteral("Clear Data "), 220, 506, 161, 37, bold);
    ExitBtn = button(client_, "ExitBtn", QStringLiteral("Exit"), 603, 506, 161, 37, bold);
}

void TfrmTemplate::createHelpPanel() {
    pnlHelp = place(new QGroupBox(QStringLiteral(" Guidance in reading in a correlation matrix "
                                                 "from an external file :  "),
                                  client_),
                    "pnlHelp", 12, ClientHeight + 10, 768, 350);
    pnlHelp->setAutoFillBackground(true); // it covers the input rows entirely
}

void TfrmTemplate::fillHelpPanel() {
    // Built on first opening: most settings never show the help, and the worksheet appears sooner.
    if (pnlHelp->findChild<QPlainTextEdit *>())
        return;
    pnlHelp->setFont(SystemFont(13, true));
    pnlHelp->setStyleSheet(QStringLiteral("QGroupBox { color: navy; }"));
    auto *memoHelp = place(new QPlainTextEdit(pnlHelp), "memoHelp", 8, 24, 753, 145);
    makeHelpText(memoHelp, CourierNewPixels(13), "navy");
    memoHelp->setPlainText(QStringList{
        QStringLiteral("The file containing the correlation matrix must have either an .mtx "
                       "extension (this is the "),
        QStringLiteral("extension that DLW uses when saving matrix files, or a  .txt extension "
                       "(files created by "),
        QStringLiteral("Microsoft Notepad have this extension)."),
        QString(),
        QStringLiteral("The correlation matrix must be a lower diagonal matrix with ones (1.000) "
                       "in the leading "),
        QStringLiteral("diagonal, and with a space between entries (the zero before the decimal "
                       "point can be omitted)."),
        QString(),
        QStringLiteral("There is the option to have a single title line preceding the matrix. If "
                       "using this option "),
        QStringLiteral("then it should take the form below:"),
    }
                               .join(QLatin1Char('\n')));

    auto *labelx = fixedLabel(
        pnlHelp, "Labelx", QStringLiteral("Title: This is a correlation matrix"), 8, 176, 315, 17);
    labelx->setFont(CourierNewPixels(15));
    labelx->setStyleSheet(QStringLiteral("color: black;"));
    auto *label9 =
        fixedLabel(pnlHelp, "Label9",
                   QStringLiteral("Below is an example of a file setup for a correlation "
                                  "matrix that has 4 variables:"),
                   8, 216, 656, 16);
    label9->setFont(CourierNewPixels(13));
    label9->setStyleSheet(QStringLiteral("color: navy;"));

    auto *memo1 = place(new QPlainTextEdit(pnlHelp), "Memo1", 8, 245, 385, 89);
    makeHelpText(memo1, CourierNewPixels(15), "black");
    memo1->setPlainText(QStringLiteral("Title: A sample matrix with four variables\n1.000\n"
                                       "0.234 1.000\n0.435 0.346 1.000\n0.664 0.564 0.389 1.000"));
}

void TfrmTemplate::setTabOrder() {
    QList<QWidget *> order(inputFields_.begin(), inputFields_.end());
    order << grdData << memoComments << cmdReturn << cmdCompute << btnclearData << cmdHelp
          << ExitBtn;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace zalk
