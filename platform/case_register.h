#pragma once

#include "case_history.h"
#include "outcome.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace zalk {

// What the register keeps of one Compute (its case identifier in `details`).
struct VisitToKeep {
    CaseDetails details;
    std::vector<std::string> notes;
    std::string retrospective; // the entries as typed
    std::string prospective;
    ScaleScores scores;
    std::vector<std::string> reportLines; // the report's text as computed
    std::string programVersion;
    std::string scoredAt;
};

// A case as a search lists it.
struct CaseEntry {
    std::string caseId;
    std::string informant; // of its latest visit
    int visits = 0;
    std::string lastDate;
};

// A change to a kept visit: its details (the case identifier stays but for a move), notes and
// report text as they are to read from now on, and why (required).
struct VisitChange {
    CaseDetails details;
    std::vector<std::string> notes;
    std::vector<std::string> reportLines;
    std::string reason;
};

// Why a case is deleted, and by whom beside the account: both kept in the register's record of
// deletions, with when and how many visits (never anything of the case itself).
struct CaseDeletion {
    std::string reason; // required
    std::string examiner;
};

// The user's case register: one SQLite file that keeps every Compute with a case identifier as
// a visit of that case. Nothing kept is changed in place (a change is a new revision of the
// visit); a deleted case leaves none of its bytes in the file. Two copies of the program can use
// one register at once. A damaged file, one made by a newer version or one that may not be
// written is reported and never written to.
class CaseRegister {
  public:
    ~CaseRegister();
    CaseRegister(const CaseRegister &) = delete;
    CaseRegister &operator=(const CaseRegister &) = delete;

    // Opens the register at `path`; makes it (mode 0600) when there is none yet and `make` says
    // so, and otherwise says there is none. A file that is not a register (another program's
    // database) or was made by a newer version is refused before anything is written.
    // - Read opens the file read-only: an archived or read-only register lists, shows and
    //   exports, and nothing in the file changes, not even its version;
    // - Write brings a register of an earlier version up to date, after a check and a copy
    //   beside it;
    // - WriteWhereAllowed reads a register the user has made read-only and writes any other.
    enum class Missing { Make, Fail };
    enum class Access { Read, Write, WriteWhereAllowed };
    static Result<std::unique_ptr<CaseRegister>>
    Open(const QString &path, Missing missing = Missing::Make, Access access = Access::Write);

    // Checks every page as SQLite does (`quick_check`); says the register is damaged if one is.
    // Keeps and revisions check it themselves when it is small or its last check is over a day
    // old; a deletion and a backup always do.
    Outcome check() const;

    const QString &path() const { return path_; }

    // Keeps a scored case as a visit of its case; when this returns, the visit is on disk. Each
    // write records its time (UTC, to the second) and the operating-system account; the examiner
    // is the one in the details.
    Result<std::int64_t> keep(const VisitToKeep &visit);

    // Cases whose identifier, or an informant of one of their visits, starts with `prefix`
    // (in any letter case and form, in any script), by identifier; at most `limit`. A case is
    // found by its identifier in any letter case and form too, and shown as first typed.
    Result<std::vector<CaseEntry>> find(const std::string &prefix, int limit) const;

    // Every visit of a case, each with all its revisions, in the order of their dates.
    Result<std::vector<CaseVisit>> visitsOf(const std::string &caseId) const;

    // Adds a revision to a kept visit; fails without a reason.
    Outcome revise(std::int64_t visitId, const VisitChange &change);

    // Moves a kept visit to the case `change` names (its identifier corrected), as a revision
    // with `change`'s details and reason. A case the move leaves without visits goes, with a
    // record of its deletion.
    Outcome moveVisit(std::int64_t visitId, const VisitChange &change);

    // Erases a case and all its visits, and rewrites the file so that nothing of them is left;
    // a record of the deletion stays. Fails without a reason.
    Outcome deleteCase(const std::string &caseId, const CaseDeletion &why);

    // Writes a consistent copy of the register to `target` (replaced whole).
    Outcome backUp(const QString &target) const;

    // A number that changes when another connection (another copy of the program, zalk-score)
    // has changed the register since it was last asked; -1 when it cannot be read.
    std::int64_t changesElsewhere() const;

  private:
    CaseRegister(QString path, sqlite3 *db) : path_(std::move(path)), db_(db) {}
    static Result<std::unique_ptr<CaseRegister>> openForReading(const QString &path);
    static Outcome noRegisterYet(const QString &path);
    // Inside a write: the visit's next revision.
    Outcome addRevision(std::int64_t visitId, const VisitChange &change);
    // `sql` with its {key} placeholders as this register's version has them.
    std::string keyed(std::string sql) const;
    QString path_;
    sqlite3 *db_;
    int version_ = 0;
};

// Where the register is kept unless the user names another file: beside the data file in the
// user's data folder (~/.local/share/ziredevev/case-register.sqlite), which is made 0700.
QString DefaultCaseRegisterPath();

} // namespace zalk
