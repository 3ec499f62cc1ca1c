/*
 * Drives the worksheet and results windows with synthetic keys, clicks and menu actions, then
 * checks what the user and a screen reader would be told. Each test builds its own ProgramWindows,
 * so no report, focus or status passes from one test to the next. Answers for the scripted file
 * dialog are queued before the action that opens it, and the names it proposed are read
 * afterwards. Controls are found by object name, so renaming a widget breaks the lookups here.
 */
#include "program_icon.h"
#include "program_version.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>

using namespace zalk;

namespace {

// Gives null for a null object, which lets a caller catch a failed lookup with one check. Qt owns
// the interface returned, so it must not be deleted.
QAccessibleInterface *accessible(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

// "name" in the worksheet, "results/name" in the results window.
QWidget *named(const ProgramWindows &w, const QString &name) {
    // findChild searches only below the window, so the window itself has to be returned directly.
    if (name == "frmTemplate")
        return w.worksheet.get();
    // The prefix is eight characters long: "results/cmdExit" becomes "cmdExit", looked up in the
    // other window.
    if (name.startsWith("results/"))
        return w.results->findChild<QWidget *>(name.mid(8));
    return w.worksheet->findChild<QWidget *>(name);
}

// Searches depth first and stops at the first cell. The role of `root` itself is not looked at.
bool offersCells(QAccessibleInterface *root) {
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface *child = root->child(i))
            if (child->role() == QAccessible::Cell || offersCells(child))
                return true;
    return false;
}

// Every accessible object below `root` whose widget is hidden (or, without a widget of its own,
// whose parent is hidden) says it is not showing.
void expectHiddenNotShowing(QAccessibleInterface *root, QStringList &problems) {
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        // Qt may give no interface for an index, and such a child has nothing to check.
        if (!child)
            continue;
        // A child such as a table cell has no object of its own, so the cast gives null and the
        // state of `root` decides instead.
        auto *widget = qobject_cast<QWidget *>(child->object());
        const bool hidden = widget ? !widget->isVisible() : bool(root->state().invisible);
        // Only one direction is checked: a visible widget that claims to be invisible is not
        // reported.
        if (hidden && !child->state().invisible)
            problems << child->text(QAccessible::Name) + "/" +
                            (widget ? widget->objectName() : QString("cell"));
        // The walk also goes below hidden children and does not stop at a problem, so one run
        // lists them all.
        expectHiddenNotShowing(child, problems);
    }
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot it is named after.
class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void namedControlsHaveTheirRoleAndName_data();
    void namedControlsHaveTheirRoleAndName();
    void fieldFocusedAfterARejectionIsNamed();
    void hiddenControlsAreNotShowing();
    void ctrlSSavesAndSaysSoInTheStatus();
    void savedStatusGoesWhenTheReportChanges();
    void saveExportAndPrintAreToldInTheStatusLineAndAnnounced();
    void documentItemsHaveKeys();
    void everyKeyReachesOneControl();
    void f10OpensTheMenuOnItsFirstItemAsAMenuWithNamedItems();
    void f1ShowsTheVersionAndTheWindowsCarryTheIcon();
};

// Each row streams its values in the order the columns were added. Roles are held as int because
// QFETCH must name exactly the type of the column.
void AccessibilityTest::namedControlsHaveTheirRoleAndName_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    const int edit = QAccessible::EditableText;
    const int button = QAccessible::Button;
    QTest::newRow("worksheet")
        << "frmTemplate" << int(QAccessible::Window)
        << "ZIREDEVEV.EXE: Scoring and analysis program for the proxy-rating version of the ZALK";
    QTest::newRow("field 1")
        << "txtInput1" << edit
        << "Individual's sum of raw scores for proxy-ratings on the RETROSPECTIVE scale";
    QTest::newRow("field 2")
        << "txtInput2" << edit
        << "Individual's sum of raw scores for proxy-ratings on the PROSPECTIVE scale";
    QTest::newRow("notes") << "memoComments" << edit << "User's Notes";
    QTest::newRow("Compute") << "cmdCompute" << button << "Compute";
    QTest::newRow("Clear Data") << "btnclearData" << button << "Clear Data";
    QTest::newRow("Exit") << "ExitBtn" << button << "Exit";
    QTest::newRow("report") << "results/memoResults" << edit << "Results report";
    QTest::newRow("Save Output") << "results/cmdSaveOutput" << button << "Save Output";
    QTest::newRow("Clear Results") << "results/cmdClearResults" << button << "Clear Results";
    QTest::newRow("Return") << "results/cmdReturn" << button << "Return to Worksheet";
    QTest::newRow("results Exit") << "results/cmdExit" << button << "Exit";
}

// Runs once for each row of the data slot, with fresh windows each time. A name that finds no
// widget ends as a null interface and fails at QVERIFY, before it is dereferenced.
void AccessibilityTest::namedControlsHaveTheirRoleAndName() {
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    ProgramWindows w;
    QAccessibleInterface *control = accessible(named(w, object));
    QVERIFY(control);
    QCOMPARE(int(control->role()), role);
    QCOMPARE(control->text(QAccessible::Name), name);
}

// The first entry, 41, is the one refused, so focus must be back in field 1 and the accessible
// object there must both name the field and report the focus.
void AccessibilityTest::fieldFocusedAfterARejectionIsNamed() {
    ProgramWindows w;
    w.compute("41", "30");
    QWidget *focused = QApplication::focusWidget();
    QCOMPARE(focused, w.field(1));
    QCOMPARE(accessible(focused)->text(QAccessible::Name),
             QStringLiteral(
                 "Individual's sum of raw scores for proxy-ratings on the RETROSPECTIVE scale"));
    QVERIFY(accessible(focused)->state().focused);
}

void AccessibilityTest::hiddenControlsAreNotShowing() {
    ProgramWindows w;
    QStringList problems;
    expectHiddenNotShowing(accessible(w.worksheet.get()), problems);
    // The joined list puts each offending control into the failure message as name/object name.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(", ")));
    // The hidden item grid offers no cells at all.
    QVERIFY(!offersCells(accessible(w.worksheet->findChild<QWidget *>("grdData"))));
    // One control known to be hidden is checked directly, so the test does not rest only on a walk
    // that found no problems.
    QVERIFY(accessible(w.worksheet->findChild<QWidget *>("txtInput3"))->state().invisible);
}

void AccessibilityTest::ctrlSSavesAndSaysSoInTheStatus() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    w.compute();
    // Focus and shortcuts belong to the active window, so the key must wait until the results
    // window has become active.
    QVERIFY(QTest::qWaitForWindowActive(w.results.get()));
    const QString path = w.folder.filePath("results.txt");
    dialog.answers = {path};
    QWidget *before = QApplication::focusWidget();
    QTest::keyClick(before, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialog.proposed, QStringList{"results.txt"});
    // The report starts with an empty line, so the file starts with a line ending (CR LF) before
    // the title.
    QVERIFY(FileBytes(path).startsWith("\r\nZIREDEVEV.EXE"));
    QCOMPARE(w.results->findChild<QLabel *>("statusLine")->text(), "Saved to " + path);
    // Saving by key must leave the user where they were, not move the focus to a button or the
    // status line.
    QCOMPARE(QApplication::focusWidget(), before);
    QVERIFY(w.dialogs.messages.empty()); // no box to dismiss
}

// Three changes must each empty the line: another Compute, Clear Results and typing. The report is
// saved again before each one and the line checked to be filled, since otherwise a line that was
// already empty would pass.
void AccessibilityTest::savedStatusGoesWhenTheReportChanges() {
    ProgramWindows w;
    ScriptedSaveDialog &dialog = w.saveDialog;
    auto *status = w.results->findChild<QLabel *>("statusLine");
    w.compute();
    dialog.answers = {w.folder.filePath("results.txt")};
    w.resultsButton("cmdSaveOutput")->click();
    QVERIFY(!status->text().isEmpty());
    w.resultsButton("cmdReturn")->click();
    w.worksheetButton("cmdCompute")->click();
    // A second Compute adds its report below the first, so the saved file no longer matches the
    // window.
    QCOMPARE(w.memoResults()->toPlainText().count("OUTPUTS:"), 2);
    QCOMPARE(status->text(), QString()); // the second report was never saved
    dialog.answers = {w.folder.filePath("results.txt")};
    w.resultsButton("cmdSaveOutput")->click();
    QVERIFY(!status->text().isEmpty());
    w.resultsButton("cmdClearResults")->click();
    QCOMPARE(status->text(), QString());
    dialog.answers = {w.folder.filePath("results.txt")};
    w.resultsButton("cmdSaveOutput")->click();
    QVERIFY(!status->text().isEmpty());
    QTest::keyClicks(w.memoResults(), "x"); // an edit is not saved either
    QCOMPARE(status->text(), QString());
}

void AccessibilityTest::documentItemsHaveKeys() {
    ProgramWindows w;
    w.compute();
    QVERIFY(QTest::qWaitForWindowActive(w.results.get()));
    QStringList keys;
    for (const char *name :
         {"mnuPrint", "mnuExportPdf", "mnuPrintPreview", "mnuPrintDocument", "mnuCaseDetails"}) {
        const QKeySequence key = w.results->findChild<QAction *>(name)->shortcut();
        QVERIFY2(!key.isEmpty(), name);
        keys << key.toString();
    }
    keys.removeDuplicates();
    // Equal shortcuts collapse into one entry, so five remain only if all five differ.
    QCOMPARE(keys.size(), 5);
    // The key reaches the item: Export PDF asks for a file name.
    ScriptedSaveDialog &dialog = w.saveDialog;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(dialog.proposed, QStringList{"results.pdf"});
}

namespace {
// The Alt key a caption gives ("&Case" gives C), or none.
QChar mnemonicOf(const QString &caption) {
    // For "E&xit" the match is at 1 and the key is "x". Lower case makes "&Case" and "&clear"
    // count as the same key.
    const qsizetype at = caption.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
    return at < 0 ? QChar() : caption[at + 1].toLower();
}

// Fails the test when two captions take one key.
void expectKeysOnce(const QStringList &captions) {
    QStringList seen;
    for (const QString &caption : captions) {
        const QChar key = mnemonicOf(caption);
        QVERIFY2(!key.isNull(), qPrintable(caption + " has no key"));
        QVERIFY2(!seen.contains(key), qPrintable(caption + " takes a key already taken"));
        seen << key;
    }
}
} // namespace

// Each menu of the results window and each field of Case details has an Alt key of its own.
void AccessibilityTest::everyKeyReachesOneControl() {
    ProgramWindows w;
    w.compute();
    QStringList menus;
    for (QAction *menu : w.results->menuBar()->actions())
        menus << menu->text();
    expectKeysOnce(menus);
    QStringList fields;
    // The handler has to be in place before the action is triggered. It rejects the dialog once
    // the captions are read, so nothing in the case details changes.
    WhenDialogOpens<QDialog>([&fields](QDialog *details) {
        // A label passes its Alt key on to its buddy, so labels without one are plain text and are
        // left out.
        for (const QLabel *label : details->findChildren<QLabel *>())
            if (label->buddy())
                fields << label->text();
        details->reject();
    });
    w.results->findChild<QAction *>("mnuCaseDetails")->trigger();
    // The count also catches a handler that never ran, since an empty list would pass the check
    // for repeated keys.
    QCOMPARE(fields.size(), 7);
    expectKeysOnce(fields);
}

void AccessibilityTest::f10OpensTheMenuOnItsFirstItemAsAMenuWithNamedItems() {
    ProgramWindows w;
    w.compute();
    QVERIFY(QTest::qWaitForWindowActive(w.results.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    auto *menu = w.results->findChild<QMenu *>("File1");
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->activeAction(), w.results->findChild<QAction *>("mnuPrint"));
    QCOMPARE(menu->activeAction()->text(), QStringLiteral("Print All")); // the caption is kept
    // A screen reader finds the open menu as a menu with its items, not as an empty window.
    QAccessibleInterface *popup = accessible(menu);
    QVERIFY(popup);
    QCOMPARE(popup->role(), QAccessible::PopupMenu);
    QStringList items;
    // Keeping only children with the MenuItem role leaves out separators, while the comparison
    // still fixes both the captions and their order.
    for (int i = 0; i < popup->childCount(); ++i)
        if (QAccessibleInterface *item = popup->child(i);
            item && item->role() == QAccessible::MenuItem)
            items << item->text(QAccessible::Name);
    QCOMPARE(items, (QStringList{"Print All", "Print Selection", "Export PDF...",
                                 "Print Preview...", "Print...", "Case details..."}));
    // Escape goes to the menu itself, which must close before the windows are destroyed.
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!menu->isVisible());
}

void AccessibilityTest::f1ShowsTheVersionAndTheWindowsCarryTheIcon() {
    ProgramWindows w;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // Exactly one message is required before the first is read by index.
    QCOMPARE(w.dialogs.texts(RecordingDialogs::Kind::Information).size(), 1u);
    // The "\r" after the version makes the match end there: a shown 1.20 would not pass for 1.2.
    QVERIFY(w.dialogs.texts(RecordingDialogs::Kind::Information)[0].starts_with(
        "ZIREDEVEV " + std::string(ProgramVersion) + "\r"));
    // The icon is the program's 48-pixel drawing, decoded.
    QCOMPARE(ProgramIcon().availableSizes(), QList<QSize>{QSize(48, 48)});
    // Equal cache keys mean that the windows hold the same icon data, not merely one of the same
    // size.
    for (QWidget *window :
         {static_cast<QWidget *>(w.worksheet.get()), static_cast<QWidget *>(w.results.get())})
        QCOMPARE(window->windowIcon().cacheKey(), ProgramIcon().cacheKey());
}

// What each finished action did is in the status line, and a screen reader finds it there as
// the line's name. (The offscreen platform has no assistive technology to send events to.)
void AccessibilityTest::saveExportAndPrintAreToldInTheStatusLineAndAnnounced() {
    ProgramWindows w;
    w.compute();
    auto *status = w.results->findChild<QLabel *>("statusLine");
    QStringList told;
    // A mismatch returns from the lambda before the text is added, so the final comparison of
    // `told` fails as well.
    const auto tell = [&] {
        QCOMPARE(accessible(status)->text(QAccessible::Name), status->text());
        told << status->text();
    };
    const QString saved = w.folder.filePath("results.txt");
    const QString exported = w.folder.filePath("results.pdf");
    const QString printed = w.folder.filePath("printed.pdf");
    // The answers are used in order: the save takes the first and the PDF export the second.
    // Printing gets its path from the text printer instead.
    w.saveDialog.answers = {saved, exported};
    w.resultsButton("cmdSaveOutput")->click();
    tell();
    w.results->findChild<QAction *>("mnuExportPdf")->trigger();
    tell();
    w.textPrinter.pdfPath = printed;
    w.results->findChild<QAction *>("mnuPrint")->trigger();
    tell();
    QCOMPARE(told, (QStringList{"Saved to " + saved, "Exported to " + exported,
                                "Printed to " + printed}));
    QVERIFY(w.dialogs.messages.empty());
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
