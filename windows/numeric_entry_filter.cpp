#include "numeric_entry_filter.h"

#include "dialogs.h"
#include "entry_checks.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace zalk {

bool NumericEntryFilter::eventFilter(QObject *watched, QEvent *event) {
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field)
        return false;
    if (event->type() == QEvent::KeyPress)
        return refusesKey(*static_cast<QKeyEvent *>(event));
    if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        checkLength(*field);
    return false;
}

bool NumericEntryFilter::refusesKey(const QKeyEvent &event) {
    // Delete edits the field like the arrows do; only X11 gives it a text (DEL), no character.
    if (event.key() == Qt::Key_Delete)
        return false;
    // One key, one verdict: a character beyond U+FFFF is one character, not two halves.
    for (const char32_t character : event.text().toUcs4()) {
        if (const auto rejection = FilterNumericKey(character)) {
            ShowRejection(dialogs_, *rejection);
            return true;
        }
    }
    return false;
}

void NumericEntryFilter::checkLength(QLineEdit &field) {
    const std::optional<LengthCheck> check = CheckInputLength(field.text().toStdString());
    if (!check)
        return;
    // The over-long text stays in the field while the message is up.
    ShowRejection(dialogs_, check->rejection);
    field.setText(QString::fromStdString(check->kept));
    field.selectAll();
}

} // namespace zalk
