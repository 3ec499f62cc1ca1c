#pragma once

#include "csv.h"
#include "entry_checks.h"
#include "outcome.h"
#include "worksheet_entries.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zalk {

struct BatchOptions {
    char delimiter = ',';
    std::string decimalSeparator = ".";
};

// Scores CSV rows: each row keeps its input cells and gains the report's figures, or an
// error that says why it was not scored. Rows are read as the worksheet's Compute reads
// its fields, with the same messages.
// How many whole raw sums a scale can give.
inline constexpr std::size_t WholeScaleSums = HighestScaleScore - LowestScaleScore + 1;

class BatchScorer {
  public:
    explicit BatchScorer(BatchOptions options);

    // Takes the header row; fails saying what is wrong with it ("lacks the required column
    // retrospective", "has the column prospective twice (columns 2 and 5)").
    Outcome setHeader(const CsvRecord &header);
    // Appends the output header line.
    void writeHeader(std::string &out) const;
    // Appends one output line for the record; true when it was scored. An entirely empty line
    // (common at the end of a hand-edited file) gives no output line and is counted apart.
    bool scoreRecord(const CsvRecord &record, std::string &out);
    // True (and counted) for an entirely empty line, which is neither a header nor a row.
    bool skipsBlankLine(const CsvRecord &record);

    std::size_t scoredRows() const { return scored_; }
    std::size_t rejectedRows() const { return rejected_; }
    std::size_t skippedBlankLines() const { return skipped_; }

  private:
    void appendInputCells(std::string &out, const std::vector<std::string> &cells) const;
    const std::string &figuresFor(double retrospective, double prospective);
    std::string formattedFigures(double retrospective, double prospective) const;
    // The row in the header's columns, so that figures and error stay in theirs.
    void appendRejected(std::string &out, std::vector<std::string> cells, const std::string &error);

    BatchOptions options_;
    std::vector<std::string> header_;
    FieldEntries entries_; // the worksheet's labels; each row's two entries go into rows 1 and 2
    std::size_t retrospectiveColumn_ = 0;
    std::size_t prospectiveColumn_ = 0;
    std::size_t scored_ = 0;
    std::size_t rejected_ = 0;
    std::size_t skipped_ = 0;
    // Scores depend on the two entries only; most files repeat the same few hundred pairs: every
    // pair of whole sums has its place in a table, other pairs are kept as they are met.
    std::vector<std::string> wholePairFigures_ =
        std::vector<std::string>(WholeScaleSums * WholeScaleSums);
    std::map<std::pair<double, double>, std::string> figureCache_;
};

// One CSV input's way through the scorer, record by record, as zalk-score --csv and the page
// take it: empty lines before the header are skipped, the header is checked and written, then
// every row is scored. A header that lacks a required column, or names one twice, stops it.
class BatchRun {
  public:
    explicit BatchRun(BatchOptions options) : scorer_(std::move(options)) {}

    // Appends what the record gives to `out`; false once the run has stopped.
    bool take(const CsvRecord &record, std::string &out);
    // After the last record: what stops the run, in words that follow the input's name ("has no
    // header row with the columns retrospective and prospective").
    Outcome finish() const;
    // True once a header problem has stopped the run: the rest of the input need not be read.
    bool stopped() const { return !stopped_.ok(); }
    const BatchScorer &scorer() const { return scorer_; }
    // The summary of the rows seen so far (see BatchSummary).
    std::string summary() const;

  private:
    BatchScorer scorer_;
    bool headerSeen_ = false;
    Outcome stopped_ = Outcome::Done();
};

// The names of the columns the scorer adds, in order.
const std::vector<std::string> &BatchOutputColumns();

// An input cell as it may be written out: cells that would start a spreadsheet formula (their
// first character other than blanks, line breaks and invisible format characters is =, +, -
// or @, also the full-width forms, or they start with a tab or line break) and are not plain
// numbers get a leading apostrophe.
std::string GuardFormula(const std::string &cell);

// A cell as an error message quotes it: line breaks and tabs as visible escapes (\r, \n, \t),
// and a long cell cut short with its length, so an error stays one short line.
std::string QuotedCell(const std::string &cell);

// The closing summary of a batch: "2 rows scored, 1 row rejected", with ", N empty lines
// skipped" only when there were some.
std::string BatchSummary(std::size_t scored, std::size_t rejected, std::size_t skippedBlankLines);

} // namespace zalk
