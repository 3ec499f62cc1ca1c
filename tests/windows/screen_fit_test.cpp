// The windows on a screen of 1280 x 1024 pixels, at the scale this test is run with: at full size
// where they fit, and never beyond the screen's available area where they do not (a scale of 2
// leaves 640 x 512 to lay them out in), every control still reachable.
#include "window_fixture.h"

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace zalk;

class ScreenFitTest : public QObject {
    Q_OBJECT

  private slots:
    void windowsFitTheScreenAndEveryControlCanBeReached();
    void theCasesWindowAndAVisitFitTheScreenToo();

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

namespace {
// A laid-out window: within the screen's available area, its content scrolling only where the
// screen is too small, and each of `controls` brought into sight.
void checkFitsAndReaches(QWidget *window, const QStringList &controls, bool scaled) {
    const QRect room = window->screen()->availableGeometry();
    QVERIFY2(room.contains(window->frameGeometry()), qPrintable(window->objectName()));
    auto *scroll = window->findChild<QScrollArea *>("clientScroll");
    QVERIFY(scroll);
    if (!scaled)
        QVERIFY2(!scroll->verticalScrollBar()->isVisible() &&
                     !scroll->horizontalScrollBar()->isVisible(),
                 qPrintable(window->objectName()));
    for (const QString &name : controls) {
        auto *control = window->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        scroll->ensureWidgetVisible(control);
        QVERIFY2(!control->visibleRegion().isEmpty(), qPrintable(name));
    }
}
} // namespace

void ScreenFitTest::theCasesWindowAndAVisitFitTheScreenToo() {
    ProgramWindows w;
    w.compute();
    w.dialogs.answers.push_back(true);
    w.results->findChild<QAction *>("mnuKeepInRegister")->trigger();
    WhenDialogOpens<QDialog>([](QDialog *details) {
        details->findChild<QLineEdit *>("txtCaseId")->setText("FIT-1");
        details->accept();
    });
    w.results->findChild<QAction *>("mnuCaseDetails")->trigger();
    w.results->findChild<QAction *>("mnuCases")->trigger();
    auto *cases = w.results->findChild<QDialog *>("frmCases");
    QVERIFY(cases);
    QVERIFY(QTest::qWaitForWindowExposed(cases));
    QTest::qWait(50); // the second placing, once the window is framed
    checkFitsAndReaches(
        cases, {"txtFindCase", "tblVisits", "cmdOpenVisit", "cmdDeleteCase", "cmdClose"}, scaled());
    cases->findChild<QTableWidget *>("tblVisits")->setCurrentCell(0, 0);
    bool checked = false;
    WhenDialogOpens<QDialog>([&checked](QDialog *visit) {
        QVERIFY(QTest::qWaitForWindowExposed(visit));
        QTest::qWait(50);
        checkFitsAndReaches(visit, {"memoVisitReport", "txtReason", "cmdSaveRevision"}, scaled());
        checked = true;
        visit->done(QDialog::Rejected);
    });
    cases->findChild<QPushButton *>("cmdOpenVisit")->click();
    QVERIFY(checked);
}

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
