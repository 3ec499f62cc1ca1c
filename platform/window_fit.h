#pragma once

#include <QSize>

class QScrollArea;
class QWidget;

namespace zalk {

// Holds a window's client area, laid out at its full size, in a frameless scroll area that
// shows scroll bars only when the window cannot be shown at that size. Give the result to
// the window's layout (or make it a main window's central widget).
QScrollArea *ScrollingClient(QWidget *client);

// Holds a laid-out window's content in a frameless scroll area that grows and shrinks it with
// the window and scrolls it only where the window cannot be as large as the content needs (a
// small screen, a large scale); the focused control is kept in sight. Give the result to the
// window's own layout.
QScrollArea *ScrollingContent(QWidget *content);

// Keeps a resizable window within its screen's available area, frame included: made smaller
// where it would not fit, and centred; now and once more when the window manager has framed it.
// Call from the window's showEvent.
void KeepOnScreen(QWidget *window);

// Sizes a window of fixed layout: exactly its full size (`fullSize`, the window's own size
// without its frame) where the screen's available area holds it with the window manager's
// frame, otherwise as large as that area allows, so that the title bar, the menu and every
// control can be reached (the client scrolls). Call before the window is shown, and again when
// it moves to another screen.
void FitToScreen(QWidget *window, QSize fullSize);

// Fits the window to its screen and puts it in the middle of it, now and once more when the
// window manager has framed it (its frame is known only then). Call from the window's showEvent.
void PlaceOnScreen(QWidget *window, QSize fullSize);

} // namespace zalk
