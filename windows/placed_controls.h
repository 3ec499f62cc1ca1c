#pragma once

#include <QString>

class QFont;
class QLabel;
class QPlainTextEdit;
class QWidget;

namespace zalk {

// Gives a control its name and its place (left, top, width, height) in its container.
template <typename Widget>
Widget *Place(Widget *widget, const char *name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// A label of fixed text at its place.
QLabel *PlacedLabel(QWidget *parent, const char *name, const QString &text, int left, int top,
                    int width, int height);

// A read-only text in the button-face colour that the Tab key passes by.
void MakeInformationText(QPlainTextEdit *field);

// A borderless help text in `colour` whose lines are laid out to fit: no wrapping, no scroll
// bars.
void MakeHelpText(QPlainTextEdit *field, const QFont &font, const char *colour);

} // namespace zalk
