/*
 * Shows messages as modal boxes and waits for the answer. The message methods choose the caption,
 * icon and buttons and leave the rest to showBox, while beep goes straight to the application.
 */
#include "qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace zalk {

namespace {
QString shown(const std::string &text) {
    QString message = QString::fromStdString(text);
    // Text that separates its lines with a carriage return alone is shown on separate lines this
    // way.
    message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return message;
}

QMessageBox::StandardButton
showBox(QMessageBox::Icon icon, const QString &caption, const std::string &text,
        QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    // activeWindow is null when no window of the program has the focus; the box then has no
    // parent.
    QMessageBox box(icon, caption, shown(text), buttons, QApplication::activeWindow());
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
} // namespace

void QtDialogs::warning(const std::string &text) {
    showBox(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok);
}

void QtDialogs::information(const std::string &text) {
    showBox(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok);
}

// `answer` only sets which button Enter presses. Escape counts as No, and whatever is not Yes
// returns false.
bool QtDialogs::confirm(const std::string &text, Default answer) {
    return showBox(QMessageBox::Question, QStringLiteral("Confirm"), text,
                   QMessageBox::Yes | QMessageBox::No,
                   answer == Default::No ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

void QtDialogs::beep() {
    QApplication::beep();
}

void QtDialogs::error(const std::string &text) {
    showBox(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok);
}

} // namespace zalk
