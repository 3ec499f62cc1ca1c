/*
 * Turns parsed CSV records into output lines: the input cells, then the score figures and an error
 * column. BatchRun takes the records in order, uses the first one that is not blank as the header,
 * and passes the later ones to BatchScorer. The scorer finds the two raw-sum columns once, then
 * checks each row against the worksheet's own entry rules and appends either its figures or a
 * rejection. A bad row costs only itself, while a bad header stops the run. Formatted figures are
 * kept between rows, because many rows share the same pair of sums.
 */
#include "batch_scoring.h"

#include "case_scoring.h"
#include "entry_checks.h"
#include "number_format.h"
#include "program_config.h"
#include "scale_scores.h"
#include "score_figures.h"
#include "utf8.h"
#include "worksheet_entries.h"
#include "worksheet_settings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

namespace zalk {

namespace {
// Bounds the memory spent on pairs outside the whole-number table; figuresFor empties the cache
// when it holds this many.
constexpr std::size_t FigureCacheLimit = 100000;
const std::string RetrospectiveColumn = "retrospective";
const std::string ProspectiveColumn = "prospective";

// A rejection as one line of the error column: its line breaks (carriage returns) joined with
// single blanks, and the cells it quotes quoted short and on one line.
std::string oneLine(std::string message, const std::vector<std::string> &quotedCells) {
    // Must run before the message is split at carriage returns below, or a return inside a quoted
    // cell would be taken for a line break of the message.
    for (const std::string &cell : quotedCells) {
        // The checks quote an entry as ShortenedForMessage shows it; its line breaks still need
        // showing.
        const std::string asQuoted = ShortenedForMessage(cell);
        const std::string quoted = QuotedCell(cell);
        // An empty search text would match at every position, so empty cells are passed over, as
        // are cells that read the same in both forms.
        if (cell.empty() || quoted == asQuoted)
            continue;
        // The search resumes behind the inserted text, so a replacement is not itself searched
        // again.
        for (auto at = message.find(asQuoted); at != std::string::npos;
             at = message.find(asQuoted, at + quoted.size()))
            message.replace(at, asQuoted.size(), quoted);
    }
    std::string line;
    // Splits at carriage returns, trims trailing blanks and drops empty parts: "A. ", "" and "B"
    // become "A. B". With no return left, `end` is the message's size and the next `start` lies
    // beyond it, which ends the loop.
    std::size_t start = 0;
    while (start <= message.size()) {
        const std::size_t end = std::min(message.find('\r', start), message.size());
        std::string part = message.substr(start, end - start);
        while (!part.empty() && part.back() == ' ')
            part.pop_back();
        if (!part.empty())
            line += (line.empty() ? "" : " ") + part;
        start = end + 1;
    }
    return line;
}

// Makes header names comparable: " Prospective " gives "prospective", and a cell of blanks gives
// an empty string. The unsigned char matters because tolower is undefined for negative values,
// which bytes above 127 can be.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Whether the header's text, split at `delimiter` instead, names both required columns: the
// file was written with the other delimiter.
bool namesBothColumnsWhenSplitAt(const std::vector<std::string> &header, char delimiter) {
    // The flags are kept across cells, since the names may lie in different ones. Read with a
    // comma, "case;retrospective;prospective" is one cell, and splitting it at the semicolon finds
    // both.
    bool retrospective = false;
    bool prospective = false;
    for (const std::string &cell : header) {
        std::size_t start = 0;
        while (start <= cell.size()) {
            const std::size_t end = std::min(cell.find(delimiter, start), cell.size());
            const std::string name = lowered(cell.substr(start, end - start));
            retrospective = retrospective || name == RetrospectiveColumn;
            prospective = prospective || name == ProspectiveColumn;
            start = end + 1;
        }
    }
    return retrospective && prospective;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Counts the digits from `at` on.
std::size_t digitsFrom(const std::string &text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

// An optional sign, digits with an optional point (or a point and digits), an optional exponent.
// A plain loop: a pattern matcher recursing once per character overflowed on long cells.
bool isPlainNumber(const std::string &cell) {
    // Trace of "-1.5e3": the sign moves `at` to 1, the whole digit to 2, the point and fraction to
    // 4, and the exponent to 6, the cell's size, so it is a number.
    std::size_t at = cell.empty() || (cell[0] != '+' && cell[0] != '-') ? 0 : 1;
    const std::size_t whole = digitsFrom(cell, at);
    at += whole;
    std::size_t fraction = 0;
    if (at < cell.size() && cell[at] == '.') {
        fraction = digitsFrom(cell, at + 1);
        at += 1 + fraction;
    }
    // Either side of the point may be empty, but not both: "5." and ".5" pass, "-" and "." do not.
    if (whole == 0 && fraction == 0)
        return false;
    if (at < cell.size() && (cell[at] == 'e' || cell[at] == 'E')) {
        std::size_t exponentAt = at + 1;
        if (exponentAt < cell.size() && (cell[exponentAt] == '+' || cell[exponentAt] == '-'))
            ++exponentAt;
        const std::size_t exponent = digitsFrom(cell, exponentAt);
        if (exponent == 0)
            return false;
        at = exponentAt + exponent;
    }
    // Anything left over makes it no number: "-1+2" stops at 2 of 4 characters, so GuardFormula
    // treats it as a formula.
    return at == cell.size();
}

// What a spreadsheet reads as the start of a formula: = + - @ and their full-width forms.
bool isFormulaStart(char32_t c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == 0xFF1D || c == 0xFF0B ||
           c == 0xFF0D || c == 0xFF20;
}

// What a spreadsheet may pass over before it reads a formula: every blank and line separator
// of Unicode, and the invisible format characters (zero-width space, joiners, direction marks,
// the byte-order mark, the soft hyphen).
bool isSkippedBeforeFormula(char32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0xAD ||
           c == 0x061C || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
}

bool startsFormula(const std::string &cell) {
    if (cell.empty())
        return false;
    // Unsigned, so that the first byte of a non-ASCII character compares as 0x80 or more and goes
    // on to be decoded, which the full-width signs and Unicode blanks need.
    const auto first = static_cast<unsigned char>(cell.front());
    // Most cells start with a digit or a letter: no need to read them.
    if (first < 0x80 && !isFormulaStart(first) && !isSkippedBeforeFormula(first))
        return false;
    // A leading tab or line break is enough by itself, whatever follows it.
    if (first == '\t' || first == '\r' || first == '\n')
        return true;
    bool formula = false;
    // Returning true moves on to the next character and false ends the walk, so the first
    // character that is not skipped decides. A cell of skipped characters alone, or one with a
    // malformed character at that place, is no formula.
    ForEachCharacter(cell, [&](const Utf8Character &character, std::size_t) {
        if (character.valid && isSkippedBeforeFormula(character.codePoint))
            return true;
        formula = character.valid && isFormulaStart(character.codePoint);
        return false;
    });
    return formula;
}

constexpr std::size_t ListedExtraCells = 10;
// Worded to follow both "has a header row that" and "the row", the two places that use it.
const std::string OversizedRecordText = "is longer than " + GroupedDigits(MaxCsvRecordBytes) +
                                        " bytes or " + GroupedDigits(MaxCsvRecordCells) + " cells";
} // namespace

// Built on first use. formattedFigures writes its cells by Figure number, so FigureFormats() has
// to list the columns in that same order.
const std::vector<std::string> &BatchOutputColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> names;
        for (const FigureFormat &format : FigureFormats())
            names.emplace_back(format.column);
        // The error column must stay last: formattedFigures ends with its empty cell, and
        // appendRejected fills it after the empty figures.
        names.emplace_back("error");
        return names;
    }();
    return columns;
}

// Puts an apostrophe before a cell a spreadsheet would run: "=A1" becomes "'=A1". Signed numbers
// also start like formulas but are kept as they are, even behind blanks, so "-5" and "  -5" stay
// usable as numbers.
std::string GuardFormula(const std::string &cell) {
    if (!startsFormula(cell))
        return cell;
    const std::size_t first = cell.find_first_not_of(' ');
    return first != std::string::npos && isPlainNumber(cell.substr(first)) ? cell : "'" + cell;
}

std::string QuotedCell(const std::string &cell) {
    std::string quoted;
    // Shortened first and escaped after, so that an escape is not cut in half; the result can be
    // longer than the shortened text.
    for (const char c : ShortenedForMessage(cell)) {
        if (c == '\r')
            quoted += "\\r";
        else if (c == '\n')
            quoted += "\\n";
        else if (c == '\t')
            quoted += "\\t";
        else
            quoted += c;
    }
    return quoted;
}

std::string BatchSummary(std::size_t scored, std::size_t rejected, std::size_t skippedBlankLines) {
    std::string summary = Counted(scored, "row", "rows") + " scored, " +
                          Counted(rejected, "row", "rows") + " rejected";
    if (skippedBlankLines > 0)
        summary += ", " + Counted(skippedBlankLines, "empty line", "empty lines") + " skipped";
    return summary;
}

// The entries are built once and only their texts change from row to row.
BatchScorer::BatchScorer(BatchOptions options)
    : options_(std::move(options)), entries_(ProgramFieldEntries({}, {})) {}

// Has to succeed before writeHeader or scoreRecord is used: both read the header kept here, and
// rows are read at the column positions found here.
Outcome BatchScorer::setHeader(const CsvRecord &header) {
    if (header.oversized)
        return Outcome::Failed("has a header row that " + OversizedRecordText);
    header_ = header.fields;
    std::vector<std::string> missing;
    for (const auto &required : {std::pair{&RetrospectiveColumn, &retrospectiveColumn_},
                                 std::pair{&ProspectiveColumn, &prospectiveColumn_}}) {
        const std::string &name = *required.first;
        std::vector<std::size_t> columns;
        // Gathers every match instead of stopping at the first, so that a repeated column is
        // refused rather than one of the two being picked silently. The message counts columns
        // from 1.
        for (std::size_t i = 0; i < header_.size(); ++i)
            if (lowered(header_[i]) == name)
                columns.push_back(i);
        if (columns.size() > 1)
            return Outcome::Failed("has the column " + name + " twice (columns " +
                                   std::to_string(columns[0] + 1) + " and " +
                                   std::to_string(columns[1] + 1) + ")");
        // A missing name does not return at once, so one message can report both.
        if (columns.empty())
            missing.push_back(name);
        else
            *required.second = columns[0];
    }
    if (missing.empty())
        return Outcome::Done();
    std::string problem =
        missing.size() > 1 ? "lacks the required columns " : "lacks the required column ";
    for (std::size_t i = 0; i < missing.size(); ++i)
        problem += (i > 0 ? " and " : "") + missing[i];
    const char other = options_.delimiter == ',' ? ';' : ',';
    if (namesBothColumnsWhenSplitAt(header_, other))
        problem += std::string(" (it has them when read with the delimiter '") + other +
                   "' instead of '" + options_.delimiter + "')";
    return Outcome::Failed(problem);
}

void BatchScorer::writeHeader(std::string &out) const {
    appendInputCells(out, header_);
    for (const std::string &column : BatchOutputColumns()) {
        out += options_.delimiter;
        out += column;
    }
    out += "\r\n";
}

void BatchScorer::appendInputCells(std::string &out, const std::vector<std::string> &cells) const {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += options_.delimiter;
        // GuardFormula returns a copy, so the common cell is tested first and written without one.
        if (startsFormula(cells[i]))
            AppendCsvField(out, GuardFormula(cells[i]), options_.delimiter);
        else
            AppendCsvField(out, cells[i], options_.delimiter);
    }
}

void BatchScorer::appendRejected(std::string &out, std::vector<std::string> cells,
                                 const std::string &error) {
    ++rejected_;
    // Fits the row to the header's width so the error lands in its own column: short rows are
    // padded with empty cells, long ones are cut, and an oversized record, passed with no cells,
    // becomes all empty.
    cells.resize(header_.size());
    appendInputCells(out, cells);
    // Each added column is opened by one delimiter, so one fewer than the columns leaves all the
    // figures empty and the next delimiter opens the error.
    out.append(BatchOutputColumns().size() - 1, options_.delimiter);
    out += options_.delimiter;
    AppendCsvField(out, error, options_.delimiter);
    out += "\r\n";
}

namespace {
// The table's place of a pair of whole raw sums a scale can give; none for any other pair.
std::optional<std::size_t> wholePairIndex(double retrospective, double prospective) {
    // NaN fails the comparisons and so gets no index.
    const auto whole = [](double value) {
        return value >= LowestScaleScore && value <= HighestScaleScore &&
               value == std::floor(value);
    };
    if (!whole(retrospective) || !whole(prospective))
        return std::nullopt;
    // Row by row: with sums from 8 to 40, 33 of them, the pair 20 and 30 has the place 12 * 33 +
    // 22 = 418.
    return static_cast<std::size_t>(retrospective - LowestScaleScore) * WholeScaleSums +
           static_cast<std::size_t>(prospective - LowestScaleScore);
}
} // namespace

// The reference is meant for immediate use, since a later call may clear the cache it points into.
const std::string &BatchScorer::figuresFor(double retrospective, double prospective) {
    if (const auto index = wholePairIndex(retrospective, prospective)) {
        std::string &figures = wholePairFigures_[*index];
        // Empty means not yet computed; a finished text holds at least its delimiters, so it
        // cannot be mistaken for that.
        if (figures.empty())
            figures = formattedFigures(retrospective, prospective);
        return figures;
    }
    const auto key = std::pair{retrospective, prospective};
    if (const auto cached = figureCache_.find(key); cached != figureCache_.end())
        return cached->second;
    // Clearing everything needs no record of what was used last; pairs that come again are simply
    // computed again.
    if (figureCache_.size() >= FigureCacheLimit)
        figureCache_.clear();
    return figureCache_.emplace(key, formattedFigures(retrospective, prospective)).first->second;
}

std::string BatchScorer::formattedFigures(double retrospective, double prospective) const {
    // "Too many steps" is a remark on the integration, not on the row: the figures stand.
    const ScaleScores scores = ComputeScaleScores(retrospective, prospective, {});
    std::string figures;
    // Each figure brings its leading delimiter, so the text can be put straight behind the input
    // cells.
    for (std::size_t i = 0; i < FigureCount; ++i) {
        figures += options_.delimiter;
        AppendCsvField(figures,
                       FormatFigure(scores, static_cast<Figure>(i), 1, options_.decimalSeparator),
                       options_.delimiter);
    }
    figures += options_.delimiter; // no error
    return figures;
}

// Counts as well as tests, so it must be asked once per record: BatchRun asks before the header,
// scoreRecord afterwards.
bool BatchScorer::skipsBlankLine(const CsvRecord &record) {
    if (!record.blank)
        return false;
    ++skipped_;
    return true;
}

// Returns true only for a scored row. The order of the checks matters: an oversized record has no
// cells worth reading, an open quote may have swallowed the cells behind it, and the cell count
// must match before cells are picked by position.
bool BatchScorer::scoreRecord(const CsvRecord &record, std::string &out) {
    if (skipsBlankLine(record))
        return false;
    const std::vector<std::string> &cells = record.fields;
    const auto line = [&record] { return "line " + std::to_string(record.line) + ": "; };
    if (record.oversized) {
        appendRejected(out, {}, line() + "the row " + OversizedRecordText + " and was not read");
        return false;
    }
    if (record.unterminatedQuote) {
        appendRejected(out, cells,
                       line() + "a quoted cell is not closed before the end of the file");
        return false;
    }
    if (cells.size() != header_.size()) {
        // Cells beyond the header go into the error, so nothing is lost without a word.
        std::string error = line() + "the row has " + Counted(cells.size(), "cell", "cells") +
                            ", the header has " + std::to_string(header_.size());
        if (cells.size() > header_.size()) {
            error += "; cells beyond the header:";
            // With a header of 4 cells and a row of 16, `listed` is 14: ten cells are quoted and
            // the error ends with "and 2 more".
            const std::size_t listed = std::min(cells.size(), header_.size() + ListedExtraCells);
            for (std::size_t i = header_.size(); i < listed; ++i)
                error += " [" + QuotedCell(cells[i]) + "]";
            if (listed < cells.size())
                error += " and " + std::to_string(cells.size() - listed) + " more";
        }
        appendRejected(out, cells, error);
        return false;
    }
    entries_[0].text = cells[retrospectiveColumn_];
    entries_[1].text = cells[prospectiveColumn_];
    // Hands back a pointer to the kept text rather than a copy; it is used below before another
    // row can change the cache.
    const CaseOutcome<const std::string *> outcome = ScoreCheckedEntries(
        entries_, ProgramWorksheetSettings.InputCount,
        [this](const EntryValues &values) { return &figuresFor(values[0], values[1]); });
    if (!outcome.accepted()) {
        // The raw texts go along so that oneLine can find them where the message quotes them.
        appendRejected(out, cells,
                       oneLine(outcome.rejection->text, {entries_[0].text, entries_[1].text}));
        return false;
    }
    ++scored_;
    appendInputCells(out, cells);
    out += *outcome.scored;
    out += "\r\n";
    return true;
}

// False tells the caller to stop reading, which happens only after a bad header. A rejected row
// still returns true.
bool BatchRun::take(const CsvRecord &record, std::string &out) {
    if (!stopped_.ok())
        return false;
    if (headerSeen_) {
        scorer_.scoreRecord(record, out);
        return true;
    }
    if (scorer_.skipsBlankLine(record))
        return true;
    // Set before the header is checked, so finish reports the header's own fault and not a missing
    // header.
    headerSeen_ = true;
    stopped_ = scorer_.setHeader(record);
    if (!stopped_.ok())
        return false;
    scorer_.writeHeader(out);
    return true;
}

// A header failure comes first; otherwise input that was empty or held only blank lines fails
// here. Rejected rows do not make the run fail.
Outcome BatchRun::finish() const {
    if (!stopped_.ok())
        return stopped_;
    if (!headerSeen_)
        return Outcome::Failed("has no header row with the columns retrospective and prospective");
    return Outcome::Done();
}

std::string BatchRun::summary() const {
    return BatchSummary(scorer_.scoredRows(), scorer_.rejectedRows(), scorer_.skippedBlankLines());
}

} // namespace zalk
