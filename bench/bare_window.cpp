// A plain Qt window of the worksheet's size holding as many widgets as the worksheet's 41
// controls, of the same kinds, with no program behind them: the start-up floor.
//   bare_window [--worksheet-texts]
// With --worksheet-texts it draws what the worksheet draws (its description and the labels of
// its two rows in the worksheet's fonts), so that what the program adds can be told from what
// drawing those texts costs.
#include "program_config.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include <cstring>

namespace {
QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

struct Fonts {
    QFont window;
    QFont bold;
    QFont notes;
};

// The worksheet's fonts, as the platform layer makes them.
Fonts worksheetFonts() {
    QFont sans(QStringLiteral("Liberation Sans"));
    sans.setStyleHint(QFont::SansSerif);
    sans.setPixelSize(13);
    QFont bold = sans;
    bold.setBold(true);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    mono.setPixelSize(12);
    return {sans, bold, mono};
}
} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    const bool worksheetTexts = argc > 1 && std::strcmp(argv[1], "--worksheet-texts") == 0;
    QWidget window;
    window.setFixedSize(792, 573);
    window.setWindowTitle(QStringLiteral("Bare window"));
    const Fonts fonts = worksheetTexts ? worksheetFonts() : Fonts{};
    if (worksheetTexts)
        window.setFont(fonts.window);
    auto *description = new QPlainTextEdit(
        worksheetTexts ? text(zalk::Description()) : QString(600, QLatin1Char('x')), &window);
    description->setGeometry(12, 7, 768, 94);
    auto *notes = new QPlainTextEdit(&window);
    if (worksheetTexts)
        notes->setFont(fonts.notes);
    auto *panel = new QFrame(&window);
    panel->setGeometry(12, 143, 768, 346);
    new QFrame(&window);
    new QFrame(&window);
    for (int k = 0; k < 8; ++k) {
        const bool worksheetRow = worksheetTexts && k < 2;
        auto *label = new QLabel(
            worksheetRow ? text(zalk::InputLabels[k]) : QStringLiteral("Label %1").arg(k), panel);
        label->setGeometry(106, 28 + 40 * k, worksheetRow ? 527 : 100, 16);
        auto *field = new QLineEdit(panel);
        field->setGeometry(656, 24 + 40 * k, 56, 24);
        if (worksheetTexts) {
            label->setFont(fonts.bold);
            field->setFont(fonts.bold);
            // The worksheet shows two rows; the others are there, hidden.
            label->setVisible(k < 2);
            field->setVisible(k < 2);
        }
    }
    for (int k = 0; k < 9; ++k)
        (new QLabel(QStringLiteral("Heading %1").arg(k), panel))->hide();
    (new QTableWidget(7, 5, panel))->hide();
    for (int k = 0; k < 5; ++k) {
        auto *button = new QPushButton(QStringLiteral("Button %1").arg(k), &window);
        button->setGeometry(28 + 150 * k, 506, 140, 37);
        if (worksheetTexts)
            button->setFont(fonts.bold);
    }
    auto *group = new QGroupBox(&window);
    group->hide();
    new QPlainTextEdit(group);
    new QPlainTextEdit(group);
    new QLabel(group);
    new QLabel(group);
    window.show();
    return QApplication::exec();
}
