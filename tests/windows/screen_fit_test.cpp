// The windows on a screen of 1280 x 1024 pixels, at the scale this test is run with: at full size
// where they fit, and never beyond the screen's available area where they do not (a scale of 2
// leaves 640 x 512 to lay them out in), every control still reachable.
#include "window_fixture.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace zalk;

class ScreenFitTest : public QObject {
    Q_OBJECT

  private slots:
    void windowsFitTheScreenAndEveryControlCanBeReached();

  private:
    static bool scaled() { return qEnvironmentVariable("QT_SCALE_FACTOR") == "2"; }
};

namespace {
void checkFits(QWidget *window, QSize fullSize, bool scaled) {
    const QRect room = window->screen()->availableGeometry();
    QVERIFY2(room.contains(window->frameGeometry()), qPrintable(window->objectName()));
    auto *scroll = window->findChild<QScrollArea *>("clientScroll");
    QVERIFY(scroll);
    QCOMPARE(scroll->widget()->size(), fullSize); // the controls keep their places
    if (scaled) {
        QVERIFY(window->width() < fullSize.width() || window->height() < fullSize.height());
        QVERIFY(scroll->verticalScrollBar()->isVisible());
    } else {
        QVERIFY(!scroll->verticalScrollBar()->isVisible());
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    }
}
} // namespace

void ScreenFitTest::windowsFitTheScreenAndEveryControlCanBeReached() {
    ProgramWindows w;
    QVERIFY(QTest::qWaitForWindowExposed(w.worksheet.get()));
    QTest::qWait(50); // the second placing, once the window is framed
    checkFits(w.worksheet.get(), QSize(792, 573), scaled());
    if (!scaled())
        QCOMPARE(w.worksheet->size(), QSize(792, 573));
    // The last control, reached by the keyboard, is scrolled into view and works.
    QPushButton *compute = w.worksheetButton("cmdCompute");
    w.type(1, "20");
    w.type(2, "30");
    compute->setFocus(Qt::TabFocusReason);
    QTest::keyClick(compute, Qt::Key_Return);
    QVERIFY(w.results->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(w.results.get()));
    QTest::qWait(50);
    checkFits(w.results.get(), QSize(792, 554), scaled());
    QPushButton *exit = w.resultsButton("cmdExit");
    auto *scroll = w.results->findChild<QScrollArea *>("clientScroll");
    scroll->ensureWidgetVisible(exit);
    QVERIFY(!exit->visibleRegion().isEmpty());
}

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
