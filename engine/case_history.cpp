/*
 * Turns one case's kept visits into comparison text, document sections, CSV, JSON and a terminal
 * listing. Visits are numbered by their place in the vector and each is compared with the one
 * before it. The output functions take that order as given, so SortVisits has to run first where
 * date order matters. CSV and JSON both draw their cells from cellsOf, which also supplies the
 * column names. A visit must hold at least one revision, because current() reads the last one.
 */
#include "case_history.h"

#include "batch_scoring.h"
#include "csv.h"
#include "json_text.h"
#include "number_format.h"
#include "score_figures.h"

#include <algorithm>
#include <cmath>

namespace zalk {

namespace {
constexpr std::array<const char *, 3> ScaleNames = {"Retrospective", "Prospective", "Total"};
// Same index order as ScaleNames and scalesOf. A swap would still compile but would judge one
// scale's change by another's limit.
constexpr std::array<double, 3> Reliabilities = {
    RetrospectiveNorms.reliability, ProspectiveNorms.reliability, TotalNorms.reliability};

std::array<ScaleResult, 3> scalesOf(const ScaleScores &scores) {
    return {scores.Retrospective, scores.Prospective, scores.Total};
}

std::string whole(double value) {
    return std::to_string(static_cast<long long>(std::llround(value)));
}

// whole() brings its own minus sign, so only zero and gains get one added: 3 gives "+3", 0 gives
// "+0", -4 gives "-4".
std::string signedWhole(double value) {
    return (value >= 0 ? "+" : "") + whole(value);
}

std::string twoDecimals(double value) {
    return FormatFixed(value, 0, 2, ".");
}

// Text as wide as the column or wider is returned uncut with no blank after it, so a width must
// leave room for the longest cell. The width counts bytes, not characters.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string joined(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

// The cells of one visit in the order of CaseHistoryColumns(): text first, then the figures.
struct VisitCells {
    std::vector<std::pair<std::string, std::string>> text;
    std::vector<std::pair<std::string, std::string>> figures;
};

// Who made a revision: the examiner given and the account it was made under.
std::string authorOf(const VisitRevision &revision) {
    const std::string &examiner = revision.details.examiner;
    // With both known this reads "A (account b)". An account alone keeps its label, and with
    // neither the result is empty, which makes revisionLines leave out " by ".
    if (revision.account.empty())
        return examiner;
    return examiner.empty() ? "account " + revision.account
                            : examiner + " (account " + revision.account + ")";
}

// One revision of a visit as a row: the case details, notes and author of that revision.
VisitCells cellsOf(const std::string &caseId, const CaseVisit &visit, std::size_t number,
                   const VisitRevision &now) {
    VisitCells cells;
    // VisitAge reads the current revision, so a copy holding only this revision gives the age by
    // this revision's own dates. Passing the visit itself would show an older row with the age
    // from later dates.
    CaseVisit asRevised = visit;
    asRevised.revisions = {now};
    // current_revision compares addresses, not contents, so `now` must refer to an element of
    // visit.revisions; a copy of the latest one would be marked 0. CaseHistoryJson picks cells out
    // by these names, so renaming one means changing it there too.
    cells.text = {{"case_id", caseId},
                  {"visit", std::to_string(number)},
                  {"revision", std::to_string(now.number)},
                  {"current_revision", &now == &visit.current() ? "1" : "0"},
                  {"revised_at", now.madeAt},
                  {"account", now.account},
                  {"reason", now.reason},
                  {"assessed_on", now.details.assessedOn},
                  {"date_of_birth", now.details.dateOfBirth},
                  {"age", VisitAge(asRevised)},
                  {"informant", now.details.informantName},
                  {"relationship", now.details.informantRelationship},
                  {"examiner", now.details.examiner},
                  {"scored_at", visit.scoredAt},
                  {"program_version", visit.programVersion},
                  {"notes", joined(now.notes)},
                  {"retrospective", visit.retrospective},
                  {"prospective", visit.prospective}};
    for (std::size_t f = 0; f < FigureCount; ++f)
        cells.figures.emplace_back(std::string(FigureFormats()[f].column),
                                   FormatFigure(visit.scores, static_cast<Figure>(f), 0, "."));
    return cells;
}

// Every revision of every visit, when and by whom it was made and why: the record of the
// case's keeping and amendments.
std::vector<std::string> revisionLines(const std::vector<CaseVisit> &visits) {
    std::vector<std::string> lines;
    for (std::size_t v = 0; v < visits.size(); ++v)
        for (const VisitRevision &revision : visits[v].revisions) {
            const std::string author = authorOf(revision);
            // Visit numbers match the rows of the comparison table. Revision 1 is listed as
            // "kept", later ones as "revision 2" and so on, with the reason after a colon when
            // there is one.
            lines.push_back("   Visit " + std::to_string(v + 1) + " (" + VisitDate(visits[v]) +
                            "), " +
                            (revision.number > 1 ? "revision " + std::to_string(revision.number)
                                                 : std::string("kept")) +
                            ", " + revision.madeAt + (author.empty() ? "" : " by " + author) +
                            (revision.reason.empty() ? "" : ": " + revision.reason));
        }
    return lines;
}

bool amended(const std::vector<CaseVisit> &visits) {
    // A second revision on one visit is enough to make the whole document "Amended".
    return std::any_of(visits.begin(), visits.end(),
                       [](const CaseVisit &visit) { return visit.revisions.size() > 1; });
}
} // namespace

std::string TWithLimits(const ScaleResult &scale) {
    return whole(scale.T) + " (" + whole(scale.Lower) + " to " + whole(scale.Upper) + ")";
}

std::string VisitAge(const CaseVisit &visit) {
    const std::optional<int> age =
        AgeInYears(visit.current().details.dateOfBirth, visit.current().details.assessedOn);
    return age ? std::to_string(*age) : std::string();
}

std::string VisitDate(const CaseVisit &visit) {
    const std::string &assessed = visit.current().details.assessedOn;
    // Without an assessment date the first ten characters of scoredAt stand in, the length of a
    // year-month-day date without the time.
    return assessed.empty() ? visit.scoredAt.substr(0, 10) : assessed;
}

void SortVisits(std::vector<CaseVisit> &visits) {
    std::stable_sort(visits.begin(), visits.end(), [](const CaseVisit &a, const CaseVisit &b) {
        const std::string dateA = VisitDate(a);
        const std::string dateB = VisitDate(b);
        // Dates are compared as text, which follows the calendar only while they are written year
        // first with padded months and days. Visits on the same date fall back to the lower id
        // first.
        return dateA != dateB ? dateA < dateB : a.id < b.id;
    });
}

double ChangeLimit(double reliability) {
    // 10 is the standard deviation of T scores. With a reliability of 0.92 the root is sqrt(0.16)
    // = 0.4, so the limit is 19.6 x 0.4 = 7.84. A reliability above 1 would give NaN, and no
    // change would then be flagged.
    return 1.96 * 10 * std::sqrt(2 * (1 - reliability));
}

std::array<ScaleChange, 3> CompareVisits(const ScaleScores &earlier, const ScaleScores &later) {
    const auto before = scalesOf(earlier);
    const auto after = scalesOf(later);
    std::array<ScaleChange, 3> changes;
    for (std::size_t s = 0; s < changes.size(); ++s) {
        changes[s].change = after[s].T - before[s].T;
        changes[s].limit = ChangeLimit(Reliabilities[s]);
        // Falls count as well as gains, and a change equal to the limit is not flagged. The test
        // uses the unrounded change: against a limit of 7.84, a change of 7.6 prints as "+8" but
        // gets no star.
        changes[s].flagged = std::fabs(changes[s].change) > changes[s].limit;
    }
    return changes;
}

std::vector<std::string> CaseComparisonLines(const std::vector<CaseVisit> &visits) {
    // Holds a cell such as "43 (38 to 51) +12*", 18 characters, with three blanks to spare before
    // the next column.
    constexpr std::size_t ScaleWidth = 21;
    std::vector<std::string> lines = {
        " COMPARISON OVER VISITS:",
        " T scores with 95% limits, and the change from the visit before", "",
        " " + padded("Visit", 7) + padded("Date", 12) + padded("Age", 5) +
            padded(ScaleNames[0], ScaleWidth) + padded(ScaleNames[1], ScaleWidth) + ScaleNames[2]};
    for (std::size_t v = 0; v < visits.size(); ++v) {
        const auto scales = scalesOf(visits[v].scores);
        std::array<std::string, 3> cells;
        for (std::size_t s = 0; s < 3; ++s)
            cells[s] = TWithLimits(scales[s]);
        // The first visit has nothing before it, so its cells show no change.
        if (v > 0) {
            const auto changes = CompareVisits(visits[v - 1].scores, visits[v].scores);
            for (std::size_t s = 0; s < 3; ++s)
                cells[s] += " " + signedWhole(changes[s].change) + (changes[s].flagged ? "*" : "");
        }
        std::string row = " " + padded(std::to_string(v + 1), 7) +
                          padded(VisitDate(visits[v]), 12) + padded(VisitAge(visits[v]), 5);
        row += padded(cells[0], ScaleWidth) + padded(cells[1], ScaleWidth) + cells[2];
        lines.push_back(row);
    }
    std::string limits;
    for (std::size_t s = 0; s < 3; ++s)
        limits += std::string(s ? ", " : "") + ScaleNames[s] + " " +
                  twoDecimals(ChangeLimit(Reliabilities[s])) + " (r " +
                  twoDecimals(Reliabilities[s]) + ")";
    lines.push_back("");
    // The formula is spelled out here and in ChangeProvenance as text; both must be changed along
    // with ChangeLimit, or the document would explain a different rule from the one applied.
    lines.push_back(
        " * The change exceeds the 95% limit for a difference between two T scores of the "
        "scale, 1.96 x 10 x sqrt(2 x (1 - r)): " +
        limits + ".");
    const std::vector<std::string> revisions = revisionLines(visits);
    // The signature block names the examiner of the last visit in the list. back() on an empty
    // vector is undefined, hence the test.
    const std::string examiner = visits.empty() ? "" : visits.back().current().details.examiner;
    lines.insert(lines.end(), {"", "", " SIGNATURE:", " Examiner: " + examiner,
                               std::string(" Status: ") + (amended(visits) ? "Amended" : "Final")});
    if (!revisions.empty()) {
        lines.push_back(" Record:");
        lines.insert(lines.end(), revisions.begin(), revisions.end());
    }
    lines.insert(lines.end(), {"", " Date: ____________________", "",
                               " Signature: ________________________________________"});
    return lines;
}

std::string ChangeProvenance() {
    return "Change between visits flagged beyond 1.96 x 10 x sqrt(2 x (1 - r)), r the scale's "
           "reliability above.";
}

std::vector<ReportSection> CaseDocumentSections(const std::vector<CaseVisit> &visits) {
    std::vector<ReportSection> sections;
    for (const CaseVisit &visit : visits) {
        ReportSection section;
        section.scoredAt = visit.scoredAt;
        section.lines = visit.current().reportLines;
        section.scores = visit.scores;
        // Compares the latest text with the first one kept. A revision that changed only details
        // or notes does not count as edited, nor does one that restored the first text.
        section.edited = visit.current().reportLines != visit.revisions.front().reportLines;
        section.details = visit.current().details;
        section.provenanceNote = ChangeProvenance();
        sections.push_back(std::move(section));
    }
    ReportSection closing;
    closing.hasChart = false;
    closing.lines = CaseComparisonLines(visits);
    if (!visits.empty())
        closing.details = visits.back().current().details;
    closing.provenanceNote = ChangeProvenance();
    sections.push_back(std::move(closing));
    return sections;
}

const std::vector<std::string> &CaseHistoryColumns() {
    static const std::vector<std::string> columns = [] {
        // A dummy visit is run through cellsOf so that the header cannot drift from the rows. It
        // needs one revision for current(), and its values follow the member order of CaseVisit,
        // so a member added there must be matched here.
        const CaseVisit empty{0, {}, {}, {}, {}, {}, {VisitRevision{}}};
        const VisitCells cells = cellsOf({}, empty, 1, empty.current());
        std::vector<std::string> names;
        for (const auto &[name, value] : cells.text)
            names.push_back(name);
        for (const auto &[name, value] : cells.figures)
            names.push_back(name);
        return names;
    }();
    return columns;
}

std::string CaseHistoryCsv(const std::vector<CaseVisit> &visits) {
    std::string out;
    for (std::size_t c = 0; c < CaseHistoryColumns().size(); ++c) {
        if (c)
            out += ',';
        AppendCsvField(out, CaseHistoryColumns()[c], ',');
    }
    out += '\n';
    for (std::size_t v = 0; v < visits.size(); ++v) {
        // The case id comes from the visit's current revision, so all rows of a visit carry the
        // same id.
        const std::string &caseId = visits[v].current().details.caseId;
        for (const VisitRevision &revision : visits[v].revisions) {
            const VisitCells cells = cellsOf(caseId, visits[v], v + 1, revision);
            bool first = true;
            for (const auto &[name, value] : cells.text) {
                if (!first)
                    out += ',';
                first = false;
                // Text cells can hold what a user typed, so they are guarded before CSV quoting;
                // the figures below come from FormatFigure and need no guard.
                AppendCsvField(out, GuardFormula(value), ',');
            }
            for (const auto &[name, value] : cells.figures) {
                out += ',';
                AppendCsvField(out, value, ',');
            }
            out += '\n';
        }
    }
    return out;
}

namespace {
// A revision's own part in the JSON history: its number, when, by whom and why, and the
// details, notes and report it gave the visit.
std::string revisionJson(const VisitRevision &revision) {
    const CaseDetails &details = revision.details;
    return "{\"revision\":" + std::to_string(revision.number) +
           ",\"revised_at\":" + JsonString(revision.madeAt) +
           ",\"account\":" + JsonString(revision.account) +
           ",\"examiner\":" + JsonString(details.examiner) +
           ",\"reason\":" + JsonString(revision.reason) +
           ",\"assessed_on\":" + JsonString(details.assessedOn) +
           ",\"date_of_birth\":" + JsonString(details.dateOfBirth) +
           ",\"informant\":" + JsonString(details.informantName) +
           ",\"relationship\":" + JsonString(details.informantRelationship) +
           ",\"notes\":" + JsonStrings(revision.notes) +
           ",\"report\":" + JsonStrings(revision.reportLines) + "}";
}
} // namespace

std::string CaseHistoryJson(const std::string &caseId, const std::vector<CaseVisit> &visits) {
    std::string out = "{\"schema_version\":" + std::to_string(CaseHistoryJsonVersion) +
                      ",\"case_id\":" + JsonString(caseId) + ",\"visits\":[";
    for (std::size_t v = 0; v < visits.size(); ++v) {
        const VisitCells cells = cellsOf(caseId, visits[v], v + 1, visits[v].current());
        out += v ? ",\n{" : "\n{";
        bool first = true;
        for (const auto &[name, value] : cells.text) {
            // The case id already stands at the top, notes are written below as an array instead
            // of one joined string, and current_revision would be 1 for every visit, since the
            // current revision is the one passed.
            if (name == "case_id" || name == "notes" || name == "current_revision")
                continue;
            // These go out without quotes. An unknown age is an empty cell, which would leave
            // invalid JSON, so it becomes null.
            const bool number =
                name == "visit" || name == "revision" || (name == "age" && !value.empty());
            out += (first ? "" : ",") + JsonString(name) + ":" +
                   (number          ? value
                    : name == "age" ? "null"
                                    : JsonString(value));
            first = false;
        }
        // Figures are written bare, which relies on cellsOf formatting them with a point whatever
        // separator the reports use.
        for (const auto &[name, value] : cells.figures)
            out += "," + JsonString(name) + ":" + value;
        out += ",\"notes\":" + JsonStrings(visits[v].current().notes);
        out += ",\"report\":" + JsonStrings(visits[v].current().reportLines);
        out += ",\"revisions\":[";
        for (std::size_t r = 0; r < visits[v].revisions.size(); ++r)
            out += (r ? "," : "") + revisionJson(visits[v].revisions[r]);
        out += "]}";
    }
    return out + "\n]}\n";
}

std::string CaseHistoryText(const std::string &caseId, const std::vector<CaseVisit> &visits) {
    std::string out = "Case " + caseId + ": " + Counted(visits.size(), "visit", "visits") + "\n";
    for (std::size_t v = 0; v < visits.size(); ++v) {
        const auto scales = scalesOf(visits[v].scores);
        const std::string age = VisitAge(visits[v]);
        // Nine places hold "age 71" and a gap; an unknown age leaves them blank, so the scores
        // stay aligned.
        out += padded(std::to_string(v + 1), 4) + padded(VisitDate(visits[v]), 12) +
               padded(age.empty() ? "" : "age " + age, 9);
        for (std::size_t s = 0; s < 3; ++s)
            out += std::string(s ? "  " : "") + ScaleNames[s] + " " + TWithLimits(scales[s]);
        if (visits[v].revisions.size() > 1)
            out += "  (revision " + std::to_string(visits[v].current().number) + ")";
        out += "\n";
    }
    return out;
}

} // namespace zalk
