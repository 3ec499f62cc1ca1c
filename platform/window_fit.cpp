#include "window_fit.h"

#include "window_placement.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace zalk {

namespace {
// The window manager's frame around a window not yet shown: its own once it has one, else room
// for a title bar and borders.
QSize frameAround(const QWidget *window) {
    const QSize known = window->frameGeometry().size() - window->size();
    return known.isEmpty() || !window->isVisible() ? QSize(16, 48) : known;
}

QScrollArea *scrollingArea(QWidget *content, bool resizable) {
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("clientScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    area->setWidgetResizable(resizable);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setFocusPolicy(Qt::NoFocus);
    // The control with the keyboard focus is always in sight, however the focus got there.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget *, QWidget *now) {
        if (now && area->widget() && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
    return area;
}
} // namespace

QScrollArea *ScrollingClient(QWidget *client) {
    return scrollingArea(client, false);
}

QScrollArea *ScrollingContent(QWidget *content) {
    return scrollingArea(content, true);
}

void KeepOnScreen(QWidget *window) {
    const auto place = [window] {
        const QScreen *screen =
            window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QSize room = screen->availableGeometry().size() - frameAround(window);
        window->resize(window->size().boundedTo(room.expandedTo(QSize(1, 1))));
        CenterOnScreen(window);
    };
    place();
    QTimer::singleShot(0, window, place);
}

void FitToScreen(QWidget *window, QSize fullSize) {
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->setFixedSize(fullSize);
        return;
    }
    const QSize room = screen->availableGeometry().size() - frameAround(window);
    window->setFixedSize(std::min(fullSize.width(), std::max(room.width(), 1)),
                         std::min(fullSize.height(), std::max(room.height(), 1)));
}

void PlaceOnScreen(QWidget *window, QSize fullSize) {
    const auto place = [window, fullSize] {
        FitToScreen(window, fullSize);
        CenterOnScreen(window);
    };
    place();
    QTimer::singleShot(0, window, [window, place] {
        place();
        // A control focused before the window was shown is brought into sight now.
        if (auto *area = window->findChild<QScrollArea *>(QStringLiteral("clientScroll"));
            area && window->focusWidget() && area->widget()->isAncestorOf(window->focusWidget()))
            area->ensureWidgetVisible(window->focusWidget());
    });
}

} // namespace zalk
