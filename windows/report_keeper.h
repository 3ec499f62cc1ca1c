#pragma once

#include "case_register.h"
#include "clinical_report.h"
#include "outcome.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zalk {

// The results window's side of the case register: whether the user turned keeping on (off until
// they do, remembered beside the register), and which of the window's reports are kept as which
// visit. A report is kept once it has a case identifier; a later change of its case details is a
// new revision of that visit.
class ReportKeeper {
  public:
    explicit ReportKeeper(QString registerPath);

    const QString &registerPath() const { return registerPath_; }
    bool turnedOn() const;
    Outcome turnOn(bool on);

    // What the window knows of a report that the document does not: the entries as typed and
    // the notes' lines. Called as each report is appended, in order.
    void addReport(const std::string &retrospective, const std::string &prospective,
                   const std::vector<std::string> &notes);
    void clear() { reports_.clear(); }

    // Asked when a kept report's case identifier changes: true moves its visit to the case now
    // named (the identifier was mistyped), false keeps it under both.
    using MoveQuestion =
        std::function<bool(const std::string &earlierCase, const std::string &caseNow)>;

    // Keeps report `index` (as `section` now has it) when keeping is on and it has a case
    // identifier; a report kept before gains a revision when its details changed, and its visit
    // moves to another case or is kept under both as `moveToCaseNow` answers. What was done, in
    // words for the status line; nothing when there was nothing to do.
    Result<std::string> keep(std::size_t index, const ReportSection &section,
                             const MoveQuestion &moveToCaseNow);

    // The register, opened (and made) when first needed; nothing after saying why.
    Result<CaseRegister *>
    openRegister(CaseRegister::Missing missing = CaseRegister::Missing::Make);

  private:
    struct KeptReport {
        std::string retrospective;
        std::string prospective;
        std::vector<std::string> notes;
        std::int64_t visitId = 0; // 0 until kept
        CaseDetails keptDetails;
    };
    QString registerPath_;
    std::unique_ptr<CaseRegister> register_;
    std::vector<KeptReport> reports_;
};

// The words of the screen shown when the user turns keeping on: what is kept, where, and that
// it identifies people.
std::string KeepingExplanation(const QString &registerPath);

} // namespace zalk
