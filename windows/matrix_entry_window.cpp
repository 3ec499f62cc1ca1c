#include "matrix_entry_window.h"

#include "dialogs.h"
#include "fonts.h"
#include "window_fit.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>

namespace zalk {

namespace {
constexpr int WindowWidth = 800;
constexpr int WindowHeight = 600;
constexpr int CellWidth = 37;
constexpr int CellHeight = 16;
constexpr int CellsLeft = 33;
constexpr int CellsTop = 50;
constexpr int PanelLeft = 7;
constexpr int PanelTop = 5;
constexpr int DesignedPanelWidth = 780;
constexpr int DesignedPanelHeight = 483;
constexpr int StripGap = 12;
constexpr int StripHeight = 49;
constexpr int CellMaxLength = 6;

QFrame *panel(QWidget *parent, QFrame::Shadow shadow, const QRect &place) {
    auto *frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | shadow);
    frame->setGeometry(place);
    return frame;
}

QLabel *label(QWidget *parent, const QString &text, int left, int top, int width,
              Qt::Alignment alignment = Qt::AlignLeft) {
    auto *result = new QLabel(text, parent);
    result->setAlignment(alignment | Qt::AlignVCenter);
    result->setGeometry(left, top, width, CellHeight);
    return result;
}

// The scrolled area holds what it must and at least what the window shows; a scroll bar is
// shown for each direction in which it is larger than the window.
struct ScrolledArea {
    QSize size;
    bool horizontal;
    bool vertical;
};

ScrolledArea scrolledArea(QSize needed) {
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bool vertical = needed.height() > WindowHeight;
    const bool horizontal = needed.width() > WindowWidth - (vertical ? bar : 0);
    vertical = needed.height() > WindowHeight - (horizontal ? bar : 0);
    const QSize shown(WindowWidth - (vertical ? bar : 0), WindowHeight - (horizontal ? bar : 0));
    return {needed.expandedTo(shown), horizontal, vertical};
}

QString cellText(double value) {
    return QString::fromStdString(CorrelationCellText(value));
}
} // namespace

MatrixWindowButton::MatrixWindowButton(const QString &caption, const char *name,
                                       MatrixEntryWindow *window)
    : QPushButton(caption), window_(window) {
    setObjectName(QString::fromLatin1(name));
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

MatrixButton::MatrixButton(MatrixEntryWindow *window)
    : MatrixWindowButton(QStringLiteral("Continue"), "CloseBtn", window) {}

void MatrixButton::Click() {
    if (window_->storeMatrix())
        window_->accept();
}

ClearMatrixButton::ClearMatrixButton(MatrixEntryWindow *window)
    : MatrixWindowButton(QStringLiteral("Clear Data"), "ClearBtn", window) {}

void ClearMatrixButton::Click() {
    window_->clearBelowDiagonal();
}

ReturnMatrixButton::ReturnMatrixButton(MatrixEntryWindow *window)
    : MatrixWindowButton(QStringLiteral("Return to Worksheet"), "ReturnBtn", window) {}

void ReturnMatrixButton::Click() {
    window_->returnToWorksheet();
}

MatrixEntryWindow::MatrixEntryWindow(WorkingMatrixTable &matrix, MatrixOrder order,
                                     const QString &caption, const QString &bottomText,
                                     const QString &sideText, QWidget *owner,
                                     bool lowerTriangleOnly, Dialogs &dialogs)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      matrix_(matrix), order_{std::clamp(order.columns, 0, MaxMatrixEntryOrder),
                              std::clamp(order.rows, 0, MaxMatrixEntryOrder)},
      lowerTriangleOnly_(lowerTriangleOnly), dialogs_(dialogs) {
    setObjectName(QStringLiteral("SqMatFrm"));
    setWindowTitle(caption);
    setFixedSize(WindowWidth, WindowHeight);

    // Large orders get a grid panel big enough for all cells, with the buttons below it; the
    // window stays 800 x 600 and scrolls.
    const int panelWidth = std::max(DesignedPanelWidth, CellWidth * order_.columns + CellsLeft);
    const int panelHeight = std::max(DesignedPanelHeight, CellHeight * order_.rows + 80);
    const int stripTop = PanelTop + panelHeight + StripGap;

    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName(QStringLiteral("SqMatScroll"));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setGeometry(0, 0, WindowWidth, WindowHeight);
    const ScrolledArea area =
        scrolledArea({PanelLeft + panelWidth + PanelLeft, stripTop + StripHeight + 6});
    scrollArea_->setHorizontalScrollBarPolicy(area.horizontal ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(area.vertical ? Qt::ScrollBarAlwaysOn
                                                          : Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->resize(area.size);
    scrollArea_->setWidget(content);

    QFrame *gridPanel =
        panel(content, QFrame::Raised, {PanelLeft, PanelTop, panelWidth, panelHeight});
    panel(content, QFrame::Sunken, {PanelLeft, stripTop, panelWidth, StripHeight});
    createCells(content);
    createLabels(gridPanel, bottomText, sideText);

    QWidget *previous = nullptr;
    for (int r = 1; r <= order_.rows; ++r)
        for (int c = 1; c <= order_.columns; ++c)
            if (cells_[c][r] && cells_[c][r]->focusPolicy() != Qt::ClickFocus) {
                if (previous)
                    QWidget::setTabOrder(previous, cells_[c][r]);
                previous = cells_[c][r];
            }
    const QFont buttonFont = SystemFont(13);
    int left = 16;
    for (MatrixWindowButton *button : std::initializer_list<MatrixWindowButton *>{
             new MatrixButton(this), new ClearMatrixButton(this), new ReturnMatrixButton(this)}) {
        button->setParent(content);
        button->setGeometry(left, stripTop + 6, 161, 37);
        button->setFont(buttonFont);
        if (previous)
            QWidget::setTabOrder(previous, button);
        previous = button;
        left += 200;
    }
}

void MatrixEntryWindow::createCells(QWidget *content) {
    const QFont cellFont = SystemFont(11);
    QWidget *first = nullptr;
    for (int r = 1; r <= order_.rows; ++r) {
        for (int c = 1; c <= order_.columns; ++c) {
            if (lowerTriangleOnly_ && c > r)
                continue;
            auto *cell = new QLineEdit(cellText(matrix_[c][r]), content);
            cell->setObjectName(QStringLiteral("mat%1x%2").arg(c).arg(r));
            cell->setGeometry(CellWidth * (c - 1) + CellsLeft, CellHeight * (r - 1) + CellsTop,
                              CellWidth, CellHeight);
            cell->setFont(cellFont);
            cell->setMaxLength(CellMaxLength);
            // Cells keep their 16 pixels: a thin border and no padding, so rows never overlap.
            cell->setStyleSheet(
                QStringLiteral("QLineEdit { border: 1px solid gray; padding: 0px; }"));
            cell->setProperty("zeroConfirmed", false);
            if (r == c) {
                cell->setReadOnly(true);
                cell->setFocusPolicy(Qt::ClickFocus);
                QPalette palette = cell->palette();
                palette.setColor(QPalette::Text, Qt::blue);
                cell->setPalette(palette);
            } else if (!first) {
                first = cell;
            }
            cells_[c][r] = cell;
        }
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

void MatrixEntryWindow::createLabels(QWidget *gridPanel, const QString &bottomText,
                                     const QString &sideText) {
    for (int c = 1; c <= order_.columns; ++c)
        label(gridPanel, QString::number(c), CellWidth * (c - 1) + 44,
              CellHeight * order_.rows + 60, 15);
    for (int r = order_.rows; r >= 1; --r)
        label(gridPanel, QString::number(r), 7, CellHeight * (r - 1) + 50, 15, Qt::AlignHCenter);
    QLabel *heading = label(gridPanel, QStringLiteral("Matrix title"), 0, 10, gridPanel->width(),
                            Qt::AlignHCenter);
    heading->hide();
    QLabel *bottom = label(gridPanel, bottomText, 0, CellHeight * (order_.rows + 2) + 30,
                           gridPanel->width(), Qt::AlignHCenter);
    bottom->move((CellWidth * order_.columns) / 2 + 44 - bottom->sizeHint().width() / 2,
                 bottom->y());
    bottom->hide();
    for (int k = 0; k < sideText.size(); ++k)
        label(gridPanel, sideText.mid(k, 1), 10, CellHeight * k + 36, 9);
}

QLineEdit *MatrixEntryWindow::cell(int column, int row) const {
    if (column < 1 || row < 1 || column > MaxMatrixEntryOrder || row > MaxMatrixEntryOrder)
        return nullptr;
    return cells_[column][row];
}

bool MatrixEntryWindow::checkAndStoreCell(int c, int r) {
    QLineEdit *field = cells_[c][r];
    const Verdict verdict = CheckCorrelationCell(field->text().toStdString(), c, r,
                                                 field->property("zeroConfirmed").toBool());
    if (verdict.rejection) {
        // Only a question answered Yes lets the cell pass; it is not asked again.
        if (!ShowRejection(dialogs_, *verdict.rejection)) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
            return false;
        }
        field->setProperty("zeroConfirmed", true);
    }
    StoreCorrelation(matrix_, c, r, verdict.value, lowerTriangleOnly_);
    return true;
}

bool MatrixEntryWindow::storeMatrix() {
    for (int c = 1; c <= order_.columns; ++c)
        for (int r = lowerTriangleOnly_ ? c : 1; r <= order_.rows; ++r)
            if (cells_[c][r] && !checkAndStoreCell(c, r))
                return false;
    return true;
}

void MatrixEntryWindow::clearBelowDiagonal() {
    if (!dialogs_.confirm("Clear data from matrix ?"))
        return;
    for (int k = 1; k < order_.columns; ++k)
        for (int m = k + 1; m <= order_.columns; ++m) {
            if (QLineEdit *field = cell(k, m))
                field->setText(QString::fromLatin1(DefaultCorrelationCellText));
            matrix_[k][m] = 0;
        }
}

void MatrixEntryWindow::returnToWorksheet() {
    outcome_ = MatrixEntryOutcome::ReturnedToWorksheet;
    accept();
}

void MatrixEntryWindow::reject() {}

void MatrixEntryWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // On the screen, not over the worksheet, which is hidden while the window is open; no larger
    // than the screen allows.
    if (!event->spontaneous())
        PlaceOnScreen(this, QSize(WindowWidth, WindowHeight));
}

void MatrixEntryWindow::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    scrollArea_->setGeometry(rect());
    // Smaller than its full size, the window scrolls in whatever direction it must.
    if (width() < WindowWidth)
        scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (height() < WindowHeight)
        scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

MatrixEntryOutcome ShowMatrixEntry(WorkingMatrixTable &matrix, MatrixOrder order,
                                   const QString &caption, const QString &bottomText,
                                   const QString &sideText, QWidget *owner, bool lowerTriangleOnly,
                                   Dialogs &dialogs) {
    MatrixEntryWindow window(matrix, order, caption, bottomText, sideText, owner, lowerTriangleOnly,
                             dialogs);
    window.exec();
    return window.outcome();
}

} // namespace zalk
