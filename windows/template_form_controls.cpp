// The worksheet's controls: their names, containers, places, fonts and texts.
#include "template_form.h"

#include "accessibility.h"
#include "fonts.h"
#include "item_grid.h"
#include "matrix_help_panel.h"
#include "placed_controls.h"
#include "program_config.h"
#include "qt_text.h"
#include "window_fit.h"
#include "worksheet_grid.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zalk {

namespace {
// Placed controls keep 12 pixels free at both sides: the panels start at 12 and are 768 wide, and
// 12 + 768 + 12 = 792.
constexpr int ClientWidth = 792;
constexpr int ClientHeight = 573;

QFrame *panel(QWidget *parent, QFrame::Shadow shadow) {
    auto *frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | shadow);
    return frame;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, int left, int top,
                    int width, int height, const QFont &font) {
    auto *result = Place(new QPushButton(caption, parent), name, left, top, width, height);
    result->setFont(font);
    result->setAutoDefault(true); // Enter on a focused button presses it
    NameAfterCaption(result);
    return result;
}
} // namespace

// Siblings made later lie over earlier ones, so the order here is also the stacking order. The tab
// order comes last because it needs every control it links to exist.
void TfrmTemplate::createControls() {
    setObjectName(QStringLiteral("frmTemplate"));
    setFixedSize(ClientWidth, ClientHeight);
    // Controls that set no font of their own, such as the labels of the input rows, inherit this
    // one.
    setFont(SystemFont(13));
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("client"));
    client_->setFixedSize(ClientWidth, ClientHeight);
    auto *layout = new QVBoxLayout(this);
    // The form and the client have the same size; a layout margin would leave the client too
    // little room and make it scroll even on a large screen.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollingClient(client_));

    DescripFld = Place(new QPlainTextEdit(client_), "DescripFld", 12, 7, 768, 94);
    MakeInformationText(DescripFld);
    DescripFld->setAccessibleName(QStringLiteral("Description"));

    // Panel3 covers y 106 to 139 and only lies behind the notes field. The field's parent is the
    // client, not this panel, so the panel's edge does not clip it when it grows to y 180.
    Panel3 = Place(panel(client_, QFrame::Raised), "Panel3", 12, 106, 768, 33);
    lblComments = PlacedLabel(Panel3, "lblComments", QString(), 6, 8, 100, 17);
    lblComments->setFont(SystemFont(13, true));

    Panel1 = Place(panel(client_, QFrame::Raised), "Panel1", 12, 143, 768, 346);
    createInputRows();
    grid_ = std::make_unique<WorksheetGrid>(Panel1);
    grid_->sizeCells(settings_.GridColumnCount, settings_.GridRowCount);
    // The table is reached through this plain pointer from here on; setTabOrder below already
    // needs it.
    grdData = grid_->table();

    // The notes field comes after the panels so that, grown to 70 pixels, it lies over Panel1.
    memoComments = Place(new QPlainTextEdit(QStringLiteral("memoComments"), client_),
                         "memoComments", 112, 110, 666, 25);
    memoComments->setFont(CourierNewPixels(12));
    memoComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the notes for the next control instead of typing a tab character.
    memoComments->setTabChangesFocus(true);
    SetFieldLabel(lblComments, memoComments, ToQString(NotesCaption));

    createButtons();
    pnlHelp = new MatrixHelpPanel(client_, ClientHeight);
    setTabOrder();
}

// Rows count from 1 in names and places, but the arrays start at 0, so row k is kept at k - 1.
void TfrmTemplate::createInputRows() {
    const QFont fieldFont = SystemFont(13, true);
    for (int k = 1; k <= 8; ++k) {
        const QByteArray labelName = "Label" + QByteArray::number(k);
        // The eighth field's name has a small "i" ("txtinput8"). Object names are case-sensitive,
        // so a lookup must spell it that way.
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
            // Rows 3 to 8 go on in 40-pixel steps, with a field column further left than that of
            // rows 1 and 2. Row 8 gets its field at 104 + 40 * 5 = 304, ending at 328, inside the
            // 346-pixel panel. Labels sit 4 pixels lower to centre their 16 pixels on the field's
            // 24.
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

void TfrmTemplate::createButtons() {
    cmdHelp = button(client_, "cmdHelp", QStringLiteral("Help with matrix..."), 16, 472, 177, 25,
                     SansFont(16));
    // Made before the Compute, Clear Data and Exit buttons, which share its area as siblings; made
    // after them, it would cover them.
    pan1 = Place(panel(client_, QFrame::Sunken), "pan1", 12, 500, 768, 49);
    const QFont bold = SystemFont(13, true);
    // Places are relative to the parent: (400, 6) in pan1 is (412, 506) in the client, level with
    // the other three buttons.
    cmdReturn = button(pan1, "cmdReturn", QStringLiteral("Close Help"), 400, 6, 161, 37, bold);
    cmdCompute = button(client_, "cmdCompute", QStringLiteral("Compute"), 28, 506, 165, 37, bold);
    btnclearData =
        button(client_, "btnclearData", QStringLiteral("Clear Data "), 220, 506, 161, 37, bold);
    ExitBtn = button(client_, "ExitBtn", QStringLiteral("Exit"), 603, 506, 161, 37, bold);
}

// Each call puts one control right after the one before it, so the pairs must be linked from front
// to back. Hidden controls may stay in the chain, as Tab passes over them.
void TfrmTemplate::setTabOrder() {
    QList<QWidget *> order(inputFields_.begin(), inputFields_.end());
    order << grdData << memoComments << cmdReturn << cmdCompute << btnclearData << cmdHelp
          << ExitBtn;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace zalk
