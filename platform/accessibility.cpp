#include "accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLabel>

namespace zalk {

namespace {
// Asked first for an object's own class, which Qt's own rules do not know for our classes.
QAccessibleInterface *windowOrHiddenView(const QString &className, QObject *object) {
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget || className != QLatin1String(widget->metaObject()->className()))
        return nullptr;
    // A window built on a plain QWidget. Popups (a menu) and other windows of Qt's own classes
    // keep Qt's own interfaces.
    if (widget->windowType() == Qt::Window &&
        widget->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    // A view hidden by the settings (which never change while the program runs) offers no
    // cells that claim to be showing.
    if (auto *view = qobject_cast<QAbstractItemView *>(widget);
        view && !view->isVisibleTo(view->window()))
        return new QAccessibleWidget(widget, QAccessible::Table);
    return nullptr;
}
} // namespace

QString AccessibleNameFromLabel(const QString &labelText) {
    QString name = labelText.trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

void SetFieldLabel(QLabel *label, QWidget *field, const QString &text) {
    label->setText(text);
    label->setBuddy(field);
    field->setAccessibleName(AccessibleNameFromLabel(text));
}

void NameAfterCaption(QAbstractButton *button) {
    button->setAccessibleName(button->text().trimmed());
}

void ShowStatus(QLabel *statusLine, const QString &text) {
    // The line has no accessible name of its own: its text is its name, and Qt tells each
    // change of it once, as screen readers speak a live region. The same words again (a second
    // save to one file) change nothing, so they are told here.
    const bool again = statusLine->text() == text;
    statusLine->setText(text);
    if (again && !text.isEmpty()) {
        QAccessibleEvent changed(statusLine, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void InstallAccessibilityRules() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(windowOrHiddenView);
}

} // namespace zalk
