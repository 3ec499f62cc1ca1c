/*
 * Keeps scored visits in one SQLite file, where a correction adds a row and leaves the corrected
 * one in place. `Open` reads what a file is before changing its contents, then migrates it to the
 * current schema or, for reading, takes it at the version it has. Each writing method runs in one
 * `WriteTransaction`, which rolls back on an early return, and checks the pages before it changes
 * rows that triggers guard; a move or a deletion opens a gate row inside its own transaction.
 * Reads go through `keyed`, which works out the keys an early schema does not store.
 */
#include "case_register.h"

#include "case_key.h"
#include "local_time.h"
#include "native_path.h"
#include "program_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zalk {

namespace {
// How long SQLite keeps retrying while another connection holds the lock. After these five seconds
// the statement gives SQLITE_BUSY, which `failure` words as the register being in use.
constexpr int BusyMilliseconds = 5000;
// `DefaultCaseRegisterPath` joins this to the user data folder; under another name here, registers
// already kept at the default place would no longer be found.
constexpr const char *RegisterFileName = "case-register.sqlite";
// "ZALK": the mark in the file's header that makes it a case register.
constexpr std::int64_t RegisterApplicationId = 0x5A414C4B;
// Registers up to this size are checked for damage before every write (a few milliseconds);
// larger ones when the last check is over a day old.
constexpr std::int64_t CheckedAtEveryWriteBytes = 2 * 1024 * 1024;
constexpr std::int64_t SecondsBetweenChecks = 24 * 60 * 60;
// The version from which a case's key is stored with it.
constexpr int KeyedVersion = 3;
// The version from which each revision records its account.
constexpr int RecordedVersion = 4;

// The schema, one step per version: step n takes a register from version n to n + 1. A step is
// never changed once released; a new version adds a step.
const std::vector<const char *> &SchemaSteps() {
    // The order inside the third step matters. Visits are pointed at the lowest id that shares
    // their key before the duplicate cases are deleted, since the deletion cascades to any visit
    // still attached. With case 1 "P-001" and case 4 "p-001", the visits of 4 go to 1, the
    // informants are copied to 1, and only then is row 4 deleted. The trigger that forbids
    // changing visits is dropped for that update and made again after it. The step calls
    // `zalk_case_key` and `zalk_composed`, so `configure` must have registered them on the
    // connection first.
    static const std::vector<const char *> steps = {
        R"(CREATE TABLE cases(
             id INTEGER PRIMARY KEY,
             case_id TEXT NOT NULL UNIQUE);
           CREATE INDEX cases_by_id_any_case ON cases(case_id COLLATE NOCASE);
           CREATE TABLE visits(
             id INTEGER PRIMARY KEY,
             case_ref INTEGER NOT NULL REFERENCES cases(id) ON DELETE CASCADE,
             kept_at TEXT NOT NULL,
             scored_at TEXT NOT NULL,
             program_version TEXT NOT NULL,
             retrospective TEXT NOT NULL,
             prospective TEXT NOT NULL,
             t_retrospective REAL NOT NULL, lower_retrospective REAL NOT NULL,
             upper_retrospective REAL NOT NULL,
             t_prospective REAL NOT NULL, lower_prospective REAL NOT NULL,
             upper_prospective REAL NOT NULL,
             t_total REAL NOT NULL, lower_total REAL NOT NULL, upper_total REAL NOT NULL,
             p_two_tailed REAL NOT NULL, p_one_tailed REAL NOT NULL,
             abnormal_absolute REAL NOT NULL, abnormal_directional REAL NOT NULL);
           CREATE INDEX visits_by_case ON visits(case_ref);
           CREATE TABLE revisions(
             id INTEGER PRIMARY KEY,
             visit_id INTEGER NOT NULL REFERENCES visits(id) ON DELETE CASCADE,
             number INTEGER NOT NULL,
             made_at TEXT NOT NULL,
             reason TEXT NOT NULL,
             informant TEXT NOT NULL,
             relationship TEXT NOT NULL,
             date_of_birth TEXT NOT NULL,
             assessed_on TEXT NOT NULL,
             examiner TEXT NOT NULL,
             notes TEXT NOT NULL,
             report TEXT NOT NULL,
             UNIQUE(visit_id, number));
           CREATE TABLE case_informants(
             case_ref INTEGER NOT NULL REFERENCES cases(id) ON DELETE CASCADE,
             informant TEXT NOT NULL,
             UNIQUE(case_ref, informant));
           CREATE INDEX case_informants_by_name ON case_informants(informant COLLATE NOCASE);
           CREATE TRIGGER visits_never_change BEFORE UPDATE ON visits
             BEGIN SELECT RAISE(ABORT, 'a kept visit is never changed'); END;
           CREATE TRIGGER revisions_never_change BEFORE UPDATE ON revisions
             BEGIN SELECT RAISE(ABORT, 'a revision is never changed'); END;)",
        // The file says whose it is, and when its pages were last found sound.
        R"(PRAGMA application_id = 1514228811;
           CREATE TABLE register_checks(checked_at TEXT NOT NULL);)",
        // One case per person: an identifier in any form and letter case is one key (cases
        // that differed only so become one, the first kept), names are stored composed, and a
        // case is never renamed.
        R"(ALTER TABLE cases ADD COLUMN case_key TEXT;
           UPDATE cases SET case_key = zalk_case_key(case_id);
           DROP TRIGGER visits_never_change;
           UPDATE visits SET case_ref = (SELECT min(k.id) FROM cases k JOIN cases c
                                           ON k.case_key = c.case_key WHERE c.id = case_ref);
           CREATE TRIGGER visits_never_change BEFORE UPDATE ON visits
             BEGIN SELECT RAISE(ABORT, 'a kept visit is never changed'); END;
           ALTER TABLE case_informants ADD COLUMN informant_key TEXT NOT NULL DEFAULT '';
           INSERT OR IGNORE INTO case_informants(case_ref, informant)
             SELECT (SELECT min(k.id) FROM cases k WHERE k.case_key = c.case_key),
                    zalk_composed(i.informant)
             FROM case_informants i JOIN cases c ON c.id = i.case_ref;
           DELETE FROM cases WHERE id <> (SELECT min(k.id) FROM cases k
                                          WHERE k.case_key = cases.case_key);
           DELETE FROM case_informants WHERE informant <> zalk_composed(informant);
           UPDATE cases SET case_id = zalk_composed(case_id);
           UPDATE case_informants SET informant_key = zalk_case_key(informant);
           DROP INDEX cases_by_id_any_case;
           DROP INDEX case_informants_by_name;
           CREATE UNIQUE INDEX cases_by_key ON cases(case_key);
           CREATE INDEX case_informants_by_key ON case_informants(informant_key);
           CREATE TRIGGER cases_never_renamed BEFORE UPDATE ON cases
             BEGIN SELECT RAISE(ABORT, 'a case is never renamed'); END;)",
        // The record of who did what: each revision's account, a record of each deletion (with
        // nothing of the case it deleted), and no row kept replaced or deleted but by the
        // deletion of its case, which opens the gate for its own transaction.
        R"(ALTER TABLE revisions ADD COLUMN account TEXT NOT NULL DEFAULT '';
           CREATE TABLE deletions(
             id INTEGER PRIMARY KEY,
             deleted_at TEXT NOT NULL,
             account TEXT NOT NULL,
             examiner TEXT NOT NULL,
             reason TEXT NOT NULL,
             visits INTEGER NOT NULL);
           CREATE TABLE deletion_gate(opened INTEGER NOT NULL);
           CREATE TABLE move_gate(visit_id INTEGER NOT NULL);
           DROP TRIGGER visits_never_change;
           CREATE TRIGGER visits_never_change BEFORE UPDATE OF id, kept_at, scored_at,
               program_version, retrospective, prospective, t_retrospective,
               lower_retrospective, upper_retrospective, t_prospective, lower_prospective,
               upper_prospective, t_total, lower_total, upper_total, p_two_tailed, p_one_tailed,
               abnormal_absolute, abnormal_directional ON visits
             BEGIN SELECT RAISE(ABORT, 'a kept visit is never changed'); END;
           CREATE TRIGGER visits_move_only_when_corrected BEFORE UPDATE OF case_ref ON visits
             WHEN NOT EXISTS (SELECT 1 FROM move_gate WHERE visit_id = OLD.id)
             BEGIN SELECT RAISE(ABORT, 'a kept visit moves only when its case identifier is
                                        corrected'); END;
           CREATE TRIGGER cases_never_replaced BEFORE INSERT ON cases
             WHEN EXISTS (SELECT 1 FROM cases WHERE id = NEW.id OR case_key = NEW.case_key)
             BEGIN SELECT RAISE(ABORT, 'a case is never replaced'); END;
           CREATE TRIGGER visits_never_replaced BEFORE INSERT ON visits
             WHEN EXISTS (SELECT 1 FROM visits WHERE id = NEW.id)
             BEGIN SELECT RAISE(ABORT, 'a kept visit is never replaced'); END;
           CREATE TRIGGER revisions_never_replaced BEFORE INSERT ON revisions
             WHEN EXISTS (SELECT 1 FROM revisions WHERE id = NEW.id
                            OR (visit_id = NEW.visit_id AND number = NEW.number))
             BEGIN SELECT RAISE(ABORT, 'a revision is never replaced'); END;
           CREATE TRIGGER cases_deleted_only_with_a_record BEFORE DELETE ON cases
             WHEN NOT EXISTS (SELECT 1 FROM deletion_gate)
             BEGIN SELECT RAISE(ABORT, 'a case is deleted only with a record of it'); END;
           CREATE TRIGGER visits_deleted_only_with_their_case BEFORE DELETE ON visits
             WHEN NOT EXISTS (SELECT 1 FROM deletion_gate)
             BEGIN SELECT RAISE(ABORT, 'a kept visit is deleted only with its case'); END;
           CREATE TRIGGER revisions_deleted_only_with_their_case BEFORE DELETE ON revisions
             WHEN NOT EXISTS (SELECT 1 FROM deletion_gate)
             BEGIN SELECT RAISE(ABORT, 'a revision is deleted only with its case'); END;
           CREATE TRIGGER deletions_never_change BEFORE UPDATE ON deletions
             BEGIN SELECT RAISE(ABORT, 'the record of a deletion is never changed'); END;
           CREATE TRIGGER deletions_never_deleted BEFORE DELETE ON deletions
             BEGIN SELECT RAISE(ABORT, 'the record of a deletion is never deleted'); END;)",
    };
    // The gate tables of the fourth step are how C++ code tells a trigger that a change is
    // intended: a trigger can only look at rows, so `moveVisit` and `deleteCase` insert a gate
    // row, make the change and delete the row before they commit. Other connections never see the
    // gate open, and a rollback closes it too. The number 1514228811 in the second step is
    // `RegisterApplicationId`, 0x5A414C4B, in decimal; the two must stay equal or `identify` would
    // call migrated files foreign.
    return steps;
}

int currentVersion() {
    // Each step raises the version by one, so the newest version is the number of steps: four
    // here. Adding a step needs no other constant changed.
    return static_cast<int>(SchemaSteps().size());
}

QString shown(const QString &path) {
    return ShownPath(path);
}

// What went wrong, in the words the user is shown.
std::string failure(sqlite3 *db, int code, const QString &path) {
    // An extended SQLite code carries its primary code in the low byte: SQLITE_IOERR_WRITE is 778,
    // and 778 & 0xff is 10, SQLITE_IOERR. The full code still goes to `sqlite3_errstr` for the
    // more exact words.
    const int primary = code & 0xff;
    // Where a message takes a path and a reason, both go into one `arg` call, which fills the
    // places in a single pass; a path that itself holds "%2" is then left as it is.
    const QString where = shown(path);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        return QStringLiteral("The case register %1 is damaged (%2), so it is left as it is.")
            .arg(where, QString::fromUtf8(sqlite3_errstr(code)))
            .toStdString();
    if (primary == SQLITE_FULL || primary == SQLITE_IOERR) {
        // The system's word when SQLite still has it (a quota, a file size limit), else its own.
        const int systemError = primary == SQLITE_FULL ? ENOSPC : db ? sqlite3_system_errno(db) : 0;
        return QStringLiteral("The case register %1 cannot be written:\n%2; what was kept before "
                              "stays as it was.")
            .arg(where, systemError ? QString::fromLocal8Bit(std::strerror(systemError))
                                    : QString::fromUtf8(sqlite3_errstr(code)))
            .toStdString();
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return QStringLiteral("The case register %1 is in use by another copy of the program for "
                              "longer than it waits; try again.")
            .arg(where)
            .toStdString();
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN)
        return QStringLiteral(
                   "The case register %1 cannot be written (%2), so it is left as it is.")
            .arg(where, QString::fromUtf8(sqlite3_errstr(code)))
            .toStdString();
    // What remains includes a constraint raised by a trigger; the connection's message then holds
    // the trigger's own words, such as "a case is never replaced". Without a connection only the
    // general text for the code is available.
    const char *message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return QStringLiteral("The case register %1 failed:\n%2.")
        .arg(where, QString::fromUtf8(message))
        .toStdString();
}

// One prepared statement, finalised when it goes.
class Statement {
  public:
    Statement(sqlite3 *db, const char *sql) {
        // A failure to prepare is kept in `code_` instead of being reported here. The binds that
        // follow then act on a null statement, which SQLite refuses without harm, and `step`
        // returns the kept code, so callers need to test only the result of `step`.
        code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    // Finalising a null statement does nothing, so this also suits a statement that was never
    // prepared.
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Needed before a statement that has been stepped is bound again, since SQLite refuses a bind
    // on a running statement. Values bound earlier stay until they are replaced.
    Statement &reset() {
        sqlite3_reset(stmt_);
        return *this;
    }
    Statement &bind(int at, const std::string &text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call. Callers depend on it: they
        // pass temporaries such as `utcNow()` and `CaseKey(...)`, which are gone before `step`
        // runs.
        sqlite3_bind_text(stmt_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bind(int at, double value) {
        sqlite3_bind_double(stmt_, at, value);
        return *this;
    }
    Statement &bind(int at, std::int64_t value) {
        sqlite3_bind_int64(stmt_, at, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or the failure's code.
    int step() { return code_ == SQLITE_OK ? sqlite3_step(stmt_) : code_; }
    std::string text(int column) const {
        // The text is fetched before its length, so that the length counts the UTF-8 bytes just
        // produced. An SQL NULL gives a null pointer and is returned as empty text.
        const auto *bytes = sqlite3_column_text(stmt_, column);
        return bytes ? std::string(reinterpret_cast<const char *>(bytes),
                                   static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                     : std::string();
    }
    double real(int column) const { return sqlite3_column_double(stmt_, column); }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }

  private:
    sqlite3_stmt *stmt_ = nullptr;
    int code_ = SQLITE_OK;
};

int execute(sqlite3 *db, const char *sql) {
    // Runs the statements in `sql` one after another and stops at the first failure, which is what
    // lets one schema step hold many statements. Rows are ignored; the connection keeps the error
    // text for `failure`.
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// A write transaction that rolls back unless committed.
class WriteTransaction {
  public:
    // BEGIN IMMEDIATE takes the write lock at the start, not at the first change. What a method
    // then checks or counts cannot be altered by another writer before its own changes, and
    // waiting for the lock happens here, before any work is done. The caller must test `begun()`
    // before going on.
    explicit WriteTransaction(sqlite3 *db) : db_(db), code_(execute(db, "BEGIN IMMEDIATE")) {}
    // Statements declared after the transaction are destroyed before it, so they are finalised by
    // the time a rollback runs. When BEGIN itself failed there is nothing to roll back.
    ~WriteTransaction() {
        if (code_ == SQLITE_OK && !committed_)
            execute(db_, "ROLLBACK");
    }
    int begun() const { return code_; }
    int commit() {
        const int code = execute(db_, "COMMIT");
        // A commit that fails leaves `committed_` false, so the destructor still rolls back and
        // the connection is not left inside an open transaction.
        committed_ = code == SQLITE_OK;
        return code;
    }

  private:
    sqlite3 *db_;
    int code_;
    bool committed_ = false;
};

std::string joined(const std::vector<std::string> &lines) {
    std::string text;
    // The line feed goes between lines, not after the last: {"a", "", "b"} becomes "a\n\nb". A
    // line must not hold a line feed itself, or `split` would give it back as two.
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

std::vector<std::string> split(const std::string &text) {
    std::vector<std::string> lines;
    // An empty list is stored as empty text and must come back as an empty list, not as one empty
    // line. A list of a single empty line is stored the same way, so it too reads back as no
    // lines.
    if (text.empty())
        return lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // The piece after the last line feed, possibly empty: "a\n" gives "a" and "", which is what
    // `joined` made that text from.
    lines.push_back(text.substr(start));
    return lines;
}

// Notes that a visit's case had `informant`, so that a search by informant need not read every
// revision; SQLITE_DONE when noted (or when there is no informant).
int noteInformant(sqlite3 *db, std::int64_t visitId, const std::string &informant) {
    // SQLITE_DONE is the success code of `step`, so callers can test this result like that of any
    // other insert.
    if (informant.empty())
        return SQLITE_DONE;
    // The case is looked up through the visit, so the name goes to the case the visit belongs to
    // at this moment; in a move this must therefore run after the visit has changed case. A name
    // already noted for the case is ignored by the UNIQUE constraint. Spellings that differ in
    // letter case are separate rows with one key.
    Statement note(db, R"(INSERT OR IGNORE INTO case_informants(case_ref, informant, informant_key)
                          SELECT case_ref, ?2, ?3 FROM visits WHERE id = ?1)");
    return note.bind(1, visitId)
        .bind(2, ComposedText(informant))
        .bind(3, CaseKey(informant))
        .step();
}

// Binds a revision's changeable part from `at` on: informant, relationship, date of birth,
// assessment date, examiner, notes, report.
void bindChangeable(Statement &statement, int at, const CaseDetails &details,
                    const std::vector<std::string> &notes, const std::vector<std::string> &report) {
    // Seven places in a row are filled, `at` to `at + 6`, so the caller's own values must go
    // around them: `keep` starts at 3 and puts the account at 10, `addRevision` starts at 4 and
    // puts it at 11. The order must match the column lists of both INSERT statements.
    statement.bind(at, ComposedText(details.informantName))
        .bind(at + 1, ComposedText(details.informantRelationship))
        .bind(at + 2, details.dateOfBirth)
        .bind(at + 3, details.assessedOn)
        .bind(at + 4, ComposedText(details.examiner))
        .bind(at + 5, joined(notes))
        .bind(at + 6, joined(report));
}

// The upper end of the identifiers that start with `prefix`: the prefix and the last code point.
std::string prefixEnd(const std::string &prefix) {
    // These four bytes are U+10FFFF in UTF-8, the highest code point, and SQLite compares text
    // byte by byte by default. For the prefix "p-0" the range runs from "p-0" up to "p-0" plus
    // those bytes: "p-001" is inside, "p-1" is not. A range can use the index on the key, and
    // characters such as % in the typed prefix have no special meaning.
    return prefix + "\xF4\x8F\xBF\xBF";
}

Outcome makeFolder(const QString &folder, bool privateFolder) {
    const QByteArray native = NativePath(folder);
    // `mkpath` also succeeds when the folder is already there, so this may run at every opening
    // for writing.
    if (!QDir().mkpath(folder))
        return Outcome::Failed(QStringLiteral("Cannot make the folder %1 for the case register.")
                                   .arg(shown(folder))
                                   .toStdString());
    // The mode is set again each time, so an existing folder is made private as well. `errno` is
    // read straight after the call that set it.
    if (privateFolder && ::chmod(native.constData(), 0700) != 0)
        return Outcome::Failed(QStringLiteral("Cannot make the folder %1 private:\n%2.")
                                   .arg(shown(folder), QString::fromLocal8Bit(std::strerror(errno)))
                                   .toStdString());
    return Outcome::Done();
}

// A new register file, readable by its owner alone (the files SQLite adds beside it take its mode).
Outcome createPrivateFile(const QString &path) {
    // The mode is given at creation, so there is no moment at which the file exists with wider
    // permissions. O_EXCL lets a file that is already there be told from one just made.
    const int fd =
        ::open(NativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // EEXIST is not a failure: an existing register is kept with its contents and its mode, and
    // `fd` stays negative, so the close below is passed over.
    if (fd < 0 && errno != EEXIST)
        return Outcome::Failed(QStringLiteral("Cannot make the case register %1:\n%2.")
                                   .arg(shown(path), QString::fromLocal8Bit(std::strerror(errno)))
                                   .toStdString());
    if (fd >= 0 && ::close(fd) != 0)
        return Outcome::Failed(QStringLiteral("Cannot make the case register %1:\n%2.")
                                   .arg(shown(path), QString::fromLocal8Bit(std::strerror(errno)))
                                   .toStdString());
    return Outcome::Done();
}

// A register the user has made read-only stays so, even for root, who may write any file.
bool isReadOnly(const QString &path) {
    struct stat status {};
    // A file that cannot be examined, such as one that does not exist yet, is not called
    // read-only; `Open` then goes on to create it or to meet the real error.
    if (::stat(NativePath(path).constData(), &status) != 0)
        return false;
    return (status.st_mode & S_IWUSR) == 0 || ::access(NativePath(path).constData(), W_OK) != 0;
}

// One integer a PRAGMA gives, or the failure's code as a negative number.
std::int64_t pragmaValue(sqlite3 *db, const char *pragma, int &code) {
    // The failure's code comes back through `code`, and the value returned without a row is just
    // -1. `identify` therefore tests `code` after each call before it uses the number.
    Statement value(db, pragma);
    code = value.step();
    return code == SQLITE_ROW ? value.integer(0) : -1;
}

// What a file given as the register is, read from its header before anything is written.
struct FileIdentity {
    // Empty is a file with no marks and no objects, which may become a register. Register can be
    // used, after a migration if its version is lower. Newer and Foreign are turned away by
    // `refuseUnlessRegister` before anything in them is changed.
    enum class Kind { Empty, Register, Newer, Foreign } kind = Kind::Empty;
    int version = 0;
};

Result<FileIdentity> identify(sqlite3 *db, const QString &path) {
    // Nothing here writes, so a file that turns out to belong to another program stays as it was.
    // These are also the first reads of the file, so one that is not a database at all fails here
    // and gets its message from `failure`.
    int code = SQLITE_OK;
    const std::int64_t application = pragmaValue(db, "PRAGMA application_id", code);
    if (code != SQLITE_ROW)
        return Outcome::Failed(failure(db, code, path));
    const std::int64_t version = pragmaValue(db, "PRAGMA user_version", code);
    if (code != SQLITE_ROW)
        return Outcome::Failed(failure(db, code, path));
    const std::int64_t objects = pragmaValue(db, "SELECT count(*) FROM sqlite_schema", code);
    if (code != SQLITE_ROW)
        return Outcome::Failed(failure(db, code, path));
    // Counting the three core tables keeps another program's database from passing on its version
    // number alone: one with no mark, version 1 and other tables counts less than 3 and is
    // Foreign.
    const std::int64_t registerTables = pragmaValue(
        db, "SELECT count(*) FROM sqlite_schema WHERE name IN ('cases', 'visits', 'revisions')",
        code);
    if (code != SQLITE_ROW)
        return Outcome::Failed(failure(db, code, path));
    FileIdentity identity;
    identity.version = static_cast<int>(version);
    using Kind = FileIdentity::Kind;
    // Examples: no mark, version 0 and no objects is Empty; no mark, version 1 and three tables is
    // a first register; the mark with version 3 and three tables is a Register to migrate; the
    // mark with version 5 is Newer, even if that version no longer has these three tables. Every
    // other combination is Foreign.
    if (application == 0 && version == 0 && objects == 0)
        identity.kind = Kind::Empty;
    // The first registers carried no mark of their own; their version and tables show them.
    else if ((application == RegisterApplicationId || (application == 0 && version == 1)) &&
             registerTables == 3)
        identity.kind = version > currentVersion() ? Kind::Newer : Kind::Register;
    else if (application == RegisterApplicationId && version > currentVersion())
        identity.kind = Kind::Newer;
    else
        identity.kind = Kind::Foreign;
    return identity;
}

// Why a file is not used as the register, or Done when it may be.
Outcome refuseUnlessRegister(const FileIdentity &identity, const QString &path) {
    if (identity.kind == FileIdentity::Kind::Newer)
        return Outcome::Failed(
            QStringLiteral(
                "The case register %1 was made by a newer version of the program "
                "(register version %2; this one reads up to %3), so it is left as it is.")
                .arg(shown(path))
                .arg(identity.version)
                .arg(currentVersion())
                .toStdString());
    if (identity.kind == FileIdentity::Kind::Foreign)
        return Outcome::Failed(
            QStringLiteral("The file %1 is not a case register (it is another program's "
                           "database), so it is left as it is.")
                .arg(shown(path))
                .toStdString());
    return Outcome::Done();
}

// The register's pages, checked as SQLite checks them; a damaged file is never written to.
Outcome checkIntegrity(sqlite3 *db, const QString &path) {
    Statement check(db, "PRAGMA quick_check(1)");
    const int code = check.step();
    if (code != SQLITE_ROW)
        return Outcome::Failed(failure(db, code, path));
    const std::string verdict = check.text(0);
    if (verdict == "ok")
        return Outcome::Done();
    return Outcome::Failed(
        QStringLiteral("The case register %1 is damaged (%2), so it is left as it is. A backup "
                       "copy, if there is one, still holds what was kept before.")
            .arg(shown(path), QString::fromStdString(verdict))
            .toStdString());
}

// The operating-system account the program runs under: the author of what it writes, beside
// the examiner given.
std::string AccountName() {
    // The effective user is asked for, the one whose rights the program acts with. An id without
    // an entry in the user database is written as a number, for example "uid 1000", so the account
    // is not left empty.
    const passwd *account = ::getpwuid(::geteuid());
    return account && account->pw_name ? std::string(account->pw_name)
                                       : "uid " + std::to_string(::geteuid());
}

// A stored UTC time as the user reads it: local, with its offset ("2026-12-18 12:47:30
// +01:00"). Times kept before the register stored UTC were local already and stay as they are.
std::string LocalTimeOf(const std::string &stored) {
    // Text ending in Z parses as UTC and is converted. Text without an offset parses as local time
    // and is returned unchanged, as is text that is no date at all.
    const QDateTime utc = QDateTime::fromString(QString::fromStdString(stored), Qt::ISODate);
    if (!utc.isValid() || utc.timeSpec() != Qt::UTC)
        return stored;
    return LocalTimeWithOffset(utc, QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// A time as the register stores it: UTC to the second, "2026-12-18T11:47:30Z".
std::string utcNow(std::int64_t secondsEarlier = 0) {
    // Every time has the same width and ends in Z, so comparing two of them as text compares them
    // in time; `checkBeforeWriting` relies on that.
    return QDateTime::currentDateTimeUtc()
        .addSecs(-secondsEarlier)
        .toString(Qt::ISODate)
        .toStdString();
}

// Inside a write: checks the file unless it is large and was found sound within the day, and
// notes the check.
Outcome checkBeforeWriting(sqlite3 *db, const QString &path) {
    int code = SQLITE_OK;
    // With pages of 4096 bytes the limit is 512 pages: 512 * 4096 is 2097152, which is not above
    // it, so that file is checked at every write, while one of 513 pages is checked when its last
    // check is too old.
    const std::int64_t size =
        pragmaValue(db, "PRAGMA page_count", code) * pragmaValue(db, "PRAGMA page_size", code);
    Statement last(db, "SELECT coalesce(max(checked_at), '') FROM register_checks");
    if ((code = last.step()) != SQLITE_ROW)
        return Outcome::Failed(failure(db, code, path));
    // At 2026-12-18T11:47:30Z the limit is 2026-12-17T11:47:30Z, and a check noted after that
    // still counts. A register never checked gives empty text, which sorts before any time, so it
    // is checked.
    if (size > CheckedAtEveryWriteBytes && last.text(0) > utcNow(SecondsBetweenChecks))
        return Outcome::Done();
    if (const Outcome sound = checkIntegrity(db, path); !sound.ok())
        return sound;
    // The earlier note is deleted first, so the table holds one row. This is part of the caller's
    // transaction: if the write is rolled back, the new note goes with it and the old one returns.
    Statement note(db, "INSERT INTO register_checks(checked_at) VALUES(?1)");
    if (execute(db, "DELETE FROM register_checks") != SQLITE_OK ||
        (code = note.bind(1, utcNow()).step()) != SQLITE_DONE)
        return Outcome::Failed(failure(db, code, path));
    return Outcome::Done();
}

// Brings the schema to the current version, one step at a time, in one transaction.
Outcome migrate(sqlite3 *db, const QString &path, int from) {
    // SQLite rolls back schema changes like any others, so a step that fails leaves the register
    // at the version it had, with all its rows.
    WriteTransaction transaction(db);
    if (transaction.begun() != SQLITE_OK)
        return Outcome::Failed(failure(db, transaction.begun(), path));
    int code = SQLITE_OK;
    // `from` is both the version the file has and the index of the next step. A register of
    // version 2 runs steps 2 and 3 and ends at version 4; an empty file starts at 0 and runs all
    // four.
    for (int step = from; step < currentVersion(); ++step)
        if ((code = execute(db, SchemaSteps()[static_cast<std::size_t>(step)])) != SQLITE_OK)
            return Outcome::Failed(failure(db, code, path));
    const std::string set = "PRAGMA user_version = " + std::to_string(currentVersion());
    if ((code = execute(db, set.c_str())) != SQLITE_OK)
        return Outcome::Failed(failure(db, code, path));
    if ((code = transaction.commit()) != SQLITE_OK)
        return Outcome::Failed(failure(db, code, path));
    return Outcome::Done();
}

// Declared here because `bringUpToDate` needs it, while its definition stands further down beside
// `backUp`, the other caller.
Outcome copyRegister(sqlite3 *db, const QString &target);

// Where the register is copied before a migration: beside it, named for its version.
QString copyBeforeMigration(const QString &path, int version) {
    // For example "case-register.sqlite.version-3-backup". An earlier copy of the same name is
    // replaced by `copyRegister`.
    return path + QStringLiteral(".version-%1-backup").arg(version);
}

// A register made by an earlier version is checked and copied before its schema moves on.
Outcome bringUpToDate(sqlite3 *db, const QString &path, int from) {
    // Version 0 is an empty file, with nothing to check or to copy. For any other the check comes
    // first, so that damaged pages are not copied, and a copy that fails stops the migration
    // before the schema is touched.
    if (from > 0) {
        if (const Outcome sound = checkIntegrity(db, path); !sound.ok())
            return sound;
        if (const Outcome copied = copyRegister(db, copyBeforeMigration(path, from)); !copied.ok())
            return copied;
    }
    return migrate(db, path, from);
}

// `name`(text) as an SQL function, for bringing an earlier register's rows to today's form and
// for reading one as it is.
void addTextFunction(sqlite3 *db, const char *name, std::string (*change)(const std::string &)) {
    // SQLite hands the registered pointer back through `sqlite3_user_data`, so one callback serves
    // both functions and `change` is the only difference between them. The function exists on this
    // connection alone and has to be added again for each one opened.
    sqlite3_create_function(
        db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, reinterpret_cast<void *>(change),
        [](sqlite3_context *context, int, sqlite3_value **values) {
            // An SQL NULL arrives as a null pointer with length 0 and is treated as empty text, so
            // the function returns text even for NULL.
            const auto *bytes = sqlite3_value_text(values[0]);
            const std::string text(bytes ? reinterpret_cast<const char *>(bytes) : "",
                                   static_cast<std::size_t>(sqlite3_value_bytes(values[0])));
            const auto change =
                reinterpret_cast<std::string (*)(const std::string &)>(sqlite3_user_data(context));
            const std::string changed = change(text);
            sqlite3_result_text(context, changed.data(), static_cast<int>(changed.size()),
                                SQLITE_TRANSIENT);
        },
        nullptr, nullptr);
}

Result<FileIdentity> configure(sqlite3 *db, const QString &path) {
    // Set before the first read, because even identifying the file can meet another connection's
    // lock.
    sqlite3_busy_timeout(db, BusyMilliseconds);
    addTextFunction(db, "zalk_case_key", CaseKey);
    addTextFunction(db, "zalk_composed", ComposedText);
    // A damaged page is found when it is read, not only by a check.
    if (const int code = execute(db, "PRAGMA cell_size_check = ON"); code != SQLITE_OK)
        return Outcome::Failed(failure(db, code, path));
    // The text functions are registered by now, for a reader of an old register as much as for a
    // migration. This function itself changes nothing in the file, so it serves both ways of
    // opening.
    Result<FileIdentity> identity = identify(db, path);
    if (!identity.ok())
        return identity;
    if (const Outcome usable = refuseUnlessRegister(identity.value(), path); !usable.ok())
        return usable;
    return identity;
}

// The settings of a connection that writes: each visit on disk when its keep returns; freed
// pages overwritten with zeros.
Outcome configureWriting(sqlite3 *db, const QString &path) {
    // Foreign keys are off in SQLite unless each connection turns them on, and the setting has no
    // effect inside a transaction, so this runs before `migrate`. Without it, deleting a case
    // would leave its visits, revisions and informants behind, because the ON DELETE CASCADE
    // clauses would not act. FULL makes each commit in WAL mode wait until the log is on disk.
    for (const char *pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL",
                               "PRAGMA foreign_keys = ON", "PRAGMA secure_delete = ON"})
        if (const int code = execute(db, pragma); code != SQLITE_OK)
            return Outcome::Failed(failure(db, code, path));
    return Outcome::Done();
}

void readScores(const Statement &row, int at, ScaleScores &scores) {
    // Reads 13 columns from `at` on, and the SELECT must list them in this order. `visitsOf`
    // starts at 5: the retrospective scale takes 5 to 7, the prospective 8 to 10, the total 11 to
    // 13, and the four probabilities 14 to 17.
    for (ScaleResult *scale : {&scores.Retrospective, &scores.Prospective, &scores.Total}) {
        scale->T = row.real(at++);
        scale->Lower = row.real(at++);
        scale->Upper = row.real(at++);
    }
    scores.DifferenceTwoTailed = row.real(at++);
    scores.DifferenceOneTailed = row.real(at++);
    scores.AbnormalAbsolute = row.real(at++);
    scores.AbnormalDirectional = row.real(at);
}

Outcome writeFileSynced(const QString &path) {
    // No bytes are written here: the file is already complete, and `fsync` waits until its
    // contents are on disk. A descriptor opened for reading is enough for that.
    const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Outcome::Failed(std::strerror(errno));
    const bool synced = ::fsync(fd) == 0;
    // Saved before `close`, which may set `errno` itself; the message then names the failure that
    // came first.
    const int error = errno;
    if (::close(fd) != 0 || !synced)
        return Outcome::Failed(std::strerror(synced ? errno : error));
    return Outcome::Done();
}
} // namespace

CaseRegister::~CaseRegister() {
    // The register owns the connection. Closing a null one does nothing, which covers an opening
    // that gave no handle.
    sqlite3_close_v2(db_);
}

Result<std::unique_ptr<CaseRegister>> CaseRegister::Open(const QString &path, Missing missing,
                                                         Access access) {
    // With `Access::Read` a missing file is an error whatever `missing` says, because reading must
    // not create a register.
    const bool exists = ::access(NativePath(path).constData(), F_OK) == 0;
    if (!exists && (missing == Missing::Fail || access == Access::Read))
        return noRegisterYet(path);
    // `WriteWhereAllowed` falls back to reading when the file is read-only; a missing file is not
    // read-only, so it goes on and is created below.
    if (access == Access::Read || (access == Access::WriteWhereAllowed && isReadOnly(path)))
        return openForReading(path);
    const QString folder = QFileInfo(path).absolutePath();
    // Only the default folder has its mode changed. A folder the user chose may hold other files
    // and be shared, so its permissions stay as they are.
    if (const Outcome made = makeFolder(folder, path == DefaultCaseRegisterPath()); !made.ok())
        return made;
    // Reached only by a caller that insists on writing, since `WriteWhereAllowed` has turned to
    // reading by now. It stands before the opening for writing so that the mode the user set is
    // respected.
    if (isReadOnly(path))
        return Outcome::Failed(
            QStringLiteral("The case register %1 is read-only, so nothing can be kept in it; it is "
                           "left as it is.")
                .arg(shown(path))
                .toStdString());
    // The file is made here and not by SQLite, which is why the flags below leave out
    // SQLITE_OPEN_CREATE: SQLite would choose the mode itself.
    if (const Outcome created = createPrivateFile(path); !created.ok())
        return created;
    sqlite3 *db = nullptr;
    const int code = sqlite3_open_v2(NativePath(path).constData(), &db,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // The object takes the handle before the code is looked at, because SQLite usually gives a
    // handle even when opening fails, and it must still be closed. From here on every return
    // closes it.
    std::unique_ptr<CaseRegister> opened(new CaseRegister(path, db));
    if (code != SQLITE_OK)
        return Outcome::Failed(failure(db, code, path));
    const Result<FileIdentity> identity = configure(db, path);
    if (!identity.ok())
        return identity.outcome();
    // An empty file named as the register becomes one, as private as a new one.
    if (identity.value().kind == FileIdentity::Kind::Empty &&
        ::chmod(NativePath(path).constData(), 0600) != 0)
        return Outcome::Failed(QStringLiteral("Cannot make the case register %1 private:\n%2.")
                                   .arg(shown(path), QString::fromLocal8Bit(std::strerror(errno)))
                                   .toStdString());
    // Comes after `configure` has accepted the file, since switching to WAL already writes to it,
    // and before the migration, which needs foreign keys on.
    if (const Outcome set = configureWriting(db, path); !set.ok())
        return set;
    if (identity.value().version < currentVersion())
        if (const Outcome moved = bringUpToDate(db, path, identity.value().version); !moved.ok())
            return moved;
    // Set once the migration has succeeded; `keyed` reads it to decide whether the stored keys can
    // be used.
    opened->version_ = currentVersion();
    return opened;
}

Result<std::unique_ptr<CaseRegister>> CaseRegister::openForReading(const QString &path) {
    sqlite3 *db = nullptr;
    const int code = sqlite3_open_v2(NativePath(path).constData(), &db,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    std::unique_ptr<CaseRegister> opened(new CaseRegister(path, db));
    if (code != SQLITE_OK)
        return Outcome::Failed(failure(db, code, path));
    // `configure` changes nothing in the file, so it suits a connection opened read-only, and a
    // register of an earlier version passes.
    const Result<FileIdentity> identity = configure(db, path);
    if (!identity.ok())
        return identity.outcome();
    // An empty file can be turned into a register only when opened for writing; to a reader it is
    // the same as no register.
    if (identity.value().kind == FileIdentity::Kind::Empty)
        return noRegisterYet(path);
    // The file's own version is kept, without a migration. A version 2 register is then searched
    // through computed keys, and its revisions show an empty account.
    opened->version_ = identity.value().version;
    return opened;
}

Outcome CaseRegister::noRegisterYet(const QString &path) {
    return Outcome::Failed(QStringLiteral("There is no case register %1 yet: a report is kept "
                                          "in it by Compute once the register is turned "
                                          "on, or by zalk-score --keep.")
                               .arg(shown(path))
                               .toStdString());
}

std::string CaseRegister::keyed(std::string sql) const {
    // A register from before the keys were stored is read as it is: its keys are worked out.
    const bool stored = version_ >= KeyedVersion;
    // For example, "{c.case_key} = ?1" becomes "c.case_key = ?1" from version 3 on and
    // "zalk_case_key(c.case_id) = ?1" before it. Both forms find the same cases; the computed one
    // cannot use an index. An account that was not yet recorded reads as empty text.
    const std::pair<const char *, const char *> keys[] = {
        {"{case_key}", stored ? "case_key" : "zalk_case_key(case_id)"},
        {"{c.case_key}", stored ? "c.case_key" : "zalk_case_key(c.case_id)"},
        {"{informant_key}", stored ? "i.informant_key" : "zalk_case_key(i.informant)"},
        {"{r.account}", version_ >= RecordedVersion ? "r.account" : "''"}};
    // Each placeholder is replaced until none is left, so a replacement must not contain its own
    // placeholder, or the loop would not end.
    for (const auto &[placeholder, key] : keys)
        for (std::size_t at; (at = sql.find(placeholder)) != std::string::npos;)
            sql.replace(at, std::string_view(placeholder).size(), key);
    return sql;
}

Outcome CaseRegister::check() const {
    return checkIntegrity(db_, path_);
}

Result<std::int64_t> CaseRegister::keep(const VisitToKeep &visit) {
    // Taken once, so that the visit and its first revision carry the same time.
    const std::string keptAt = utcNow();
    WriteTransaction transaction(db_);
    if (transaction.begun() != SQLITE_OK)
        return Outcome::Failed(failure(db_, transaction.begun(), path_));
    if (const Outcome sound = checkBeforeWriting(db_, path_); !sound.ok())
        return sound;
    // The identifier as first typed is the case's; later forms of it find the same case.
    const std::string caseKey = CaseKey(visit.details.caseId);
    // The condition makes this insert do nothing when the key is already there. A plain insert
    // would be stopped by the `cases_never_replaced` trigger, and the second visit of a case could
    // not be kept.
    Statement addCase(db_, R"(INSERT INTO cases(case_id, case_key) SELECT ?1, ?2
                              WHERE NOT EXISTS (SELECT 1 FROM cases WHERE case_key = ?2))");
    int code = addCase.bind(1, ComposedText(visit.details.caseId)).bind(2, caseKey).step();
    if (code != SQLITE_DONE)
        return Outcome::Failed(failure(db_, code, path_));
    Statement addVisit(db_, R"(INSERT INTO visits(case_ref, kept_at, scored_at, program_version,
        retrospective, prospective, t_retrospective, lower_retrospective, upper_retrospective,
        t_prospective, lower_prospective, upper_prospective, t_total, lower_total, upper_total,
        p_two_tailed, p_one_tailed, abnormal_absolute, abnormal_directional)
        VALUES((SELECT id FROM cases WHERE case_key = ?1), ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10,
               ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19))");
    addVisit.bind(1, caseKey).bind(2, keptAt).bind(3, visit.scoredAt);
    addVisit.bind(4, visit.programVersion).bind(5, visit.retrospective).bind(6, visit.prospective);
    // The three scales take three places each: 7 to 9, 10 to 12 and 13 to 15. The four
    // probabilities then follow at 16 to 19.
    int at = 7;
    for (const ScaleResult &scale :
         {visit.scores.Retrospective, visit.scores.Prospective, visit.scores.Total}) {
        addVisit.bind(at, scale.T).bind(at + 1, scale.Lower).bind(at + 2, scale.Upper);
        at += 3;
    }
    addVisit.bind(16, visit.scores.DifferenceTwoTailed).bind(17, visit.scores.DifferenceOneTailed);
    addVisit.bind(18, visit.scores.AbnormalAbsolute).bind(19, visit.scores.AbnormalDirectional);
    if ((code = addVisit.step()) != SQLITE_DONE)
        return Outcome::Failed(failure(db_, code, path_));
    // Read before the next insert, since adding the revision or the informant changes the
    // connection's last row id.
    const std::int64_t visitId = sqlite3_last_insert_rowid(db_);
    Statement addRevision(db_, R"(INSERT INTO revisions(visit_id, number, made_at, reason,
        informant, relationship, date_of_birth, assessed_on, examiner, notes, report, account)
        VALUES(?1, 1, ?2, '', ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10))");
    // The first revision has number 1 and an empty reason, both written in the SQL; `addRevision`
    // counts on from it.
    addRevision.bind(1, visitId).bind(2, keptAt);
    bindChangeable(addRevision, 3, visit.details, visit.notes, visit.reportLines);
    addRevision.bind(10, AccountName());
    if ((code = addRevision.step()) != SQLITE_DONE ||
        (code = noteInformant(db_, visitId, visit.details.informantName)) != SQLITE_DONE)
        return Outcome::Failed(failure(db_, code, path_));
    if ((code = transaction.commit()) != SQLITE_OK)
        return Outcome::Failed(failure(db_, code, path_));
    return visitId;
}

Result<std::vector<CaseEntry>> CaseRegister::find(const std::string &prefix, int limit) const {
    // The prefix is looked for in case identifiers and in informants' names. A case found by both,
    // or through two informants, gives identical rows, which UNION merges into one, so the limit
    // counts cases. The order is by case key, also for cases found through an informant. An empty
    // prefix lists the cases from the start and leaves ?1 and ?2 out.
    const std::string sql =
        keyed(prefix.empty() ? "SELECT id, case_id FROM cases ORDER BY {case_key}, id "
                               "LIMIT ?3"
                             : R"(SELECT id, case_id, {case_key} AS k FROM cases
                                             WHERE {case_key} >= ?1 AND {case_key} < ?2
                                           UNION
                                           SELECT c.id, c.case_id, {c.case_key} FROM case_informants i
                                             JOIN cases c ON c.id = i.case_ref
                                             WHERE {informant_key} >= ?1 AND {informant_key} < ?2
                                           ORDER BY 3, 1 LIMIT ?3)");
    Statement matches(db_, sql.c_str());
    // The key of the prefix is compared, not the prefix as typed, so "P-0" finds "p-001" as well.
    if (!prefix.empty())
        matches.bind(1, CaseKey(prefix)).bind(2, prefixEnd(CaseKey(prefix)));
    // The cast picks the integer overload: a plain int converts equally well to double, and the
    // call would be ambiguous.
    matches.bind(3, static_cast<std::int64_t>(limit));
    // A case's visits as they now read, the latest first.
    Statement visits(db_, R"(SELECT r.informant,
          coalesce(nullif(r.assessed_on, ''), substr(v.scored_at, 1, 10)) AS day
        FROM visits v JOIN revisions r ON r.visit_id = v.id
        WHERE v.case_ref = ?1
          AND r.number = (SELECT max(number) FROM revisions WHERE visit_id = v.id)
        ORDER BY day DESC, v.id DESC)");
    std::vector<CaseEntry> found;
    int code;
    while ((code = matches.step()) == SQLITE_ROW) {
        CaseEntry entry;
        entry.caseId = matches.text(1);
        // One statement is used again for each case, so it is reset before the next case is bound.
        visits.reset().bind(1, matches.integer(0));
        int visitCode;
        while ((visitCode = visits.step()) == SQLITE_ROW) {
            // Every row is counted, but only the first, which is the latest visit, gives the
            // informant and the date. Where no assessment date was entered, the SQL uses the first
            // ten characters of the scoring time, such as "2026-12-18".
            if (entry.visits++ == 0) {
                entry.informant = visits.text(0);
                entry.lastDate = visits.text(1);
            }
        }
        // The inner loop ends on any code but a row, so a failure must be told from the normal
        // end; otherwise a list cut short would pass as complete.
        if (visitCode != SQLITE_DONE)
            return Outcome::Failed(failure(db_, visitCode, path_));
        found.push_back(std::move(entry));
    }
    if (code != SQLITE_DONE)
        return Outcome::Failed(failure(db_, code, path_));
    return found;
}

Result<std::vector<CaseVisit>> CaseRegister::visitsOf(const std::string &caseId) const {
    Statement visitRows(db_,
                        keyed(R"(SELECT v.id, v.retrospective, v.prospective, v.program_version,
          v.scored_at, t_retrospective, lower_retrospective, upper_retrospective, t_prospective,
          lower_prospective, upper_prospective, t_total, lower_total, upper_total, p_two_tailed,
          p_one_tailed, abnormal_absolute, abnormal_directional
        FROM visits v JOIN cases c ON c.id = v.case_ref WHERE {c.case_key} = ?1 ORDER BY v.id)")
                            .c_str());
    // The keyed SQL is a temporary string, gone by now; SQLite has already prepared the statement
    // from it and needs it no longer.
    visitRows.bind(1, CaseKey(caseId));
    std::vector<CaseVisit> visits;
    int code;
    while ((code = visitRows.step()) == SQLITE_ROW) {
        CaseVisit visit;
        visit.id = visitRows.integer(0);
        visit.retrospective = visitRows.text(1);
        visit.prospective = visitRows.text(2);
        visit.programVersion = visitRows.text(3);
        visit.scoredAt = visitRows.text(4);
        readScores(visitRows, 5, visit.scores);
        visits.push_back(std::move(visit));
    }
    if (code != SQLITE_DONE)
        return Outcome::Failed(failure(db_, code, path_));
    Statement revisionRows(db_,
                           keyed(R"(SELECT r.visit_id, r.number, r.made_at, r.reason, r.informant,
          r.relationship, r.date_of_birth, r.assessed_on, r.examiner, r.notes, r.report, c.case_id,
          {r.account}
        FROM revisions r JOIN visits v ON v.id = r.visit_id JOIN cases c ON c.id = v.case_ref
        WHERE {c.case_key} = ?1 ORDER BY r.visit_id, r.number)")
                               .c_str());
    revisionRows.bind(1, CaseKey(caseId));
    // Both queries are ordered by visit id, so one index moving forward is enough to give each
    // revision to its visit. If either order changed, revisions would be missed.
    std::size_t at = 0;
    while ((code = revisionRows.step()) == SQLITE_ROW) {
        while (at < visits.size() && visits[at].id != revisionRows.integer(0))
            ++at;
        // The two queries are separate reads, so the second can see a visit that was kept after
        // the first had finished. The loop stops there with `code` still at SQLITE_ROW, which is
        // why the test after it accepts that code.
        if (at == visits.size())
            break;
        VisitRevision revision;
        revision.number = static_cast<int>(revisionRows.integer(1));
        // Shown in local time, whereas `scoredAt` above is passed on as stored.
        revision.madeAt = LocalTimeOf(revisionRows.text(2));
        revision.reason = revisionRows.text(3);
        revision.account = revisionRows.text(12);
        // The values follow the order of the fields in `CaseDetails`, not that of the columns: the
        // date of birth, column 6, comes last.
        revision.details = {revisionRows.text(11), revisionRows.text(4), revisionRows.text(5),
                            revisionRows.text(7),  revisionRows.text(8), revisionRows.text(6)};
        revision.notes = split(revisionRows.text(9));
        revision.reportLines = split(revisionRows.text(10));
        visits[at].revisions.push_back(std::move(revision));
    }
    if (code != SQLITE_DONE && code != SQLITE_ROW)
        return Outcome::Failed(failure(db_, code, path_));
    // Callers get only visits with at least one revision, since the details, notes and report of a
    // visit exist nowhere else.
    std::erase_if(visits, [](const CaseVisit &visit) { return visit.revisions.empty(); });
    // Comes last, because the matching above needs the visits in the order of their ids.
    SortVisits(visits);
    return visits;
}

Outcome CaseRegister::revise(std::int64_t visitId, const VisitChange &change) {
    WriteTransaction transaction(db_);
    if (transaction.begun() != SQLITE_OK)
        return Outcome::Failed(failure(db_, transaction.begun(), path_));
    if (const Outcome sound = checkBeforeWriting(db_, path_); !sound.ok())
        return sound;
    // A refusal, such as an empty reason, returns before the commit, and the transaction then
    // undoes everything, including the note of the check.
    if (const Outcome revised = addRevision(visitId, change); !revised.ok())
        return revised;
    if (const int code = transaction.commit(); code != SQLITE_OK)
        return Outcome::Failed(failure(db_, code, path_));
    return Outcome::Done();
}

// Opens no transaction of its own: `revise` and `moveVisit` call it inside theirs, and both return
// without committing when it fails.
Outcome CaseRegister::addRevision(std::int64_t visitId, const VisitChange &change) {
    if (TrimmedDetail(change.reason).empty())
        return Outcome::Failed("A revision needs its reason: it is kept with it.");
    // The next number is worked out in the same statement that stores it: after revisions 1 and 2
    // it is 3. An aggregate gives a row even when nothing matches, so without the HAVING clause an
    // unknown visit would yield a row with an empty number instead of none.
    Statement add(db_, R"(INSERT INTO revisions(visit_id, number, made_at, reason, informant,
          relationship, date_of_birth, assessed_on, examiner, notes, report, account)
        SELECT ?1, max(number) + 1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11
        FROM revisions WHERE visit_id = ?1 HAVING count(*) > 0)");
    add.bind(1, visitId).bind(2, utcNow()).bind(3, TrimmedDetail(change.reason));
    bindChangeable(add, 4, change.details, change.notes, change.reportLines);
    add.bind(11, AccountName());
    int code = add.step();
    if (code != SQLITE_DONE)
        return Outcome::Failed(failure(db_, code, path_));
    // No row inserted means that the visit had no revisions, as when its case was deleted since
    // the user opened it. SQLite reports that as success, so it has to be asked for.
    if (sqlite3_changes(db_) == 0)
        return Outcome::Failed("The visit to change is no longer in the case register.");
    if ((code = noteInformant(db_, visitId, change.details.informantName)) != SQLITE_DONE)
        return Outcome::Failed(failure(db_, code, path_));
    return Outcome::Done();
}

Outcome CaseRegister::moveVisit(std::int64_t visitId, const VisitChange &change) {
    const std::string toKey = CaseKey(change.details.caseId);
    WriteTransaction transaction(db_);
    if (transaction.begun() != SQLITE_OK)
        return Outcome::Failed(failure(db_, transaction.begun(), path_));
    if (const Outcome sound = checkBeforeWriting(db_, path_); !sound.ok())
        return sound;
    // The case the visit belongs to now is read before the move, because it is tidied up at the
    // end and could not be found through the visit any more.
    Statement from(db_, "SELECT case_ref FROM visits WHERE id = ?1");
    int code = from.bind(1, visitId).step();
    if (code == SQLITE_DONE)
        return Outcome::Failed("The visit to move is no longer in the case register.");
    if (code != SQLITE_ROW)
        return Outcome::Failed(failure(db_, code, path_));
    const std::int64_t earlierCase = from.integer(0);
    Statement addCase(db_, R"(INSERT INTO cases(case_id, case_key) SELECT ?1, ?2
                              WHERE NOT EXISTS (SELECT 1 FROM cases WHERE case_key = ?2))");
    Statement move(db_, "UPDATE visits SET case_ref = (SELECT id FROM cases WHERE case_key = ?1) "
                        "WHERE id = ?2");
    Statement openGate(db_, "INSERT INTO move_gate(visit_id) VALUES(?1)");
    // The order is fixed: the target case must exist before the visit can point to it, and the
    // gate must hold this visit's id before the update, or the trigger aborts it. The gate is
    // emptied at once, so nothing later in the transaction can move the visit again.
    if ((code = addCase.bind(1, ComposedText(change.details.caseId)).bind(2, toKey).step()) !=
            SQLITE_DONE ||
        (code = openGate.bind(1, visitId).step()) != SQLITE_DONE ||
        (code = move.bind(1, toKey).bind(2, visitId).step()) != SQLITE_DONE ||
        (code = execute(db_, "DELETE FROM move_gate")) != SQLITE_OK)
        return Outcome::Failed(failure(db_, code, path_));
    // The move is a revision of the visit like any other: when, by whom and why.
    if (const Outcome revised = addRevision(visitId, change); !revised.ok())
        return revised;
    // The case left behind is found no more by an informant only the moved visit had.
    Statement forget(db_, R"(DELETE FROM case_informants WHERE case_ref = ?1
                               AND informant NOT IN (SELECT r.informant FROM revisions r
                                 JOIN visits v ON v.id = r.visit_id WHERE v.case_ref = ?1))");
    // Names are compared with the revisions of the visits that remain, so this has to run after
    // the move. A name that another remaining visit also has is kept.
    if ((code = forget.bind(1, earlierCase).step()) != SQLITE_DONE)
        return Outcome::Failed(failure(db_, code, path_));
    // A case left without visits was only the mistyped identifier: it goes, with its record.
    Statement left(db_, "SELECT count(*) FROM visits WHERE case_ref = ?1");
    if ((code = left.bind(1, earlierCase).step()) != SQLITE_ROW)
        return Outcome::Failed(failure(db_, code, path_));
    // Also false when the corrected identifier has the same key as before: the visit then stays in
    // its case, and the call only adds a revision.
    if (left.integer(0) == 0) {
        Statement erase(db_, "DELETE FROM cases WHERE id = ?1");
        Statement record(db_, R"(INSERT INTO deletions(deleted_at, account, examiner, reason,
                                   visits) VALUES(?1, ?2, ?3, ?4, 0))");
        record.bind(1, utcNow()).bind(2, AccountName()).bind(3, change.details.examiner);
        record.bind(4, std::string("its only visit moved to the corrected identifier"));
        // The gate is open just for this one delete. The record is written in the same
        // transaction, so neither the deletion nor its record can be stored without the other.
        if ((code = execute(db_, "INSERT INTO deletion_gate VALUES(1)")) != SQLITE_OK ||
            (code = erase.bind(1, earlierCase).step()) != SQLITE_DONE ||
            (code = execute(db_, "DELETE FROM deletion_gate")) != SQLITE_OK ||
            (code = record.step()) != SQLITE_DONE)
            return Outcome::Failed(failure(db_, code, path_));
    }
    if ((code = transaction.commit()) != SQLITE_OK)
        return Outcome::Failed(failure(db_, code, path_));
    return Outcome::Done();
}

Outcome CaseRegister::deleteCase(const std::string &caseId, const CaseDeletion &why) {
    const std::string reason = TrimmedDetail(why.reason);
    if (reason.empty())
        return Outcome::Failed("A deletion needs its reason: it is kept in the register's record "
                               "of deletions.");
    {
        // The block ends the transaction and finalises its statements before VACUUM, which SQLite
        // refuses inside a transaction or while another statement is still running.
        WriteTransaction transaction(db_);
        if (transaction.begun() != SQLITE_OK)
            return Outcome::Failed(failure(db_, transaction.begun(), path_));
        // A deletion rewrites the whole file: never from damaged pages.
        if (const Outcome sound = checkIntegrity(db_, path_); !sound.ok())
            return sound;
        // The outer join keeps a case without visits in the result with a count of 0, while the
        // grouping gives no row at all for an unknown identifier. That is how the two are told
        // apart below.
        Statement count(db_, R"(SELECT count(v.id) FROM cases c LEFT JOIN visits v
                                  ON v.case_ref = c.id WHERE c.case_key = ?1 GROUP BY c.id)");
        int code = count.bind(1, CaseKey(caseId)).step();
        if (code == SQLITE_DONE)
            return Outcome::Failed("There is no case " + caseId + " in the case register.");
        if (code != SQLITE_ROW)
            return Outcome::Failed(failure(db_, code, path_));
        const std::int64_t visits = count.integer(0);
        // The record says when, who, why and how many: nothing of whom.
        Statement record(db_,
                         R"(INSERT INTO deletions(deleted_at, account, examiner, reason, visits)
                                 VALUES(?1, ?2, ?3, ?4, ?5))");
        record.bind(1, utcNow()).bind(2, AccountName()).bind(3, TrimmedDetail(why.examiner));
        record.bind(4, reason).bind(5, visits);
        Statement erase(db_, "DELETE FROM cases WHERE case_key = ?1");
        // Deleting the case cascades to its visits, and from them to their revisions, whose own
        // triggers also look for the gate. It must therefore be open before the delete and is
        // closed right after.
        if ((code = execute(db_, "INSERT INTO deletion_gate VALUES(1)")) != SQLITE_OK ||
            (code = erase.bind(1, CaseKey(caseId)).step()) != SQLITE_DONE ||
            (code = execute(db_, "DELETE FROM deletion_gate")) != SQLITE_OK ||
            (code = record.step()) != SQLITE_DONE)
            return Outcome::Failed(failure(db_, code, path_));
        if ((code = transaction.commit()) != SQLITE_OK)
            return Outcome::Failed(failure(db_, code, path_));
    }
    // The rows are gone; the file is rebuilt and the log emptied so that no page of the old
    // file still holds them. What fails from here on says that the case is deleted.
    if (const int code = execute(db_, "VACUUM"); code != SQLITE_OK)
        return Outcome::Failed(
            "The case " + caseId + " was deleted, but the file could not be rebuilt (" +
            sqlite3_errstr(code) +
            "), so traces of it may stay in the file until the next deletion rebuilds it.");
    int logPages = 0;
    int copied = 0;
    // In WAL mode VACUUM writes the rebuilt pages to the log, so the checkpoint has to follow it:
    // it copies them into the file and cuts the log to no length. It needs all other readers to be
    // finished and gives SQLITE_BUSY when one stays beyond the timeout.
    const int code =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logPages, &copied);
    if (code != SQLITE_OK)
        return Outcome::Failed(
            "The case " + caseId +
            " was deleted, but another copy of the program is reading the register, so traces of "
            "it stay in the file until that copy closes it and the register is opened again.");
    return Outcome::Done();
}

std::int64_t CaseRegister::changesElsewhere() const {
    // SQLite changes this number when another connection commits, not for this connection's own
    // writes. Only the comparison of two values read from the same register object means anything;
    // -1 stands for a failed read.
    Statement version(db_, "PRAGMA data_version");
    return version.step() == SQLITE_ROW ? version.integer(0) : -1;
}

Outcome CaseRegister::backUp(const QString &target) const {
    // A backup is what the user turns to after a damage: never a copy of damaged pages.
    if (const Outcome sound = checkIntegrity(db_, path_); !sound.ok())
        return sound;
    // Unlike a migration's copy, this leaves the register as it was. The copy takes the rows as
    // they stand, so it can itself be opened as a register.
    return copyRegister(db_, target);
}

namespace {
Outcome copyRegister(sqlite3 *db, const QString &target) {
    // The copy is built beside the target and renamed over it at the end. A failure on the way
    // leaves an earlier backup of that name untouched.
    const QString temporary = target + QStringLiteral(".part");
    // Removes what an interrupted copy may have left. `createPrivateFile` accepts an existing
    // file, so without this the old contents and mode would be reused.
    QFile::remove(temporary);
    if (const Outcome created = createPrivateFile(temporary); !created.ok())
        return created;
    sqlite3 *copy = nullptr;
    int code =
        sqlite3_open_v2(NativePath(temporary).constData(), &copy, SQLITE_OPEN_READWRITE, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_backup *backup = sqlite3_backup_init(copy, "main", db, "main");
        if (!backup) {
            // `sqlite3_backup_init` reports its failure on the destination connection, so the code
            // is read from `copy` and not from `db`.
            code = sqlite3_errcode(copy);
        } else {
            // With -1 all remaining pages are copied in one call. A busy or locked database is
            // tried again after 50 milliseconds; SQLITE_DONE or any other failure ends the loop.
            while ((code = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || code == SQLITE_LOCKED)
                sqlite3_sleep(50);
            // Called after a failure too, since it releases the backup. Its result replaces `code`
            // only when the copying was done, so an earlier failure is not hidden.
            const int finished = sqlite3_backup_finish(backup);
            if (code == SQLITE_DONE)
                code = finished;
        }
    }
    // Worded before the close, because `failure` may ask the connection for its message and must
    // not use it afterwards; a failed close gets its words from the code alone.
    const std::string reason = code == SQLITE_OK ? std::string() : failure(copy, code, target);
    const int closed = sqlite3_close(copy);
    if (code != SQLITE_OK || closed != SQLITE_OK) {
        QFile::remove(temporary);
        return Outcome::Failed(reason.empty() ? failure(nullptr, closed, target) : reason);
    }
    // The contents must be on disk before the rename. In the other order a power loss could leave
    // the backup's name on a file whose pages were never written.
    if (const Outcome synced = writeFileSynced(temporary); !synced.ok()) {
        QFile::remove(temporary);
        return Outcome::Failed(QStringLiteral("Cannot write the backup %1:\n%2.")
                                   .arg(shown(target), QString::fromStdString(synced.reason()))
                                   .toStdString());
    }
    if (::rename(NativePath(temporary).constData(), NativePath(target).constData()) != 0) {
        // The reason is copied before the temporary file is removed, as the removal may change
        // `errno`.
        const std::string error = std::strerror(errno);
        QFile::remove(temporary);
        return Outcome::Failed(QStringLiteral("Cannot write the backup %1:\n%2.")
                                   .arg(shown(target), QString::fromStdString(error))
                                   .toStdString());
    }
    return Outcome::Done();
}
} // namespace

QString DefaultCaseRegisterPath() {
    return QDir(UserDataFolder()).filePath(QString::fromLatin1(RegisterFileName));
}

} // namespace zalk
