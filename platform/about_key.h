#pragma once

class QWidget;

namespace zalk {

class Dialogs;

// F1 in `window` shows the About box: the program, its version, where its figures come from.
void AddAboutKey(QWidget *window, Dialogs &dialogs);

} // namespace zalk
