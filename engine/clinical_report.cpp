/*
 * Turns case details and scores into the text and figures a clinical document shows: header lines,
 * metadata, chart axis and provenance. The functions keep no state between calls. DocumentCase
 * reduces a document's sections to one CaseDetails, the type that CaseHeaderLines and MetadataFor
 * put into words. The date functions build on one another: IsIsoDate guards AgeInYears, whose
 * result UnlikelyAge holds against a limit and AssessedWithAge prints. CaseDatesProblem compares
 * dates as plain text, so it needs them well formed beforehand, and CaseDetailProblem expects text
 * that has been through TrimmedDetail.
 */
#include "clinical_report.h"

#include "number_format.h"
#include "program_config.h"
#include "program_version.h"
#include "results_report.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace zalk {

namespace {
constexpr int AxisStep = 10;

// Needs a line equal to the heading as a whole. Without one it gives end(), so LinesBeforeOutputs
// returns the full report and LinesFromOutputs nothing; either way the two halves together hold
// each line once.
std::vector<std::string>::const_iterator outputsStart(const std::vector<std::string> &lines) {
    return std::find(lines.begin(), lines.end(), OutputsHeading);
}

void appendPart(std::string &line, const std::string &label, const std::string &value) {
    if (value.empty())
        return;
    // The gap goes in only after an earlier part, so a header whose first value is missing does
    // not start with blanks.
    line += (line.empty() ? "" : "   ") + label + ": " + value;
}
} // namespace

bool CaseDetails::empty() const {
    return caseId.empty() && informantName.empty() && informantRelationship.empty() &&
           assessedOn.empty() && examiner.empty() && dateOfBirth.empty();
}

CaseDetails DocumentCase(const std::vector<ReportSection> &sections) {
    std::optional<CaseDetails> shared;
    for (const ReportSection &section : sections) {
        if (!section.hasChart)
            continue;
        if (!shared) {
            // The first charted section sets the details; later ones can only take fields away. A
            // cleared field stays empty, since a later value differs from the empty one and is
            // cleared again.
            shared = section.details;
            continue;
        }
        // Two empty identifiers count as equal, so sections without one are still merged field by
        // field.
        if (shared->caseId != section.details.caseId)
            return {};
        // One person's visits: what differs between them (the dates, the informant) is no
        // detail of the document as a whole.
        for (auto field :
             {&CaseDetails::informantName, &CaseDetails::informantRelationship,
              &CaseDetails::assessedOn, &CaseDetails::examiner, &CaseDetails::dateOfBirth})
            if ((*shared).*field != section.details.*field)
                ((*shared).*field).clear();
    }
    return shared.value_or(CaseDetails{});
}

std::vector<std::string> CasesOf(const std::vector<ReportSection> &sections) {
    std::vector<std::string> cases;
    std::vector<CaseDetails> seen;
    for (const ReportSection &section : sections) {
        if (!section.hasChart || std::find(seen.begin(), seen.end(), section.details) != seen.end())
            continue;
        seen.push_back(section.details);
        cases.push_back(section.details.caseId.empty()
                            ? (section.details.empty() ? "no case details"
                                                       : "details without a case identifier")
                            : section.details.caseId);
    }
    return cases;
}

std::vector<std::string> CaseHeaderLines(const CaseDetails &details) {
    std::string informant = details.informantName;
    // A relationship without a name stands bare, "daughter"; after a name it goes in brackets.
    if (!details.informantRelationship.empty())
        informant += informant.empty() ? details.informantRelationship
                                       : " (" + details.informantRelationship + ")";
    std::string first;
    appendPart(first, "Case", details.caseId);
    appendPart(first, "Informant", informant);
    std::string second;
    appendPart(second, "Born", details.dateOfBirth);
    appendPart(second, "Assessed", AssessedWithAge(details));
    appendPart(second, "Examiner", details.examiner);
    std::vector<std::string> lines;
    for (const std::string &line : {first, second})
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

DocumentMetadata MetadataFor(const CaseDetails &details) {
    DocumentMetadata metadata;
    metadata.title =
        std::string(ProgramTitle) + (details.caseId.empty() ? "" : " \u2013 " + details.caseId);
    metadata.subject =
        "ZALK proxy-rating scores with 95% limits" +
        (details.caseId.empty() ? std::string() : " for case " + details.caseId) +
        (details.assessedOn.empty() ? std::string() : ", assessed " + details.assessedOn);
    metadata.author = details.examiner;
    metadata.keywords = "ZALK, proxy rating, T scores, memory questionnaire";
    if (!details.caseId.empty())
        metadata.keywords += ", " + details.caseId;
    return metadata;
}

// The length is tested first, so the fixed positions read here exist, and the digit test comes
// before std::stoi, which would throw on letters.
bool IsIsoDate(const std::string &date) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (date[i] < '0' || date[i] > '9')
            return false;
    const int year = std::stoi(date.substr(0, 4));
    const int month = std::stoi(date.substr(5, 2));
    const int day = std::stoi(date.substr(8, 2));
    constexpr std::array<int, 12> monthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1)
        return false;
    // Century years are leap years only when divisible by 400: 2000-02-29 passes, while in 1900
    // February keeps its 28 days and the 29th is refused.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= monthDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

std::optional<int> AgeInYears(const std::string &born, const std::string &on) {
    // Once both are known to be YYYY-MM-DD, fixed width and zero padding make text order the same
    // as date order, so `on < born` needs no parsing.
    if (!IsIsoDate(born) || !IsIsoDate(on) || on < born)
        return std::nullopt;
    // Born 1950-08-15 and seen on 2026-03-01: 2026 - 1950 is 76, but "03-01" sorts before "08-15",
    // so the age is 75.
    const int years = std::stoi(on.substr(0, 4)) - std::stoi(born.substr(0, 4));
    // Month and day compared as written: the birthday not yet reached this year.
    return on.substr(5) < born.substr(5) ? years - 1 : years;
}

// Reports the first problem found. The comparisons are of text and mean something only for dates
// in YYYY-MM-DD form; the form itself is not checked here.
std::optional<std::string> CaseDatesProblem(const CaseDetails &details, const std::string &today) {
    const std::string &born = details.dateOfBirth;
    const std::string &assessed = details.assessedOn;
    if (!assessed.empty() && assessed > today)
        return "The assessment date " + assessed + " is after today, " + today + ".";
    if (!born.empty() && !assessed.empty() && born > assessed)
        return "The date of birth " + born + " is after the assessment date " + assessed + ".";
    // Can hold only when no assessment date is given: otherwise the checks above have already
    // established birth <= assessment <= today.
    if (!born.empty() && born > today)
        return "The date of birth " + born + " is after today, " + today + ".";
    return std::nullopt;
}

std::optional<int> UnlikelyAge(const CaseDetails &details, const std::string &today) {
    const std::optional<int> age =
        AgeInYears(details.dateOfBirth, details.assessedOn.empty() ? today : details.assessedOn);
    // The limit itself passes: 120 gives nothing, 121 is returned. A missing or malformed birth
    // date yields no age and so nothing to ask about.
    return age && *age > MostLikelyAge ? age : std::nullopt;
}

// Without an assessment date there is no age either, and the result is empty; CaseHeaderLines
// relies on that to leave the "Assessed" part out.
std::string AssessedWithAge(const CaseDetails &details) {
    const std::optional<int> age = AgeInYears(details.dateOfBirth, details.assessedOn);
    return details.assessedOn + (age ? " (age " + std::to_string(*age) + ")" : "");
}

std::optional<std::string> CaseDetailProblem(const std::string &text) {
    if (text.empty())
        return "is empty";
    if (CountCharacters(text) > MaxCaseDetailLength)
        return "is longer than " + std::to_string(MaxCaseDetailLength) + " characters";
    std::optional<std::string> problem;
    ForEachCharacter(text, [&](const Utf8Character &character, std::size_t) {
        const char32_t c = character.codePoint;
        // Line breaks are tested before control characters because LF, CR and U+0085 also fall in
        // the control ranges below and would get the less exact message.
        if (c == '\n' || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029)
            problem = "holds a line break";
        else if (!character.valid)
            problem = "is not UTF-8 text";
        else if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            problem = "holds a control character";
        // False as soon as a problem is set, so that the first one found is the one reported.
        return !problem;
    });
    return problem;
}

std::string TrimmedDetail(const std::string &text) {
    const auto first = text.find_first_not_of(" \t");
    // Text of blanks alone has to leave here: substr throws when its start is npos.
    if (first == std::string::npos)
        return {};
    // For "  AB " first is 2 and the last non-blank is 3, so the length is 3 - 2 + 1 = 2. Line
    // breaks are not trimmed; CaseDetailProblem reports them.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::size_t ReportLineIndent(const std::string &line) {
    const std::string notesLead = " " + std::string(NotesCaption) + " ";
    // rfind with position 0 tests the start of the line alone, so the caption further along in a
    // line does not count.
    if (line.rfind(notesLead, 0) == 0)
        return notesLead.size();
    // A line that is empty or all spaces gives npos, which min turns into the line's own length.
    return std::min(line.find_first_not_of(' '), line.size());
}

std::array<ProfileScale, 3> ProfileScales(const ScaleScores &scores) {
    return {
        {{"Retrospective", scores.Retrospective.T, scores.Retrospective.Lower,
          scores.Retrospective.Upper},
         {"Prospective", scores.Prospective.T, scores.Prospective.Lower, scores.Prospective.Upper},
         {"Total", scores.Total.T, scores.Total.Lower, scores.Total.Upper}}};
}

ProfileAxis ProfileAxisFor(const ScaleScores &scores) {
    ProfileAxis axis;
    for (const ProfileScale &scale : ProfileScales(scores)) {
        for (double value : {scale.t, scale.lower, scale.upper}) {
            // An infinite or NaN limit has no place on the axis, and converting it to int would be
            // undefined.
            if (!std::isfinite(value))
                continue;
            // floor, not a plain cast, keeps negative limits inside: -3 gives floor(-0.3) = -1 and
            // an axis from -10, where a cast would stop at 0.
            axis.low =
                std::min(axis.low, static_cast<int>(std::floor(value / AxisStep)) * AxisStep);
            // 93.2 gives ceil(9.32) = 10 and an axis up to 100; exactly 90 leaves it at 90.
            axis.high =
                std::max(axis.high, static_cast<int>(std::ceil(value / AxisStep)) * AxisStep);
        }
    }
    // Both ends are multiples of AxisStep, so the last tick falls exactly on the high end.
    for (int tick = axis.low; tick <= axis.high; tick += AxisStep)
        axis.ticks.push_back(tick);
    return axis;
}

std::vector<std::string> LinesBeforeOutputs(const std::vector<std::string> &lines) {
    return {lines.begin(), outputsStart(lines)};
}

std::vector<std::string> LinesFromOutputs(const std::vector<std::string> &lines) {
    return {outputsStart(lines), lines.end()};
}

std::string PageLabel(int page, int pageCount) {
    return "Page " + std::to_string(page) + " of " + std::to_string(pageCount);
}

// The reliabilities, standard error, degrees of freedom and variance come from constants, but
// "mean 50, SD 10" and "95%" are fixed words that must be edited by hand if the norms change.
std::vector<std::string> ProvenanceLines(const std::string &decimalSeparator) {
    const auto scale = [&](const char *name, const ScaleNorms &norms) {
        return std::string(name) + " reliability " +
               FormatFixed(norms.reliability, 1, 2, decimalSeparator);
    };
    const auto threeDecimals = [&](double value) {
        return FormatFixed(value, 1, 3, decimalSeparator);
    };
    return {
        "Made by " + std::string(ProgramName) + " " + std::string(ProgramVersion) + ", " +
            std::string(ProgramTitle) + ".",
        "Norms: reflected T scores (mean 50, SD 10) from power-transformed raw sums; 95% limits "
        "about the estimated true score; " +
            scale("Retrospective", RetrospectiveNorms) + ", " +
            scale("Prospective", ProspectiveNorms) + ", " + scale("Total", TotalNorms) + ".",
        "Difference: reliability against the normal distribution with standard error " +
            threeDecimals(DifferenceStandardError) + "; abnormality against Student's t with " +
            std::to_string(AbnormalityDegreesOfFreedom) + " degrees of freedom, divisor sqrt(" +
            FormatFixed(AbnormalityVariance, 1, 8, decimalSeparator) + ").",
    };
}

} // namespace zalk
