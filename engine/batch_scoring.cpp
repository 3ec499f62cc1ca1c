#include "batch_scoring.h"

#include "dialogs.h"
#include "number_format.h"
#include "program_config.h"
#include "scale_scores.h"
#include "worksheet_entries.h"
#include "worksheet_settings.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace zalk {

namespace {
constexpr std::size_t FigureCacheLimit = 100000;
const std::string RetrospectiveColumn = "retrospective";
const std::string ProspectiveColumn = "prospective";

// Keeps the entry checks' messages as one line each instead of showing them.
class CollectingDialogs : public Dialogs {
public:
    CollectingDialogs() : previous_(&CurrentDialogs()) { SetDialogs(this); }
    ~CollectingDialogs() override { SetDialogs(previous_ == this ? nullptr : previous_); }
    void warning(const std::string &text) override { keep(text); }
    void information(const std::string &text) override { keep(text); }
    bool confirm(const std::string &text) override {
        keep(text);
        return false;
    }
    void beep() override {}
    void error(const std::string &text) override { keep(text); }
    std::string text;

private:
    void keep(const std::string &message) {
        std::string line;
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
        text += (text.empty() ? "" : " ") + line;
    }
    Dialogs *previous_;
};

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

bool isPlainNumber(const std::string &cell) {
    static const std::regex number(R"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");
    return std::regex_match(cell, number);
}
} // namespace

const std::vector<std::string> &BatchOutputColumns() {
    static const std::vector<std::string> columns = {
        "t_retrospective",   "lower_retrospective", "upper_retrospective",
        "t_prospective",     "lower_prospective",   "upper_prospective",
        "t_total",           "lower_total",         "upper_total",
        "p_two_tailed",      "p_one_tailed",        "abnormal_absolute_percent",
        "abnormal_directional_percent", "error"};
    return columns;
}

std::string GuardFormula(const std::string &cell) {
    if (cell.empty() || std::string_view("=+-@\t\r").find(cell.front()) == std::string_view::npos)
        return cell;
    return isPlainNumber(cell) ? cell : "'" + cell;
}

BatchScorer::BatchScorer(BatchOptions options) : options_(std::move(options)) {
    for (std::size_t k = 0; k < entries_.size(); ++k)
        entries_[k].label = std::string(InputLabels[k]);
}

std::vector<std::string> BatchScorer::setHeader(const CsvRecord &header) {
    header_ = header.fields;
    std::vector<std::string> missing;
    for (const auto &[name, column] : {std::pair{&RetrospectiveColumn, &retrospectiveColumn_},
                                       std::pair{&ProspectiveColumn, &prospectiveColumn_}}) {
        const auto found = std::find_if(header_.begin(), header_.end(),
                                        [&](const std::string &cell) { return lowered(cell) == *name; });
        if (found == header_.end())
            missing.push_back(*name);
        else
            *column = static_cast<std::size_t>(found - header_.begin());
    }
    return missing;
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
        AppendCsvField(out, GuardFormula(cells[i]), options_.delimiter);
    }
}

void BatchScorer::appendRejected(std::string &out, const std::vector<std::string> &cells,
                                 const std::string &error) {
    ++rejected_;
    appendInputCells(out, cells);
    out.append(BatchOutputColumns().size() - 1, options_.delimiter);
    out += options_.delimiter;
    AppendCsvField(out, error, options_.delimiter);
    out += "\r\n";
}

const std::string &BatchScorer::figuresFor(double retrospective, double prospective) {
    const auto key = std::pair{retrospective, prospective};
    if (const auto cached = figureCache_.find(key); cached != figureCache_.end())
        return cached->second;
    if (figureCache_.size() >= FigureCacheLimit)
        figureCache_.clear();
    const ScaleScores s = ComputeScaleScores(retrospective, prospective);
    const std::string &sep = options_.decimalSeparator;
    std::string figures;
    const auto add = [&](double value, int decimals) {
        figures += options_.delimiter;
        AppendCsvField(figures, FormatFixed(value, 1, decimals, sep), options_.delimiter);
    };
    for (const ScaleResult *scale : {&s.Retrospective, &s.Prospective, &s.Total}) {
        add(scale->T, 0);
        add(scale->Lower, 0);
        add(scale->Upper, 0);
    }
    add(s.DifferenceTwoTailed, 5);
    add(s.DifferenceOneTailed, 5);
    add(s.AbnormalAbsolute * 100, 4);
    add(s.AbnormalDirectional * 100, 4);
    figures += options_.delimiter; // no error
    return figureCache_.emplace(key, std::move(figures)).first->second;
}

bool BatchScorer::skipsBlankLine(const CsvRecord &record) {
    if (!record.blank)
        return false;
    ++skipped_;
    return true;
}

bool BatchScorer::scoreRecord(const CsvRecord &record, std::string &out) {
    if (skipsBlankLine(record))
        return false;
    const std::vector<std::string> &cells = record.fields;
    if (record.unterminatedQuote) {
        appendRejected(out, cells, "line " + std::to_string(record.line) +
                                       ": a quoted cell is not closed before the end of the file");
        return false;
    }
    if (cells.size() != header_.size()) {
        // The row keeps the header's columns so that the figures and the error stay in theirs;
        // cells beyond the header go into the error, so nothing is lost.
        std::vector<std::string> aligned = cells;
        aligned.resize(header_.size());
        std::string error = "line " + std::to_string(record.line) + ": the row has " +
                            std::to_string(cells.size()) + " cells, the header has " +
                            std::to_string(header_.size());
        if (cells.size() > header_.size()) {
            error += "; cells beyond the header:";
            for (std::size_t i = header_.size(); i < cells.size(); ++i)
                error += " [" + cells[i] + "]";
        }
        appendRejected(out, aligned, error);
        return false;
    }
    entries_[0].text = cells[retrospectiveColumn_];
    entries_[1].text = cells[prospectiveColumn_];
    CollectingDialogs messages;
    const EntryCheck check = CheckWorksheetEntries(entries_, ProgramWorksheetSettings.InputCount);
    if (!check.accepted()) {
        appendRejected(out, cells, messages.text);
        return false;
    }
    ++scored_;
    appendInputCells(out, cells);
    out += figuresFor(check.values[0], check.values[1]);
    out += "\r\n";
    return true;
}

} // namespace zalk
