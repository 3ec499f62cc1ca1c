/*
 * Drives the zalk-score program from outside, as shell commands, and checks what its case register
 * keeps, lists, refuses and deletes. Each test gets an empty folder from the fixture; run points
 * the program at one register path there, which stays absent until a keep or a test's own SQL
 * makes it. The tests then judge the exit status, the two output streams, the register's raw bytes
 * and values read straight through SQLite. Status 0 means done, 1 a case to delete that is not
 * there, 2 a usage error and 3 a register that cannot be used.
 */
#include "run_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

namespace {

// The shell applies the LC_ALL=C assignment only to the command right after it, so Program has to
// stand at the start of a command, as it does after the pipe in the batch run below.
const std::string Program = std::string("LC_ALL=C ") + ZALK_SCORE_PATH;

// The process id and the test's name together name the folder, so tests run in parallel processes
// do not meet in one register.
class ZalkScoreRegister : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("zalk-register-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so leftovers of a killed run are cleared first; the
        // tests rely on the register being absent at the start.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string &name) const { return (folder_ / name).string(); }
    std::string registerFile() const { return path("register.sqlite"); }
    // The arguments reach the shell as they stand, so a caller quotes values with spaces or
    // letters the shell would take for its own.
    ProcessResult run(const std::string &arguments) const {
        return runCommand(Program + " --register '" + registerFile() + "' " + arguments);
    }

  private:
    std::filesystem::path folder_;
};

// Gives one part more than there are separators, keeping empty ones: "20,,30" at ',' gives "20",
// "" and "30", and an empty text gives a single empty part.
std::vector<std::string> splitAt(const std::string &text, char at) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(at, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The rows of a CSV text without quoted cells, each as column name to value.
std::vector<std::map<std::string, std::string>> rowsOf(std::string csv) {
    // With carriage returns gone, lines ending in CR LF and in LF split alike, and the last
    // column's name and value carry no stray character.
    std::erase(csv, '\r');
    std::vector<std::string> lines = splitAt(csv, '\n');
    // The newline that ends the last row leaves an empty part behind it, which would otherwise
    // count as one more row.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    // For an empty text at() throws, which fails the test instead of reading a header that is not
    // there.
    const std::vector<std::string> header = splitAt(lines.at(0), ',');
    std::vector<std::map<std::string, std::string>> rows;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = splitAt(lines[i], ',');
        std::map<std::string, std::string> row;
        // A short row leaves its missing columns out of the map, so a later at(column) throws;
        // cells beyond the header are dropped.
        for (std::size_t c = 0; c < header.size() && c < cells.size(); ++c)
            row[header[c]] = cells[c];
        rows.push_back(row);
    }
    return rows;
}

// Runs SQL on a file as another SQLite program would; SQLite's result code.
int executeSql(const std::string &file, const std::string &sql) {
    sqlite3 *db = nullptr;
    int code =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // Closed after a failed open too, since SQLite usually hands out a handle even then; closing a
    // null one does nothing.
    sqlite3_close(db);
    return code;
}

// One integer a query on the file gives (-1 if none).
long long queried(const std::string &file, const std::string &sql) {
    sqlite3 *db = nullptr;
    // Opened read-only, so that asking about a file that does not exist cannot create it and spoil
    // a later check.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *row = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_step(row) == SQLITE_ROW)
        value = sqlite3_column_int64(row, 0);
    // The statement goes before the connection: sqlite3_close refuses to close while one is still
    // unfinalized.
    sqlite3_finalize(row);
    sqlite3_close(db);
    return value;
}

// Damages a file in place. Opening for both input and output needs an existing file and does not
// truncate it, so the bytes around the range stay, and so does the size when the range lies inside
// the file.
void overwrite(const std::string &file, std::streamoff at, std::size_t count) {
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    bytes.seekp(at);
    bytes << std::string(count, '\x5a');
}

// The later visit is kept first, so the history's order can only come from the assessment dates.
// The batch scorer gets the same two pairs in date order, which lets row i of one output be
// compared with row i of the other.
TEST_F(ZalkScoreRegister, KeptVisitsComeBackWithTheBatchScorersFiguresInTheirDatesOrder) {
    ProcessResult r = run("--keep --case K-1 --informant 'Anna Berg' --born 1950-06-01 "
                          "--assessed 2026-09-01 --notes 'second visit' 31 9");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("User's Notes: second visit"), std::string::npos);
    r = run("--keep --case K-1 --born 1950-06-01 --assessed 2026-03-01 20 30");
    ASSERT_EQ(r.status, 0) << r.err;
    // A visit of another case, which must not turn up among the two rows of K-1's history.
    EXPECT_EQ(run("--keep --case OTHER 25 25").status, 0);

    const ProcessResult history = run("--history K-1 --csv");
    ASSERT_EQ(history.status, 0) << history.err;
    const ProcessResult batch = runCommand(
        "printf 'retrospective,prospective\\n20,30\\n31,9\\n' | " + Program + " --csv --quiet");
    ASSERT_EQ(batch.status, 0) << batch.err;
    const auto kept = rowsOf(history.out);
    const auto scored = rowsOf(batch.out);
    ASSERT_EQ(kept.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Goes through the batch scorer's columns rather than the history's, since the history has
        // more, such as assessed_on and notes. A figure the history lacks makes at() throw and
        // fails the test.
        for (const auto &[column, value] : scored[i]) {
            if (column != "error") {
                EXPECT_EQ(kept[i].at(column), value) << column << " of visit " << i + 1;
            }
        }
    }
    EXPECT_EQ(kept[0].at("assessed_on"), "2026-03-01");
    EXPECT_EQ(kept[0].at("age"), "75"); // the birthday in June not yet reached
    EXPECT_EQ(kept[1].at("informant"), "Anna Berg");
    EXPECT_EQ(kept[1].at("notes"), "second visit");

    const ProcessResult text = run("--history k-1");
    EXPECT_EQ(text.status, 0) << "an identifier in another letter case is the same case";
    EXPECT_NE(text.out.find("K-1"), std::string::npos) << text.out;
    // The prefix k finds K-1 and not OTHER. The last visit is the one of September although the
    // March one was kept after it.
    const ProcessResult listed = run("--cases k");
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "K-1: 2 visits, the last on 2026-09-01 (informant Anna Berg)\n");
}

// Needs pdftotext, whose -layout option keeps the cells of a table row on one line, so that a
// figure and its change can be sought as one phrase.
TEST_F(ZalkScoreRegister, TheCaseDocumentComparesTheVisits) {
    ASSERT_EQ(run("--keep --case D-1 --assessed 2026-01-05 20 30").status, 0);
    ASSERT_EQ(run("--keep --case D-1 --assessed 2026-07-05 31 9").status, 0);
    const ProcessResult r = run("--history D-1 --pdf '" + path("d1.pdf") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const ProcessResult text = runCommand("pdftotext -layout '" + path("d1.pdf") + "' -");
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Page 3 of 3"), std::string::npos);
    EXPECT_NE(text.out.find("COMPARISON OVER VISITS"), std::string::npos);
    // The second visit's figure is 26, and the pair 20, 30 of the first scores 43, so the change
    // shown is 26 - 43 = -17.
    EXPECT_NE(text.out.find("26 (24 to 37) -17*"), std::string::npos) << text.out;
}

// Looks for the deleted names in the raw bytes as well as in the listing, because rows that SQL no
// longer shows can still lie in free space of a database file.
TEST_F(ZalkScoreRegister, DeletingACaseLeavesNoTraceOfIt) {
    ASSERT_EQ(run("--keep --case SECRET-4411 --informant 'Zebulon Quixote' 20 30").status, 0);
    ASSERT_EQ(run("--keep --case STAYS 20 30").status, 0);
    const ProcessResult r = run("--delete-case SECRET-4411 --reason 'asked by the family'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The write-ahead log can hold pages not yet moved to the main file, so it is searched too. If
    // there is no log, readWholeFile gives an empty string and the search covers the main file
    // alone.
    const std::string bytes =
        readWholeFile(registerFile()) + readWholeFile(registerFile() + "-wal");
    EXPECT_EQ(bytes.find("SECRET-4411"), std::string::npos);
    EXPECT_EQ(bytes.find("Quixote"), std::string::npos);
    const std::string listed = run("--cases").out;
    // rfind with position 0 tests for a prefix. The date is left out because this visit was kept
    // without --assessed.
    EXPECT_EQ(listed.rfind("STAYS: 1 visit, the last on ", 0), 0u) << listed;
    EXPECT_EQ(listed.find("SECRET"), std::string::npos);
    // The case is already gone, so a second deletion ends with status 1. The count below still
    // expects one row, so this attempt must not have recorded another deletion of one visit.
    EXPECT_EQ(run("--delete-case SECRET-4411 --reason 'asked by the family'").status, 1);
    // What stays: when, by which account and examiner, why and how many visits.
    EXPECT_EQ(queried(registerFile(), "SELECT count(*) FROM deletions WHERE reason = 'asked by "
                                      "the family' AND visits = 1 AND account <> ''"),
              1);
}

// The report reaches the user first; a register that cannot take it is an error of its own.
TEST_F(ZalkScoreRegister, ARegisterThatCannotBeUsedFailsTheCommandAndIsLeftAsItIs) {
    ASSERT_EQ(run("--keep --case R-1 20 30").status, 0);
    ASSERT_EQ(::chmod(registerFile().c_str(), 0400), 0);
    const std::string before = readWholeFile(registerFile());
    // The scoring succeeds and its report is on standard output, yet the status is 3: a caller
    // that looks only at the output would miss that the visit was not kept.
    const ProcessResult r = run("--keep --case R-2 20 30");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("T score for Total Scale"), std::string::npos);
    EXPECT_NE(r.err.find("is read-only"), std::string::npos) << r.err;
    EXPECT_EQ(readWholeFile(registerFile()), before);

    // Spelled out instead of using run, whose register exists by now. Listing from a path with no
    // file must fail without creating one there.
    const ProcessResult missing =
        runCommand(Program + " --cases --register '" + path("none.sqlite") + "'");
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.err.find("There is no case register"), std::string::npos) << missing.err;
    EXPECT_FALSE(std::filesystem::exists(path("none.sqlite")));
}

// Each line must end with status 2 and the usage text, apart from the 1 of a case not found and
// the 3 of an unusable register. The lines with years such as 2099 and 2090 rest on today's date
// being earlier.
TEST_F(ZalkScoreRegister, UsageErrors) {
    for (const std::string arguments : {
             "--keep 20 30",     // no case to keep it as
             "--case K-1 20 30", // case details with neither --pdf nor --keep
             "--keep --case K --born 1950-13-01 20 30",
             "--keep --case K --born 2000-01-01 --assessed 1999-12-31 20 30",
             "--keep --case K --assessed 2099-12-31 20 30", // after today
             "--keep --case K --born 2090-01-01 20 30",     // born after today
             "--keep --case K --born 1850-01-01 20 30",     // 176 years old: a mistyped year?
             "--force-age 20 30",
             "--history K --csv --json",
             "--cases --history K",
             "--cases --csv",
             "--history K 20",
             "--delete-case K --notes x",
             "--delete-case K", // no reason
             "--delete-case K --reason ' '",
             "--reason why 20 30",
             "--json 20 30",
             "--csv --keep",
         }) {
        const ProcessResult r = run(arguments);
        EXPECT_EQ(r.status, 2) << arguments << "\n" << r.err;
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << arguments;
    }
    // None of the commands, the ones with --keep included, may have got as far as creating the
    // register.
    EXPECT_FALSE(std::filesystem::exists(registerFile()));
}

// The last 1 KiB of a page in the middle of the file (where a page keeps its records)
// overwritten: a damage no keep touches by itself. A small register is checked at every write, a
// large one when its last check is over a day old.
TEST_F(ZalkScoreRegister, ADamagedRegisterIsNeverWrittenTo) {
    // An empty second value leaves the time of the last check as the program recorded it; a date
    // replaces it with one long past.
    for (const auto &[rows, lastCheck] : {std::pair{"800", ""}, std::pair{"5000", "2026-01-01"}}) {
        std::filesystem::remove(registerFile());
        // This keep makes the tables and the first case, whose id 1 the rows inserted below refer
        // to.
        ASSERT_EQ(run("--keep --case D-1 --informant 'Anna Berg' 20 30").status, 0);
        // The recursive query counts i from 1 to the wanted number of rows, and printf pads each
        // informant with 200 letters x so that the file grows to many pages. The UPDATE compares
        // the date with an empty string: with no date given the condition is false and nothing
        // changes, otherwise the checked_at of each row is set back.
        ASSERT_EQ(executeSql(registerFile(),
                             std::string("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                         "FROM n WHERE i < ") +
                                 rows +
                                 ") INSERT INTO case_informants(case_ref, informant) SELECT 1, "
                                 "'informant ' || i || "
                                 "printf('%.200c', 'x') FROM n; UPDATE register_checks SET "
                                 "checked_at = '" +
                                 lastCheck + "' WHERE '" + lastCheck + "' <> ''"),
                  SQLITE_OK);
        const auto pages =
            static_cast<std::streamoff>(std::filesystem::file_size(registerFile()) / 4096);
        // Reckons with pages of 4096 bytes. In a file of 100 pages the offset is 50 * 4096 - 1024
        // = 203776, so the bytes overwritten are the last 1024 of the 50th page, and the file
        // keeps its size.
        overwrite(registerFile(), (pages / 2) * 4096 - 1024, 1024);
        const std::string before = readWholeFile(registerFile());
        for (const std::string command :
             {"--keep --case D-2 20 30", "--delete-case D-1 --reason mistake"}) {
            const ProcessResult r = run(command);
            EXPECT_EQ(r.status, 3) << rows << " " << command;
            EXPECT_NE(r.err.find("is damaged"), std::string::npos) << command << "\n" << r.err;
            EXPECT_EQ(r.err.find("was deleted"), std::string::npos) << r.err;
            // Compared inside EXPECT_TRUE, so that a failure does not print the bytes of two whole
            // databases; the command is named instead.
            EXPECT_TRUE(readWholeFile(registerFile()) == before) << rows << " " << command;
        }
    }
}

// Another program's database, a file of another program's mark, an empty file: none is made a
// register by a command that reads, and only the empty one by a keep (made private).
TEST_F(ZalkScoreRegister, AFileThatIsNoRegisterIsRefusedBeforeAnythingIsWritten) {
    const std::string other = path("other.db");
    ASSERT_EQ(executeSql(other, "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT); "
                                "INSERT INTO notes(text) VALUES('theirs')"),
              SQLITE_OK);
    const std::string marked = path("marked.db");
    // Has tables named like a register's own but a different application_id, so matching table
    // names must not be enough to pass.
    ASSERT_EQ(executeSql(marked, "PRAGMA application_id = 7; CREATE TABLE cases(x); "
                                 "CREATE TABLE visits(x); CREATE TABLE revisions(x)"),
              SQLITE_OK);
    for (const std::string &file : {other, marked}) {
        const std::string before = readWholeFile(file);
        for (const std::string command : {"--cases", "--keep --case N-1 20 30"}) {
            const ProcessResult r = runCommand(Program + " --register '" + file + "' " + command);
            EXPECT_EQ(r.status, 3) << file << " " << command;
            EXPECT_NE(r.err.find("is not a case register"), std::string::npos) << r.err;
            EXPECT_TRUE(readWholeFile(file) == before) << file << " " << command;
            // A log file beside the database would show that the program had gone further than
            // looking, even with the database's own bytes unchanged.
            EXPECT_FALSE(std::filesystem::exists(file + "-wal")) << file << " " << command;
        }
    }
    const std::string empty = path("empty.db");
    std::ofstream{empty};
    // Readable by others on purpose, so that the 0600 found after the keep can only be the
    // program's doing.
    ASSERT_EQ(::chmod(empty.c_str(), 0644), 0);
    const ProcessResult listed = runCommand(Program + " --register '" + empty + "' --cases");
    // To a command that only reads, an empty file is the same as no register: same status and
    // message as for a missing file, and the size stays 0.
    EXPECT_EQ(listed.status, 3);
    EXPECT_NE(listed.err.find("There is no case register"), std::string::npos) << listed.err;
    EXPECT_EQ(std::filesystem::file_size(empty), 0u);
    ASSERT_EQ(runCommand(Program + " --register '" + empty + "' --keep --case N-1 20 30").status,
              0);
    struct stat status {};
    ASSERT_EQ(::stat(empty.c_str(), &status), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(queried(empty, "PRAGMA application_id"), 0x5A414C4B);
}

// Reading takes no lock a writer holds and changes nothing, so an archived copy (0400) and a
// register in use by a long write both list, show and export.
TEST_F(ZalkScoreRegister, ReadingNeverWritesNorWaitsForAWriter) {
    ASSERT_EQ(run("--keep --case R-1 --informant 'Anna Berg' 20 30").status, 0);
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(registerFile().c_str(), &writer), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, not at the first change, so it is held
    // while both commands below run.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const std::string command : {"--cases", "--history R-1 --json"}) {
        const ProcessResult r = run(command);
        EXPECT_EQ(r.status, 0) << command << "\n" << r.err;
        EXPECT_NE(r.out.find("R-1"), std::string::npos) << command;
    }
    // The writer must be gone before the permissions change, so that the second half tests a
    // read-only file and nothing else.
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);

    ASSERT_EQ(::chmod(registerFile().c_str(), 0400), 0);
    const std::string before = readWholeFile(registerFile());
    for (const std::string command : {"--cases R", "--history R-1 --csv", "--history R-1"}) {
        const ProcessResult r = run(command);
        EXPECT_EQ(r.status, 0) << command << "\n" << r.err;
        EXPECT_NE(r.out.find("R-1"), std::string::npos) << command;
    }
    EXPECT_TRUE(readWholeFile(registerFile()) == before);
}

// A register as the first version made it: no mark of its own, identifiers as typed. Its
// cases: "José" typed composed and decomposed, and "P-001" and "p-001", as two cases each.
const char *const FirstVersionRegister = R"(
  PRAGMA journal_mode = WAL;
  CREATE TABLE cases(id INTEGER PRIMARY KEY, case_id TEXT NOT NULL UNIQUE);
  CREATE INDEX cases_by_id_any_case ON cases(case_id COLLATE NOCASE);
  CREATE TABLE visits(id INTEGER PRIMARY KEY,
    case_ref INTEGER NOT NULL REFERENCES cases(id) ON DELETE CASCADE, kept_at TEXT NOT NULL,
    scored_at TEXT NOT NULL, program_version TEXT NOT NULL, retrospective TEXT NOT NULL,
    prospective TEXT NOT NULL, t_retrospective REAL NOT NULL, lower_retrospective REAL NOT NULL,
    upper_retrospective REAL NOT NULL, t_prospective REAL NOT NULL,
    lower_prospective REAL NOT NULL, upper_prospective REAL NOT NULL, t_total REAL NOT NULL,
    lower_total REAL NOT NULL, upper_total REAL NOT NULL, p_two_tailed REAL NOT NULL,
    p_one_tailed REAL NOT NULL, abnormal_absolute REAL NOT NULL,
    abnormal_directional REAL NOT NULL);
  CREATE INDEX visits_by_case ON visits(case_ref);
  CREATE TABLE revisions(id INTEGER PRIMARY KEY,
    visit_id INTEGER NOT NULL REFERENCES visits(id) ON DELETE CASCADE, number INTEGER NOT NULL,
    made_at TEXT NOT NULL, reason TEXT NOT NULL, informant TEXT NOT NULL,
    relationship TEXT NOT NULL, date_of_birth TEXT NOT NULL, assessed_on TEXT NOT NULL,
    examiner TEXT NOT NULL, notes TEXT NOT NULL, report TEXT NOT NULL, UNIQUE(visit_id, number));
  CREATE TABLE case_informants(case_ref INTEGER NOT NULL REFERENCES cases(id) ON DELETE CASCADE,
    informant TEXT NOT NULL, UNIQUE(case_ref, informant));
  CREATE INDEX case_informants_by_name ON case_informants(informant COLLATE NOCASE);
  CREATE TRIGGER visits_never_change BEFORE UPDATE ON visits
    BEGIN SELECT RAISE(ABORT, 'a kept visit is never changed'); END;
  CREATE TRIGGER revisions_never_change BEFORE UPDATE ON revisions
    BEGIN SELECT RAISE(ABORT, 'a revision is never changed'); END;
  INSERT INTO cases VALUES(1, 'Jos' || char(233)), (2, 'Jose' || char(769)), (3, 'P-001'),
                          (4, 'p-001');
  INSERT INTO visits SELECT id, id, '2026-01-0' || id || ' 10:00 +00:00',
    '2026-01-0' || id || ' 10:00 +00:00', '1.1.0', '20', '30', 43, 38, 51, 31, 27, 40, 36, 32,
    42, 0.0178, 0.0089, 5.7, 2.9 FROM cases;
  INSERT INTO revisions SELECT id, id, 1, '2026-01-0' || id || ' 10:00 +00:00', '',
    CASE WHEN id = 2 THEN 'Ana Mu' || char(241) || 'oz' ELSE 'Ana Mun' || char(771) || 'oz' END,
    '', '', '2026-01-0' || id, '', '', 'report ' || id FROM visits;
  INSERT INTO case_informants SELECT c.id, r.informant FROM revisions r
    JOIN visits v ON v.id = r.visit_id JOIN cases c ON c.id = v.case_ref;
  PRAGMA user_version = 1;)";

// An earlier register is read as it is (found by any form of an identifier) and moves on only
// at a write, after a copy beside it: then one person is one case, with every visit.
TEST_F(ZalkScoreRegister, AnEarlierRegisterMovesOnOnlyAtAWriteAfterACopy) {
    // Built by SQL rather than by the program, which makes registers of the newer kind. The bytes
    // are read right after, as the state that reading must leave alone.
    ASSERT_EQ(executeSql(registerFile(), FirstVersionRegister), SQLITE_OK);
    const std::string earlier = readWholeFile(registerFile());
    const ProcessResult read = run("--history 'JOSÉ' --csv");
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_EQ(rowsOf(read.out).size(), 2u) << read.out; // both forms' visits
    EXPECT_TRUE(readWholeFile(registerFile()) == earlier);
    EXPECT_EQ(queried(registerFile(), "PRAGMA user_version"), 1);

    // A keep is the first write, so it triggers the move. It gives no informant, which matters for
    // the counts below.
    const ProcessResult kept = run("--keep --case P-001 25 25");
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(queried(registerFile(), "PRAGMA application_id"), 0x5A414C4B);
    const std::string copy = registerFile() + ".version-1-backup";
    EXPECT_EQ(queried(copy, "PRAGMA user_version"), 1);
    // The copy holds the register as it was before the merge, with all four cases apart.
    EXPECT_EQ(queried(copy, "SELECT count(*) FROM cases"), 4);
    EXPECT_EQ(queried(registerFile(), "SELECT count(*) FROM cases"), 2);
    // The four earlier visits and the one just kept: merging cases must lose none.
    EXPECT_EQ(queried(registerFile(), "SELECT count(*) FROM visits"), 5);
    // Each merged pair names one informant, in the José pair once composed and once decomposed.
    // Those forms count as one name, so four rows become two.
    EXPECT_EQ(queried(registerFile(), "SELECT count(*) FROM case_informants"), 2);
    const ProcessResult cases = run("--cases");
    EXPECT_EQ(cases.out.find("José: 2 visits"), 0u) << cases.out;
    // The visits of P-001 and p-001 and the new one make three. The newline in front ties the
    // match to the start of a line, and José's case is listed first.
    EXPECT_NE(cases.out.find("\nP-001: 3 visits"), std::string::npos) << cases.out;
}

// One person is one case, whatever form and letter case the identifier is typed in; a search
// finds a case by any prefix of its identifier or informant, in any script and letter case.
TEST_F(ZalkScoreRegister, AnIdentifierInAnyFormAndLetterCaseIsOneCase) {
    // Three spellings of one identifier and two of another, each with its own informant. The
    // commands run under LC_ALL=C, so matching accents and letter case here cannot lean on the
    // user's locale.
    const std::vector<std::pair<std::string, std::string>> typed = {
        {"José", "Émile Zola"},
        {"Jose\xcc\x81", "Øystein Berg"},
        {"JOSÉ", "Σοφία Παππά"},
        {"Ærø-7", "Ольга Ким"},
        {"ærø-7", "Ἀθηνᾶ"}};
    for (const auto &[id, informant] : typed)
        ASSERT_EQ(run("--keep --case '" + id + "' --informant '" + informant + "' 20 30").status, 0)
            << id;
    // Each case is shown as its identifier was first typed, not as in the latest visit, and the
    // newline count proves that there are just two.
    const ProcessResult all = run("--cases");
    EXPECT_EQ(all.out.find("José: 3 visits"), 0u) << all.out;
    EXPECT_NE(all.out.find("Ærø-7: 2 visits"), std::string::npos) << all.out;
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 2) << all.out;
    // Informants of earlier visits must be found as well: émile belongs to the first of José's
    // three visits and ОЛЬГ to the first of the two of Ærø-7.
    for (const auto &[prefix, found] :
         std::vector<std::pair<std::string, std::string>>{{"émile", "José"},
                                                          {"ØYST", "José"},
                                                          {"σοφ", "José"},
                                                          {"ОЛЬГ", "Ærø-7"},
                                                          {"æRØ", "Ærø-7"},
                                                          {"jose\xcc\x81", "José"}}) {
        const ProcessResult r = run("--cases '" + prefix + "'");
        EXPECT_EQ(r.status, 0) << prefix;
        // The output has to begin with the expected identifier and a colon, so a listing led by
        // the other case fails.
        EXPECT_EQ(r.out.rfind(found + ":", 0), 0u) << prefix << "\n" << r.out;
    }
    EXPECT_EQ(run("--history 'josé' --csv").status, 0);
    // Deletion matches identifiers the way keeping does: capitals remove the case listed as Ærø-7,
    // both visits together.
    ASSERT_EQ(run("--delete-case 'ÆRØ-7' --reason duplicate").status, 0);
    EXPECT_EQ(run("--cases").out.find("Ærø"), std::string::npos);
}

} // namespace
