// What a screen reader hears from the status lines: run on a real X server with the desktop's
// accessibility bus (announcement_test.sh), where Qt sends its events to assistive technology.
#include "window_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace zalk;

namespace {
// The status line's announcements: the name each NameChanged event carried, in order.
QObject *announcer = nullptr;
QStringList announced;

void recordAnnouncement(QAccessibleEvent *event) {
    if (event->type() == QAccessible::NameChanged && event->object() == announcer)
        announced << event->accessibleInterface()->text(QAccessible::Name);
}
} // namespace

class AnnouncementTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void eachStatusIsAnnouncedOnceAndTheSameWordsAgain();
};

void AnnouncementTest::initTestCase() {
    // The bridge to the accessibility bus comes up as the program starts.
    ProgramWindows w;
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no assistive technology bus to talk to",
                              10000);
}

// One status, one announcement: a second save to the same file is told again, and a failed
// save empties the line before its message shows.
void AnnouncementTest::eachStatusIsAnnouncedOnceAndTheSameWordsAgain() {
    ProgramWindows w;
    w.compute();
    auto *status = w.results->findChild<QLabel *>("statusLine");
    const QString saved = w.folder.filePath("results.txt");
    w.saveDialog.answers = {saved, saved, w.folder.filePath("no-such-folder/results.txt")};
    announcer = status;
    announced.clear();
    const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(recordAnnouncement);
    w.resultsButton("cmdSaveOutput")->click();
    w.resultsButton("cmdSaveOutput")->click();
    w.resultsButton("cmdSaveOutput")->click();
    QAccessible::installUpdateHandler(before);
    QCOMPARE(announced, (QStringList{"Saved to " + saved, "Saved to " + saved, QString()}));
    QCOMPARE(status->text(), QString());
}

QTEST_MAIN(AnnouncementTest)
#include "announcement_test.moc"
