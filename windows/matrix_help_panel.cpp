#include "matrix_help_panel.h"

#include "fonts.h"
#include "placed_controls.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

namespace zalk {

namespace {
constexpr int HelpLeft = 12;
constexpr int HelpTop = 142;
} // namespace

MatrixHelpPanel::MatrixHelpPanel(QWidget *client, int clientHeight)
    : QGroupBox(QStringLiteral(" Guidance in reading in a correlation matrix "
                               "from an external file :  "),
                client) {
    Place(this, "pnlHelp", 12, clientHeight + 10, 768, 350);
    setAutoFillBackground(true); // it covers the input rows entirely
}

void MatrixHelpPanel::open() {
    fill();
    show();
    move(HelpLeft, HelpTop);
    raise();
}

void MatrixHelpPanel::fill() {
    // Built on first opening: most settings never show the help, and the worksheet appears sooner.
    if (findChild<QPlainTextEdit *>())
        return;
    setFont(SystemFont(13, true));
    setStyleSheet(QStringLiteral("QGroupBox { color: navy; }"));
    auto *memoHelp = Place(new QPlainTextEdit(this), "memoHelp", 8, 24, 753, 145);
    MakeHelpText(memoHelp, CourierNewPixels(13), "navy");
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

    auto *labelx = PlacedLabel(
        this, "Labelx", QStringLiteral("Title: This is a correlation matrix"), 8, 176, 315, 17);
    labelx->setFont(CourierNewPixels(15));
    labelx->setStyleSheet(QStringLiteral("color: black;"));
    auto *label9 =
        PlacedLabel(this, "Label9",
                    QStringLiteral("Below is an example of a file setup for a correlation "
                                   "matrix that has 4 variables:"),
                    8, 216, 656, 16);
    label9->setFont(CourierNewPixels(13));
    label9->setStyleSheet(QStringLiteral("color: navy;"));

    auto *memo1 = Place(new QPlainTextEdit(this), "Memo1", 8, 245, 385, 89);
    MakeHelpText(memo1, CourierNewPixels(15), "black");
    memo1->setPlainText(QStringLiteral("Title: A sample matrix with four variables\n1.000\n"
                                       "0.234 1.000\n0.435 0.346 1.000\n0.664 0.564 0.389 1.000"));
}

} // namespace zalk
