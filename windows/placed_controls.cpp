/*
 * Builds labels at fixed places and turns plain text fields into passive text. The help look is
 * laid over the information look, so a help field is also read-only and takes the focus by mouse
 * click alone.
 */
#include "placed_controls.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace zalk {

QLabel *PlacedLabel(QWidget *parent, const char *name, const QString &text, int left, int top,
                    int width, int height) {
    return Place(new QLabel(text, parent), name, left, top, width, height);
}

void MakeInformationText(QPlainTextEdit *field) {
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    QPalette palette = field->palette();
    // The brush is changed in a copy of the palette, which has no effect on the field until it is
    // set back.
    palette.setBrush(QPalette::Base, palette.brush(QPalette::Button));
    field->setPalette(palette);
}

void MakeHelpText(QPlainTextEdit *field, const QFont &font, const char *colour) {
    MakeInformationText(field);
    field->setFrameShape(QFrame::NoFrame);
    field->setFont(font);
    field->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->document()->setDocumentMargin(0);
}

} // namespace zalk
