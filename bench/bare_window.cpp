// A plain Qt window of the worksheet's size holding as many widgets as the worksheet's 41
// controls, of the same kinds, with no program behind them: the start-up floor.
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(792, 573);
    window.setWindowTitle(QStringLiteral("Bare window"));
    auto *description = new QPlainTextEdit(QString(600, QLatin1Char('x')), &window);
    description->setGeometry(12, 7, 768, 94);
    new QPlainTextEdit(&window);
    auto *panel = new QFrame(&window);
    panel->setGeometry(12, 143, 768, 346);
    new QFrame(&window);
    new QFrame(&window);
    for (int k = 0; k < 8; ++k) {
        (new QLabel(QStringLiteral("Label %1").arg(k), panel))->move(106, 28 + 40 * k);
        (new QLineEdit(panel))->setGeometry(656, 24 + 40 * k, 56, 24);
    }
    for (int k = 0; k < 9; ++k)
        (new QLabel(QStringLiteral("Heading %1").arg(k), panel))->hide();
    (new QTableWidget(7, 5, panel))->hide();
    for (int k = 0; k < 5; ++k)
        (new QPushButton(QStringLiteral("Button %1").arg(k), &window))
            ->setGeometry(28 + 150 * k, 506, 140, 37);
    auto *group = new QGroupBox(&window);
    group->hide();
    new QPlainTextEdit(group);
    new QPlainTextEdit(group);
    new QLabel(group);
    new QLabel(group);
    window.show();
    return QApplication::exec();
}
