/*
 * Ties the help key to the about box; `dialogs` is captured by reference and must outlive
 * `window`.
 */
#include "about_key.h"

#include "dialogs.h"
#include "program_config.h"

#include <QShortcut>
#include <QWidget>

namespace zalk {

void AddAboutKey(QWidget *window, Dialogs &dialogs) {
    QObject::connect(new QShortcut(QKeySequence::HelpContents, window), &QShortcut::activated,
                     window, [&dialogs] { dialogs.information(AboutText()); });
}

} // namespace zalk
