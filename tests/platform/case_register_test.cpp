/*
 * Exercises the case register on real SQLite files: keeping, revising, moving, finding, deleting
 * and backing up visits, and what is left after failures. Tests build visits with aVisit, open the
 * register through opened, and then check the outcome both through the register and from outside
 * it, by raw bytes, file modes or a second SQLite connection. Tests of concurrent keeping, kills
 * and size limits run the keeping in forked children, which report back through exit codes, a pipe
 * and a small file holding the reason. A register opened before a fork is closed again first, so
 * that no connection is carried into a child.
 */
#include "case_register.h"
#include "full_disk.h"
#include "native_path.h"
#include "scale_scores.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zalk;

class CaseRegisterTest : public QObject {
    Q_OBJECT

  private slots:
    void aKeptVisitComesBackAsKeptFromAPrivateFile();
    void theUsersRegisterIsInAPrivateFolder();
    void aChangeIsANewRevisionAndNothingIsChangedInPlace();
    void casesAreFoundByIdentifierOrInformantPrefix();
    void aDeletedCaseLeavesNoneOfItsBytesInTheFiles();
    void aBackupIsACompleteCopyThatReplacesTheTarget();
    // Qt Test calls the slot with the `_data` suffix first and then runs the test of the same name
    // once for each row it made.
    void aFileThatCannotBeUsedIsReportedAndLeftAsItIs_data();
    void aFileThatCannotBeUsedIsReportedAndLeftAsItIs();
    void twoCopiesOfTheProgramKeepAtOnce();
    void aKillDuringKeepingLosesNoVisitAlreadyKept();
    void aWriteThatFailsIsReportedAndWhatWasKeptStays();
    void aFullDiskIsNamedAndWhatWasKeptStays();

  private:
    // Deleted with its contents when the test object goes. Each test uses file names of its own in
    // it, so none sees another's register.
    QTemporaryDir folder_;
};

namespace {

// The fixed texts hold letters outside ASCII and an empty line between two others, so a round trip
// that loses either shows up.
VisitToKeep aVisit(const std::string &caseId, const std::string &informant, double retrospectiveRaw,
                   double prospectiveRaw, const std::string &assessed = "2025-03-14") {
    VisitToKeep visit;
    visit.details = {caseId, informant, "daughter", assessed, "Dr Ödön Ko", "1950-06-01"};
    visit.notes = {"first line of notes ✓", "", "third, after an empty one"};
    // The cast cuts off decimals, so callers pass whole numbers; with 20.5 the typed entry would
    // read "20" while the scores came from 20.5.
    visit.retrospective = std::to_string(static_cast<int>(retrospectiveRaw));
    visit.prospective = std::to_string(static_cast<int>(prospectiveRaw));
    visit.scores = ComputeScaleScores(retrospectiveRaw, prospectiveRaw, [](const std::string &) {});
    // Empty first and last lines show whether the ends of the list survive being stored.
    visit.reportLines = {"", "REPORT for " + caseId, " T score for Total Scale = 43", ""};
    visit.programVersion = "1.1.0";
    visit.scoredAt = "2026-12-16 10:05 +01:00";
    return visit;
}

// Gives null when opening fails, with the reason in the test log. Tests that expect a failure use
// it too, by checking for null.
std::unique_ptr<CaseRegister> opened(const QString &path,
                                     CaseRegister::Missing missing = CaseRegister::Missing::Make) {
    Result<std::unique_ptr<CaseRegister>> result = CaseRegister::Open(path, missing);
    if (!result.ok())
        qWarning("%s", result.reason().c_str());
    return result.ok() ? std::move(result.value()) : nullptr;
}

int modeOf(const QString &path) {
    struct stat status {};
    // The mask leaves only the permission bits. A failed stat gives -1, which equals no mode, so
    // the comparison in the test fails.
    return ::stat(NativePath(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
}

QByteArray bytesOf(const QString &path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so callers may ask for a -wal or -shm file that
    // is not there.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs SQL on the register's file as any other SQLite program could; the result code.
int executeDirectly(const QString &path, const char *sql) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(NativePath(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Extended result codes are off unless asked for, so a refusal by a constraint or trigger
    // comes back as plain SQLITE_CONSTRAINT, which callers compare with.
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return code;
}

// The first column of the first row a query gives, as text.
std::string queried(const QString &path, const char *sql) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(NativePath(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *row = nullptr;
    std::string value;
    // An error, no row and an SQL NULL all leave the value empty. The text belongs to the
    // statement, so it is copied into the string before the statement is finalized.
    if (sqlite3_prepare_v2(db, sql, -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_step(row) == SQLITE_ROW && sqlite3_column_text(row, 0))
        value = reinterpret_cast<const char *>(sqlite3_column_text(row, 0));
    sqlite3_finalize(row);
    sqlite3_close(db);
    return value;
}

std::string accountName() {
    // The account is looked up by the effective user, the name the register is expected to record
    // for a revision or a deletion.
    const passwd *account = ::getpwuid(::geteuid());
    return account ? account->pw_name : "";
}

std::string integrityOf(const QString &path) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(NativePath(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string verdict;
    // The check gives the single row "ok" for a sound file and otherwise a row for each problem.
    // The rows are run together, so any problem makes the verdict differ from "ok".
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void *out, int, char **values, char **) {
            *static_cast<std::string *>(out) += values[0] ? values[0] : "";
            // Anything but 0 would stop the query after this row.
            return 0;
        },
        &verdict, nullptr);
    sqlite3_close(db);
    return verdict;
}

// Keeps visits of `caseId` in a child process, writing one byte to `confirmations` after each
// keep returns, until `count` are kept or a keep fails (exit 1).
pid_t keepInChild(const QString &path, const std::string &caseId, int count, int confirmations,
                  rlim_t fileSizeLimit = RLIM_INFINITY) {
    // The parent gets the child's id at once and goes on while the child keeps visits. The child
    // ends through _exit on every path, so it neither returns into the test runner nor flushes
    // output buffers copied from the parent.
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    if (fileSizeLimit != RLIM_INFINITY) {
        // Going past the size limit raises this signal, which would end the process. With it
        // ignored the write fails instead, and the register has to report that.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Opened after the limit is set, so that it holds for all the register's writing, and in the
    // child itself, because a SQLite connection must not be used across a fork.
    auto reg = CaseRegister::Open(path);
    if (!reg.ok())
        ::_exit(2);
    for (int i = 0; i < count; ++i) {
        const auto kept =
            reg.value()->keep(aVisit(caseId, "Informant " + std::to_string(i), 20, 30));
        if (!kept.ok()) {
            // A child's failure cannot reach the parent's test checks, so the reason goes into a
            // file beside the register and the exit code tells that a keep failed.
            if (std::FILE *reason = std::fopen((NativePath(path) + ".reason").constData(), "w")) {
                std::fputs(kept.reason().c_str(), reason);
                // Needed to get the text to the file, since _exit does not flush it.
                std::fclose(reason);
            }
            ::_exit(1);
        }
        // The byte goes out only after keep has returned, so the number of bytes read never
        // exceeds the number of visits reported as kept. A negative descriptor means that nobody
        // counts.
        if (confirmations >= 0 && ::write(confirmations, "k", 1) != 1)
            ::_exit(3);
    }
    ::_exit(0);
}

int exitCodeOf(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives 128 plus its number, as shells do: SIGKILL, 9, gives 137,
    // which none of the child's own codes 0 to 3 can be mistaken for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Opens a connection of its own, so it counts what the file holds. A failure counts as 0, which
// its callers notice because they expect more.
std::size_t visitCount(const QString &path, const std::string &caseId) {
    const auto reg = opened(path);
    if (!reg)
        return 0;
    const auto visits = reg->visitsOf(caseId);
    return visits.ok() ? visits.value().size() : 0;
}

} // namespace

void CaseRegisterTest::aKeptVisitComesBackAsKeptFromAPrivateFile() {
    const QString path = folder_.filePath("kept.sqlite");
    const VisitToKeep visit = aVisit("K-1", "Anna Bergström", 20, 30);
    {
        // The register is closed at the end of this block, so what is compared later has been read
        // back from the file.
        const auto reg = opened(path);
        QVERIFY(reg);
        QVERIFY(reg->keep(visit).ok());
    }
    // With Missing::Fail the second opening cannot pass by making a new, empty register.
    const auto reg = opened(path, CaseRegister::Missing::Fail);
    QVERIFY(reg);
    const auto visits = reg->visitsOf("K-1");
    QVERIFY(visits.ok());
    QCOMPARE(visits.value().size(), 1u);
    const CaseVisit &back = visits.value().front();
    QCOMPARE(back.retrospective, visit.retrospective);
    QCOMPARE(back.prospective, visit.prospective);
    QCOMPARE(back.scores.Total.T, visit.scores.Total.T);
    QCOMPARE(back.scores.Prospective.Upper, visit.scores.Prospective.Upper);
    QCOMPARE(back.scores.AbnormalDirectional, visit.scores.AbnormalDirectional);
    QCOMPARE(back.programVersion, visit.programVersion);
    QCOMPARE(back.scoredAt, visit.scoredAt);
    QCOMPARE(back.revisions.size(), 1u);
    QVERIFY(back.current().details == visit.details);
    QCOMPARE(back.current().notes, visit.notes);
    QCOMPARE(back.current().reportLines, visit.reportLines);
    QCOMPARE(modeOf(path), 0600);
    // SQLite may keep these two files beside the database while it is open. They hold or index the
    // same data, so they need the same mode when they exist.
    for (const char *beside : {"-wal", "-shm"})
        if (QFile::exists(path + beside))
            QCOMPARE(modeOf(path + beside), 0600);
}

void CaseRegisterTest::theUsersRegisterIsInAPrivateFolder() {
    const QString home = folder_.filePath("data-home");
    // Set before the path is asked for, as the path depends on it, and removed at the end because
    // it holds for the whole process. Nothing here makes the folder, so that is left to the code
    // under test.
    qputenv("XDG_DATA_HOME", home.toLocal8Bit());
    const QString path = DefaultCaseRegisterPath();
    QCOMPARE(path, home + "/ziredevev/case-register.sqlite");
    // This must come before the opening that makes the file: it shows that Missing::Fail refuses
    // and leaves nothing behind.
    QVERIFY(!opened(path, CaseRegister::Missing::Fail));
    QVERIFY(!QFile::exists(path));
    const auto reg = opened(path);
    QVERIFY(reg);
    QCOMPARE(modeOf(home + "/ziredevev"), 0700);
    QCOMPARE(modeOf(path), 0600);
    qunsetenv("XDG_DATA_HOME");
}

void CaseRegisterTest::aChangeIsANewRevisionAndNothingIsChangedInPlace() {
    const QString path = folder_.filePath("revised.sqlite");
    const auto reg = opened(path);
    QVERIFY(reg);
    const VisitToKeep visit = aVisit("R-1", "Anna", 20, 30);
    const auto kept = reg->keep(visit);
    QVERIFY(kept.ok());
    VisitChange change{visit.details, {"notes as corrected"}, {"", "REPORT as signed"}, "typo"};
    change.details.examiner = "Dr Other";
    QVERIFY(reg->revise(kept.value(), change).ok());
    // The register holds a single visit, so an id 99 higher belongs to none and must be refused.
    QVERIFY(!reg->revise(kept.value() + 99, change).ok());

    // A copy of the visit as it stands after one revision. Later calls do not change it, which is
    // why the visit is fetched anew at the end.
    const CaseVisit back = reg->visitsOf("R-1").value().front();
    QCOMPARE(back.revisions.size(), 2u);
    QCOMPARE(back.revisions[0].notes, visit.notes);
    QCOMPARE(back.revisions[0].details.examiner, visit.details.examiner);
    // Revisions are numbered from 1 while the list starts at 0; the first one holds the visit as
    // it was kept.
    QCOMPARE(back.revisions[1].number, 2);
    QCOMPARE(back.revisions[1].reason, std::string("typo"));
    // When (local time, to the second, with its offset) and by which account.
    const QRegularExpression localTime(
        "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d\\d:\\d\\d$");
    QVERIFY2(localTime.match(QString::fromStdString(back.revisions[1].madeAt)).hasMatch(),
             back.revisions[1].madeAt.c_str());
    QCOMPARE(back.revisions[1].account, accountName());
    QCOMPARE(back.revisions[0].account, accountName());
    // A reason made only of spaces counts as none, and the revision is refused.
    change.reason = "  ";
    QVERIFY(!reg->revise(kept.value(), change).ok());
    QCOMPARE(back.current().details.examiner, std::string("Dr Other"));
    QCOMPARE(back.current().reportLines, change.reportLines);
    QCOMPARE(back.scores.Total.T, visit.scores.Total.T);

    // In the file: UTC to the second.
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")
                .match(QString::fromStdString(
                    queried(path, "SELECT made_at FROM revisions WHERE number = 2")))
                .hasMatch());

    // Not even another program may change, replace or delete a kept row, or rename a case.
    for (const char *change :
         {"UPDATE visits SET t_total = 99", "UPDATE revisions SET notes = 'x'",
          "UPDATE cases SET case_id = 'R-100'", "UPDATE visits SET case_ref = case_ref + 1",
          "INSERT OR REPLACE INTO revisions SELECT * FROM revisions WHERE number = 1",
          "INSERT OR REPLACE INTO visits SELECT * FROM visits", "DELETE FROM revisions",
          "DELETE FROM visits", "DELETE FROM cases"})
        QVERIFY2(executeDirectly(path, change) == SQLITE_CONSTRAINT, change);
    // Read through the register's own connection after nine refused statements, the inserts that
    // would replace rows among them: still two revisions, the first unchanged.
    QCOMPARE(reg->visitsOf("R-1").value().front().revisions.size(), 2u);
    QCOMPARE(reg->visitsOf("R-1").value().front().revisions[0].notes, visit.notes);
}

void CaseRegisterTest::casesAreFoundByIdentifierOrInformantPrefix() {
    const QString path = folder_.filePath("found.sqlite");
    const auto reg = opened(path);
    QVERIFY(reg);
    // The names tell the search rules apart: both letter cases, a letter outside ASCII, for which
    // SQLite's built-in LIKE does not ignore case, and a percent sign, which LIKE would take as a
    // wildcard.
    for (const auto &[caseId, informant] :
         std::vector<std::pair<std::string, std::string>>{{"K-1", "Anna Berg"},
                                                          {"k-2", "Ben Ode"},
                                                          {"XK-3", "Karl Amm"},
                                                          {"Ü-4", "Üwe"},
                                                          {"100%", "Cleo"}})
        QVERIFY(reg->keep(aVisit(caseId, informant, 20, 30)).ok());
    // A second visit in K-1 with a later date and another informant, so that the case's latest
    // informant differs from an earlier one.
    QVERIFY(reg->keep(aVisit("K-1", "Dora Berg", 25, 25, "2026-01-02")).ok());

    const struct {
        std::string prefix;
        std::vector<std::string> found;
    } cases[] = {
        {"", {"100%", "K-1", "k-2", "XK-3", "Ü-4"}}, // in their letters' order, letter case aside
        {"k-", {"K-1", "k-2"}},
        {"K", {"K-1", "k-2", "XK-3"}}, // XK-3 by its informant Karl
        {"anna", {"K-1"}},             // an earlier visit's informant
        {"dora b", {"K-1"}},
        {"%", {}}, // no wildcard: taken as typed
        {"100%", {"100%"}},
        {"ü", {"Ü-4"}},
        {"nobody", {}},
    };
    for (const auto &c : cases) {
        // The limit is well above the five cases, so nothing is cut off. The lists are compared as
        // vectors, which checks the order too.
        const auto found = reg->find(c.prefix, 100);
        QVERIFY(found.ok());
        std::vector<std::string> ids;
        for (const CaseEntry &entry : found.value())
            ids.push_back(entry.caseId);
        QVERIFY2(ids == c.found, c.prefix.c_str());
    }
    // A visit moved to its corrected case takes its informant along; moved back, it brings it
    // back, and the case it leaves empty goes.
    const CaseVisit dora = reg->visitsOf("K-1").value().back();
    QCOMPARE(dora.current().details.informantName, std::string("Dora Berg"));
    VisitChange moved{dora.current().details, dora.current().notes, dora.current().reportLines,
                      "case identifier corrected"};
    moved.details.caseId = "K-9";
    QVERIFY(reg->moveVisit(dora.id, moved).ok());
    // A single match shows that K-1 is no longer found by Dora, while the next check shows that
    // Anna's visit stayed there.
    const auto foundDora = reg->find("dora", 10).value();
    QCOMPARE(foundDora.size(), 1u);
    QCOMPARE(foundDora.front().caseId, std::string("K-9"));
    QCOMPARE(reg->find("anna", 10).value().front().caseId, std::string("K-1"));
    moved.details.caseId = "K-1";
    moved.reason = "moved back";
    QVERIFY(reg->moveVisit(dora.id, moved).ok());
    // An identifier without a case gives an empty list and not a failure.
    QVERIFY(reg->visitsOf("K-9").value().empty());
    QCOMPARE(reg->find("dora", 10).value().front().caseId, std::string("K-1"));
    // The entry counts both visits but takes its date and informant from the latest.
    const CaseEntry k1 = reg->find("K-1", 1).value().front();
    QCOMPARE(k1.visits, 2);
    QCOMPARE(k1.lastDate, std::string("2026-01-02"));
    QCOMPARE(k1.informant, std::string("Dora Berg"));
    // Five cases match the empty prefix, and the limit cuts them to two.
    QCOMPARE(reg->find("", 2).value().size(), 2u);
}

void CaseRegisterTest::aDeletedCaseLeavesNoneOfItsBytesInTheFiles() {
    const QString path = folder_.filePath("deleted.sqlite");
    const auto reg = opened(path);
    QVERIFY(reg);
    // The two cases are kept in turn, so the visits to be deleted were stored among visits that
    // must stay.
    for (int i = 0; i < 30; ++i) {
        QVERIFY(reg->keep(aVisit("SECRET-7731", "Zebulon Quixote", 20, 30)).ok());
        QVERIFY(reg->keep(aVisit("STAYS-1", "Maria", 30, 20)).ok());
    }
    // A revision puts the name into notes and report lines as well, so the deletion has to clear
    // those too.
    VisitChange change{aVisit("SECRET-7731", "Zebulon Quixote", 20, 30).details,
                       {"Quixote's notes"},
                       {"Quixote's report"},
                       "why"};
    QVERIFY(reg->revise(reg->visitsOf("SECRET-7731").value().front().id, change).ok());
    QVERIFY(!reg->deleteCase("SECRET-7731", {" ", "Dr Ko"}).ok()); // no reason given
    QCOMPARE(reg->visitsOf("SECRET-7731").value().size(), 30u);
    // The case was kept in capitals, so this also shows that letter case does not matter here.
    QVERIFY(reg->deleteCase("secret-7731", {"asked by the family", "Dr Ko"}).ok());
    // Nothing is left to delete, and the refused call must add no second record: the count below
    // stays 1.
    QVERIFY(!reg->deleteCase("SECRET-7731", {"again", ""}).ok());

    // The record of the deletion: when, who, why and how many, and nothing of whom.
    QCOMPARE(queried(path, "SELECT count(*) || ' ' || visits || ' ' || examiner || ' ' || "
                           "account || ' ' || reason FROM deletions"),
             "1 30 Dr Ko " + accountName() + " asked by the family");
    QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")
                .match(QString::fromStdString(queried(path, "SELECT deleted_at FROM deletions")))
                .hasMatch());

    // The register is still open here, so its side files are searched too. An ordinary SQLite
    // delete can leave old bytes in freed space, and the write-ahead log can hold earlier copies
    // of pages; both would show up.
    for (const char *suffix : {"", "-wal", "-shm"}) {
        const QByteArray bytes = bytesOf(path + suffix);
        for (const char *trace : {"SECRET-7731", "Quixote", "Zebulon"})
            QVERIFY2(!bytes.contains(trace),
                     qPrintable(QString("%1 in %2").arg(trace, path + suffix)));
    }
    QVERIFY(reg->visitsOf("SECRET-7731").value().empty());
    QCOMPARE(reg->visitsOf("STAYS-1").value().size(), 30u);
}

void CaseRegisterTest::aBackupIsACompleteCopyThatReplacesTheTarget() {
    const QString path = folder_.filePath("original.sqlite");
    const QString target = folder_.filePath("backup.sqlite");
    // An empty file already stands at the target, so the backup has to replace it, and the mode
    // checked below must not be the one this file was made with.
    QVERIFY(QFile(target).open(QIODevice::WriteOnly));
    const auto reg = opened(path);
    QVERIFY(reg);
    // Spreads 50 visits over seven cases: B-0 gets eight and the others seven each, with raw
    // scores from 20 to 29.
    for (int i = 0; i < 50; ++i)
        QVERIFY(reg->keep(aVisit("B-" + std::to_string(i % 7), "Ida", 20 + i % 10, 30)).ok());
    QVERIFY(reg->backUp(target).ok());
    QVERIFY(!QFile::exists(target + ".part"));
    QCOMPARE(modeOf(target), 0600);
    QCOMPARE(integrityOf(target), std::string("ok"));
    // Opened as a register of its own while the original stays open, so the copy has to work
    // without the original's side files.
    const auto copy = opened(target, CaseRegister::Missing::Fail);
    QVERIFY(copy);
    QCOMPARE(copy->find("", 100).value().size(), 7u);
    for (int c = 0; c < 7; ++c) {
        const std::string caseId = "B-" + std::to_string(c);
        QCOMPARE(copy->visitsOf(caseId).value().size(), reg->visitsOf(caseId).value().size());
    }
    // A missing target folder is an error; it is not made.
    QVERIFY(!reg->backUp(folder_.filePath("no-such-folder/backup.sqlite")).ok());
}

void CaseRegisterTest::aFileThatCannotBeUsedIsReportedAndLeftAsItIs_data() {
    QTest::addColumn<QString>("kind");
    // A part of the reason the user is given. QFETCH finds both columns by these names.
    QTest::addColumn<QString>("said");
    QTest::newRow("damaged") << "damaged"
                             << "is damaged";
    QTest::newRow("newer") << "newer"
                           << "made by a newer version";
    QTest::newRow("read-only") << "read-only"
                               << "is read-only";
}

void CaseRegisterTest::aFileThatCannotBeUsedIsReportedAndLeftAsItIs() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    const QString path = folder_.filePath(kind + ".sqlite");
    if (kind == "damaged") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two pages' worth of one repeated byte, which lacks the header a SQLite file begins with.
        file.write(QByteArray(8192, '\x5a'));
    } else {
        // The register is a temporary, closed at the end of this statement, so the file is
        // complete before it is altered.
        QVERIFY(opened(path)->keep(aVisit("N-1", "Anna", 20, 30)).ok());
        if (kind == "newer")
            QCOMPARE(executeDirectly(path, "PRAGMA user_version = 99"), SQLITE_OK);
        else
            QVERIFY(::chmod(NativePath(path).constData(), 0400) == 0);
    }
    // Taken after the file has been prepared and before it is opened, so any difference afterwards
    // comes from the opening.
    const QByteArray before = bytesOf(path);
    const auto result = CaseRegister::Open(path);
    QVERIFY(!result.ok());
    QVERIFY2(QString::fromStdString(result.reason()).contains(said), result.reason().c_str());
    QCOMPARE(bytesOf(path), before);
    // SQLite can hold changes in the log without touching the main file, so comparing the main
    // file alone would miss them.
    QVERIFY(!QFile::exists(path + "-wal") || bytesOf(path + "-wal").isEmpty());
}

void CaseRegisterTest::twoCopiesOfTheProgramKeepAtOnce() {
    const QString path = folder_.filePath("shared.sqlite");
    // Makes the register and closes it at once, so the children compete only in keeping visits and
    // not in making the file.
    QVERIFY(opened(path));
    const pid_t first = keepInChild(path, "SHARED", 150, -1);
    const pid_t second = keepInChild(path, "SHARED", 150, -1);
    // Exit code 0 means that all 150 keeps succeeded, so waiting for the other writer did not end
    // in a failure for either.
    QCOMPARE(exitCodeOf(first), 0);
    QCOMPARE(exitCodeOf(second), 0);
    QCOMPARE(visitCount(path, "SHARED"), 300u);
    QCOMPARE(integrityOf(path), std::string("ok"));
}

// Each keep that returned is on disk: killed at any moment after, the register opens with that
// visit and every other one whole.
void CaseRegisterTest::aKillDuringKeepingLosesNoVisitAlreadyKept() {
    const QString path = folder_.filePath("killed.sqlite");
    QVERIFY(opened(path));
    int confirmations[2];
    QVERIFY(::pipe(confirmations) == 0);
    // The parent then closes its own copy of the write end; otherwise the last reads would wait
    // forever instead of meeting the end of the pipe. The count is far more than the child gets to
    // before it is killed.
    const pid_t child = keepInChild(path, "KILLED", 100000, confirmations[1]);
    ::close(confirmations[1]);
    int confirmed = 0;
    char byte;
    // Waiting for 40 confirmations puts the kill in the middle of the keeping.
    while (confirmed < 40 && ::read(confirmations[0], &byte, 1) == 1)
        ++confirmed;
    ::kill(child, SIGKILL);
    // Waits until the child is gone, and shows that it was the signal that ended it rather than a
    // failed keep.
    QCOMPARE(exitCodeOf(child), 128 + SIGKILL);
    // Bytes sent before the kill are still in the pipe and count as confirmed.
    while (::read(confirmations[0], &byte, 1) == 1)
        ++confirmed;
    ::close(confirmations[0]);
    QCOMPARE(integrityOf(path), std::string("ok"));
    const auto reg = opened(path);
    QVERIFY(reg);
    const auto visits = reg->visitsOf("KILLED").value();
    // Not an equality: the kill may come after a visit is stored but before its byte is written.
    // More visits than confirmations are therefore fine, fewer are not.
    QVERIFY2(visits.size() >= std::size_t(confirmed),
             qPrintable(QString("%1 kept, %2 confirmed").arg(visits.size()).arg(confirmed)));
    // A visit without its revision would mean that the two had not been stored as one step.
    for (const CaseVisit &visit : visits)
        QCOMPARE(visit.revisions.size(), 1u);
}

// A file that may grow no more (a full disk, a quota): the keep says so and the register keeps
// every visit kept before.
void CaseRegisterTest::aWriteThatFailsIsReportedAndWhatWasKeptStays() {
    const QString path = folder_.filePath("limited.sqlite");
    QVERIFY(opened(path));
    int confirmations[2];
    QVERIFY(::pipe(confirmations) == 0);
    // The limit of 256 KiB holds for each file the child writes, and is reached long before 100000
    // visits are kept.
    const pid_t child = keepInChild(path, "LIMITED", 100000, confirmations[1], 256 * 1024);
    ::close(confirmations[1]);
    int confirmed = 0;
    char byte;
    // There is no kill here; the pipe ends when the child exits after its failed keep.
    while (::read(confirmations[0], &byte, 1) == 1)
        ++confirmed;
    ::close(confirmations[0]);
    // Code 1 is a failed keep, whereas 2 would mean that the register could not even be opened
    // under the limit.
    QCOMPARE(exitCodeOf(child), 1);
    QVERIFY(confirmed > 0);
    const QString reason = QString::fromUtf8(bytesOf(path + ".reason"));
    QVERIFY2(reason.contains("cannot be written:\n"), qPrintable(reason));
    QCOMPARE(integrityOf(path), std::string("ok"));
    // An equality this time: each successful keep was confirmed before the next began, and the
    // failed one must leave no visit behind.
    QCOMPARE(visitCount(path, "LIMITED"), std::size_t(confirmed));
}

void CaseRegisterTest::aFullDiskIsNamedAndWhatWasKeptStays() {
    FullDisk disk;
    // Where no full disk can be set up the test is skipped with the reason, not failed.
    if (!disk.ready())
        QSKIP(disk.skipReason.c_str());
    const QString path = QString::fromStdString(disk.path("register.sqlite"));
    const auto reg = opened(path);
    QVERIFY(reg);
    std::size_t kept = 0;
    // A starting value only because the variable must outlive the loop; the first keep replaces
    // it.
    Result<std::int64_t> last = std::int64_t{0};
    while ((last = reg->keep(aVisit("FULL", "Anna", 20, 30))).ok())
        ++kept;
    QVERIFY(kept > 0);
    // The system's own text for a full disk must reach the user within the reason.
    QVERIFY2(QString::fromStdString(last.reason()).contains("No space left on device"),
             last.reason().c_str());
    // Asked of the same open register, which must still answer after the failed keep and show only
    // the visits it had confirmed.
    QCOMPARE(reg->visitsOf("FULL").value().size(), kept);
    QCOMPARE(integrityOf(path), std::string("ok"));
}

// Runs the tests without a graphical application, so no display is needed. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CaseRegisterTest)
#include "case_register_test.moc"
