#include "case_chart.h"
#include "case_register.h"
#include "window_fixture.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

using namespace zalk;

class CaseRegisterWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void nothingIsKeptUntilTheUserTurnsKeepingOnAfterReadingWhatItMeans();
    void aReportGivenACaseIsKeptAndAChangedCaseIsARevision();
    void theCasesWindowFindsShowsRevisesExportsAndDeletes();
    void visitsStandAcrossTheChartByTheirDates();
    void aRevisionNeedsItsReasonAndAnEditIsNeverClosedAwayUnasked();
    void aCaseDeletedElsewhereIsNeitherOpenedNorExported();
};

namespace {

// The newest report, and the ones to come, get `caseId` and the dates given.
void giveCase(ProgramWindows &w, const QString &caseId, const QString &born = {},
              const QString &assessed = {}) {
    WhenDialogOpens<QDialog>([=](QDialog *details) {
        // The fields start from the newest report's details: typed over, as a user would.
        for (const auto &[name, text] : {std::pair{"txtCaseId", caseId},
                                         {"txtDateOfBirth", born},
                                         {"txtAssessedOn", assessed}}) {
            auto *field = details->findChild<QLineEdit *>(name);
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, text);
        }
        details->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    w.results->findChild<QAction *>("mnuCaseDetails")->trigger();
}

void computeAgain(ProgramWindows &w, const QString &r, const QString &p) {
    if (w.results->isVisible())
        w.resultsButton("cmdReturn")->click();
    w.field(1)->clear();
    w.field(2)->clear();
    w.compute(r, p);
}

std::vector<CaseVisit> visitsIn(const QString &path, const std::string &caseId) {
    auto opened = CaseRegister::Open(path, CaseRegister::Missing::Fail);
    if (!opened.ok())
        return {};
    auto visits = opened.value()->visitsOf(caseId);
    return visits.ok() ? visits.value() : std::vector<CaseVisit>{};
}

void turnKeepingOn(ProgramWindows &w) {
    w.dialogs.answers.push_back(true);
    w.results->findChild<QAction *>("mnuKeepInRegister")->trigger();
}

QWidget *openCasesWindow(ProgramWindows &w) {
    w.results->activateWindow();
    if (!QTest::qWaitForWindowActive(w.results.get()))
        return nullptr;
    QTest::keyClick(w.results.get(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    return w.results->findChild<QWidget *>("frmCases");
}

// Keeping on, one report kept as the visit of `caseId`, and the Cases window open on it with
// that visit chosen; none when the window did not open.
QWidget *casesWindowOnOneVisit(ProgramWindows &w, const QString &caseId) {
    turnKeepingOn(w);
    w.compute("20", "30");
    giveCase(w, caseId);
    QWidget *cases = openCasesWindow(w);
    if (cases)
        cases->findChild<QTableWidget *>("tblVisits")->setCurrentCell(0, 0);
    return cases;
}

} // namespace

void CaseRegisterWindowTest::nothingIsKeptUntilTheUserTurnsKeepingOnAfterReadingWhatItMeans() {
    ProgramWindows w;
    w.compute("20", "30");
    giveCase(w, "K-1");
    QAction *keep = w.results->findChild<QAction *>("mnuKeepInRegister");
    QVERIFY(!keep->isChecked());
    QVERIFY(!QFile::exists(w.registerPath()));
    // Before anything is kept, Cases says how reports come to be kept: no error, no file.
    w.results->findChild<QAction *>("mnuCases")->trigger();
    QVERIFY(w.dialogs.texts(RecordingDialogs::Kind::Error).empty());
    QVERIFY(w.dialogs.texts(RecordingDialogs::Kind::Information).back().find("Turn on") !=
            std::string::npos);
    QVERIFY(!QFile::exists(w.registerPath()));

    // Said No to: still off, nothing made.
    keep->trigger();
    QVERIFY(!keep->isChecked());
    QVERIFY(!QFile::exists(w.registerPath()));
    const std::string screen = w.dialogs.texts(RecordingDialogs::Kind::Confirm).back();
    for (const char *said :
         {"case details", "both entries", "identify people", "case-register.sqlite"})
        QVERIFY2(screen.find(said) != std::string::npos, said);
    QCOMPARE(w.dialogs.confirmDefaults.back(), Dialogs::Default::No);

    // Turned on: "from now on", so the report shown before is not swept in; given its case
    // again it is kept, and so is the next Compute.
    turnKeepingOn(w);
    QVERIFY(keep->isChecked());
    QVERIFY(visitsIn(w.registerPath(), "K-1").empty());
    giveCase(w, "K-1");
    QCOMPARE(visitsIn(w.registerPath(), "K-1").size(), 1u);
    computeAgain(w, "31", "9");
    QCOMPARE(visitsIn(w.registerPath(), "K-1").size(), 1u); // no case yet: not kept
    giveCase(w, "K-1");
    const std::vector<CaseVisit> visits = visitsIn(w.registerPath(), "K-1");
    QCOMPARE(visits.size(), 2u);
    QCOMPARE(visits.back().retrospective, std::string("31"));
    QCOMPARE(visits.back().scores.Retrospective.T, 26.0);

    // A backup is a register of its own with the same visits, proposed among the user's
    // documents.
    w.saveDialog.answers = {w.folder.filePath("copy")};
    w.results->findChild<QAction *>("mnuBackUpRegister")->trigger();
    QCOMPARE(QFileInfo(w.saveDialog.proposed.back()).absolutePath(),
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(visitsIn(w.folder.filePath("copy.sqlite"), "K-1").size(), 2u);

    // The choice is remembered for the next start of the program.
    TfrmTemplateResults again(w.dialogs,
                              ResultsDevices{w.saveDialog, w.textPrinter, w.registerPath()});
    QVERIFY(again.findChild<QAction *>("mnuKeepInRegister")->isChecked());
}

void CaseRegisterWindowTest::aReportGivenACaseIsKeptAndAChangedCaseIsARevision() {
    ProgramWindows w;
    const std::string Note(160, 'n'); // wider than the notes box: shown as several lines
    auto *notes = w.worksheet->findChild<QPlainTextEdit *>("memoComments");
    notes->setPlainText(QString::fromStdString(Note) + "\nsecond line");
    QVERIFY(notes->document()->firstBlock().layout()->lineCount() > 1);
    w.compute("20", "30");
    turnKeepingOn(w);
    QVERIFY(!QFile::exists(w.registerPath()) || visitsIn(w.registerPath(), "R-1").empty());
    giveCase(w, "R-1", "1950-06-01", "2026-03-01");
    std::vector<CaseVisit> visits = visitsIn(w.registerPath(), "R-1");
    QCOMPARE(visits.size(), 1u);
    // The notes are kept as typed, not as the notes box wrapped them.
    QCOMPARE(visits.front().current().notes, std::vector<std::string>({Note, "second line"}));
    QCOMPARE(visits.front().current().details.assessedOn, std::string("2026-03-01"));
    giveCase(w, "R-1", "1950-06-01", "2026-03-02");
    visits = visitsIn(w.registerPath(), "R-1");
    QCOMPARE(visits.size(), 1u);
    QCOMPARE(visits.front().revisions.size(), 2u);
    QCOMPARE(visits.front().revisions.front().details.assessedOn, std::string("2026-03-01"));
    QCOMPARE(visits.front().current().details.assessedOn, std::string("2026-03-02"));
    QVERIFY(w.dialogs.texts(RecordingDialogs::Kind::Error).empty());
    // Each keep is told in the status line, and so is an identifier changed after a keep.
    auto *status = w.results->findChild<QLabel *>("statusLine");
    QCOMPARE(status->text(), QString("The visit of R-1 in the case register has a new revision."));

    // A corrected identifier moves the visit (the question's default), with a revision saying
    // so; another letter case is the same case; No keeps the visit under both.
    w.dialogs.answers = {true, false};
    giveCase(w, "R-100", "1950-06-01", "2026-03-02");
    QCOMPARE(w.dialogs.texts(RecordingDialogs::Kind::Confirm).back(),
             std::string("This report was kept as a visit of R-1.\rMove that visit to R-100?\r\r"
                         "Yes moves it (the identifier was mistyped); No keeps it under both "
                         "cases."));
    QCOMPARE(w.dialogs.confirmDefaults.back(), Dialogs::Default::Yes);
    QCOMPARE(status->text(), QString("The visit kept under R-1 is now a visit of R-100 in the "
                                     "case register."));
    QVERIFY(visitsIn(w.registerPath(), "R-1").empty());
    visits = visitsIn(w.registerPath(), "R-100");
    QCOMPARE(visits.size(), 1u);
    QCOMPARE(visits.front().current().reason, std::string("case identifier corrected"));
    QCOMPARE(visits.front().revisions.size(), 3u);
    const std::size_t asked = w.dialogs.texts(RecordingDialogs::Kind::Confirm).size();
    giveCase(w, "r-100", "1950-06-01", "2026-03-02");
    QCOMPARE(w.dialogs.texts(RecordingDialogs::Kind::Confirm).size(), asked);
    QCOMPARE(visitsIn(w.registerPath(), "R-100").front().revisions.size(), 4u);
    giveCase(w, "R-200", "1950-06-01", "2026-03-02");
    QCOMPARE(status->text(), QString("Kept in the case register as a visit of R-200; the visit "
                                     "kept under r-100 stays there."));
    QCOMPARE(visitsIn(w.registerPath(), "R-100").size(), 1u);
    QCOMPARE(visitsIn(w.registerPath(), "R-200").size(), 1u);
    computeAgain(w, "31", "9");
    QCOMPARE(status->text(), QString()); // no case yet: nothing kept, nothing said
    giveCase(w, "R-300");
    QCOMPARE(status->text(), QString("Kept in the case register as a visit of R-300."));
}

void CaseRegisterWindowTest::theCasesWindowFindsShowsRevisesExportsAndDeletes() {
    ProgramWindows w;
    turnKeepingOn(w);
    const char *dates[] = {"2025-01-10", "2025-07-10", "2026-01-10"};
    const char *sums[][2] = {{"20", "30"}, {"24", "30"}, {"31", "9"}};
    for (int v = 0; v < 3; ++v) {
        computeAgain(w, sums[v][0], sums[v][1]);
        giveCase(w, "ANNA-1", "1950-03-01", dates[v]);
    }
    computeAgain(w, "25", "25");
    giveCase(w, "BEN-2");

    QWidget *cases = openCasesWindow(w);
    QVERIFY(cases);
    QVERIFY(QTest::qWaitForWindowExposed(cases));
    auto *find = cases->findChild<QLineEdit *>("txtFindCase");
    auto *list = cases->findChild<QListWidget *>("lstCases");
    QCOMPARE(list->count(), 2);
    QTest::keyClicks(find, "an");
    QCOMPARE(list->count(), 1);
    QVERIFY(list->item(0)->text().startsWith("ANNA-1"));

    auto *table = cases->findChild<QTableWidget *>("tblVisits");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 0)->text(), QString("2025-01-10"));
    QCOMPARE(table->item(2, 1)->text(), QString("75"));
    QCOMPARE(table->item(2, 2)->text(), QString("26 (24 to 37)"));
    QVERIFY(cases->findChild<CaseChart *>()->accessibleDescription().contains(
        "2026-01-10: Retrospective 26, Prospective 69, Total 45"));

    // The first visit opened and revised: a new revision, the first kept as it was.
    table->setCurrentCell(0, 0);
    WhenDialogOpens<QDialog>([](QDialog *visit) {
        QCOMPARE(visit->objectName(), QString("dlgVisit"));
        auto *report = visit->findChild<QPlainTextEdit *>("memoVisitReport");
        report->moveCursor(QTextCursor::End);
        QTest::keyClicks(report, "Reviewed and signed: Dr X");
        QTest::keyClicks(visit->findChild<QLineEdit *>("txtReason"), "signed");
        visit->findChild<QPushButton *>("cmdSaveRevision")->click();
    });
    cases->findChild<QPushButton *>("cmdOpenVisit")->click();
    std::vector<CaseVisit> visits = visitsIn(w.registerPath(), "ANNA-1");
    QCOMPARE(visits.front().revisions.size(), 2u);
    QCOMPARE(visits.front().current().reason, std::string("signed"));
    QVERIFY(visits.front().current().reportLines.back().ends_with("Reviewed and signed: Dr X"));
    QCOMPARE(table->item(0, 5)->text(), QString("2"));

    // Exports: the history as the engine writes it, the document as a PDF.
    w.saveDialog.answers = {w.folder.filePath("anna"), w.folder.filePath("anna.json"),
                            w.folder.filePath("anna.pdf")};
    cases->findChild<QPushButton *>("cmdExportCsv")->click();
    cases->findChild<QPushButton *>("cmdExportJson")->click();
    cases->findChild<QPushButton *>("cmdExportDocument")->click();
    QCOMPARE(FileBytes(w.folder.filePath("anna.csv")),
             QByteArray::fromStdString(CaseHistoryCsv(visits)));
    QCOMPARE(FileBytes(w.folder.filePath("anna.json")),
             QByteArray::fromStdString(CaseHistoryJson("ANNA-1", visits)));
    QVERIFY(FileBytes(w.folder.filePath("anna.pdf")).startsWith("%PDF-"));
    QVERIFY(w.dialogs.texts(RecordingDialogs::Kind::Error).empty());
    // What the status line says of one case goes when another is shown.
    auto *status = cases->findChild<QLabel *>("statusLine");
    QVERIFY(status->text().startsWith("Case document exported to "));
    find->clear();
    QCOMPARE(list->count(), 2);
    list->setCurrentRow(1);
    QVERIFY(list->currentItem()->text().startsWith("BEN-2"));
    QCOMPARE(status->text(), QString());
    list->setCurrentRow(0);

    // Deleted only once its identifier is typed in full, in any letter case.
    WhenDialogOpens<QDialog>([](QDialog *confirm) {
        auto *typed = confirm->findChild<QLineEdit *>("txtConfirmCaseId");
        QPushButton *ok = confirm->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QTest::keyClicks(typed, "anna-");
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(typed, "1");
        QVERIFY(!ok->isEnabled()); // a deletion needs its reason
        QTest::keyClicks(confirm->findChild<QLineEdit *>("txtDeletionReason"), "asked by Anna");
        QTest::keyClicks(confirm->findChild<QLineEdit *>("txtDeletionExaminer"), "Dr Ko");
        QVERIFY(ok->isEnabled());
        ok->click();
    });
    cases->findChild<QPushButton *>("cmdDeleteCase")->click();
    QVERIFY(visitsIn(w.registerPath(), "ANNA-1").empty());
    QCOMPARE(list->count(), 1);
    QVERIFY(list->item(0)->text().startsWith("BEN-2"));
    QCOMPARE(status->text(), QString("Case ANNA-1 deleted."));
    QVERIFY(!FileBytes(w.registerPath()).contains("ANNA-1"));
    QVERIFY(FileBytes(w.registerPath()).contains("asked by Anna"));
    QCOMPARE(visitsIn(w.registerPath(), "BEN-2").size(), 1u);
}

void CaseRegisterWindowTest::visitsStandAcrossTheChartByTheirDates() {
    const auto visitOn = [](const std::string &date) {
        CaseVisit visit;
        VisitRevision revision;
        revision.details.assessedOn = date;
        visit.revisions = {revision};
        return visit;
    };
    const struct {
        std::vector<std::string> dates;
        std::vector<double> positions;
    } cases[] = {
        {{"2026-01-01"}, {50}},
        {{"2026-01-01", "2026-01-01", "2026-01-01"}, {0, 50, 100}},
        {{"2026-01-01", "2026-01-11", "2026-02-10"}, {0, 25, 100}},
    };
    for (const auto &c : cases) {
        std::vector<CaseVisit> visits;
        for (const std::string &date : c.dates)
            visits.push_back(visitOn(date));
        QCOMPARE(VisitPositions(visits, 100), c.positions);
    }
}

// Enter in the reason saves the revision, never closes it away; a revision without a reason is
// refused; Escape on an edited report asks before the edit is dropped.
void CaseRegisterWindowTest::aRevisionNeedsItsReasonAndAnEditIsNeverClosedAwayUnasked() {
    ProgramWindows w;
    QWidget *cases = casesWindowOnOneVisit(w, "V-1");
    QVERIFY(cases);
    bool stayedOpen = false;
    WhenDialogOpens<QDialog>([&stayedOpen](QDialog *visit) {
        auto *report = visit->findChild<QPlainTextEdit *>("memoVisitReport");
        auto *reason = visit->findChild<QLineEdit *>("txtReason");
        report->moveCursor(QTextCursor::End);
        QTest::keyClicks(report, " corrected");
        QTest::keyClick(reason, Qt::Key_Return);
        stayedOpen = visit->isVisible();
        QTest::keyClicks(reason, "typo");
        QTest::keyClick(reason, Qt::Key_Return);
        if (visit->isVisible()) // the test fails below; the dialog must not stay open
            visit->done(QDialog::Rejected);
    });
    cases->findChild<QPushButton *>("cmdOpenVisit")->click();
    QVERIFY(stayedOpen);
    QCOMPARE(w.dialogs.texts(RecordingDialogs::Kind::Warning),
             std::vector<std::string>{"Give the reason for the revision: it is kept with it."});
    std::vector<CaseVisit> visits = visitsIn(w.registerPath(), "V-1");
    QCOMPARE(visits.front().revisions.size(), 2u);
    QCOMPARE(visits.front().current().reason, std::string("typo"));

    // An edit left unsaved: Escape asks (No keeps the dialog), then closes when told to.
    bool askedFirst = false;
    WhenDialogOpens<QDialog>([&w, &askedFirst](QDialog *visit) {
        QTest::keyClicks(visit->findChild<QPlainTextEdit *>("memoVisitReport"), "x");
        w.dialogs.answers = {false, true};
        QTest::keyClick(visit, Qt::Key_Escape);
        askedFirst = visit->isVisible() && w.dialogs.answers.size() == 1;
        QTest::keyClick(visit, Qt::Key_Escape);
    });
    cases->findChild<QPushButton *>("cmdOpenVisit")->click();
    QVERIFY(askedFirst);
    QCOMPARE(visitsIn(w.registerPath(), "V-1").front().revisions.size(), 2u);
}

// Another program (zalk-score --delete-case) deletes the case the open Cases window shows: the
// window follows before it acts, and nothing of the case is opened or exported.
void CaseRegisterWindowTest::aCaseDeletedElsewhereIsNeitherOpenedNorExported() {
    ProgramWindows w;
    QWidget *cases = casesWindowOnOneVisit(w, "GONE-1");
    QVERIFY(cases);
    auto *table = cases->findChild<QTableWidget *>("tblVisits");
    QCOMPARE(table->rowCount(), 1);
    auto elsewhere = CaseRegister::Open(w.registerPath(), CaseRegister::Missing::Fail);
    QVERIFY(elsewhere.ok());
    QVERIFY(elsewhere.value()->deleteCase("GONE-1", {"test", ""}).ok());
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    cases->findChild<QPushButton *>("cmdOpenVisit")->click();
    QVERIFY(!opened);
    QCOMPARE(cases->findChild<QListWidget *>("lstCases")->count(), 0);
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(cases->findChild<QLabel *>("statusLine")->text(),
             QString("The case GONE-1 is no longer in the register: it was deleted elsewhere."));
    cases->findChild<QPushButton *>("cmdExportCsv")->click();
    QVERIFY(w.saveDialog.proposed.isEmpty());
}

QTEST_MAIN(CaseRegisterWindowTest)
#include "case_register_window_test.moc"
