/*
 * Rebuilds the report sections from the window's text by who owns each run. DocumentSections
 * gathers each report's own text, cuts the runs into lines and feeds these in order to a
 * SectionBuilder, which opens a section whenever the owner changes. Each finished section then
 * takes its case data from the computed report and its lines from the window. SavedReportText
 * turns such sections back into plain text.
 */
#include "document_sections.h"

#include "results_report.h"

#include <algorithm>
#include <optional>

namespace zalk {

namespace {
bool isBlank(const std::string &text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// No line end follows the last line, so the result can be compared directly with the text a report
// owns in the window.
std::string joinedLines(const std::vector<std::string> &lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i > 0 ? "\n" : "") + lines[i];
    return text;
}

// A line of the window as its owners hold it.
struct WindowLine {
    std::vector<OwnedRun> pieces;
    std::optional<int> startedBy; // the owner of the line end before it
    std::optional<int> endedBy;   // the owner of its own line end
};

// Cuts at line ends, not at runs: "a\nb" of owner 0 followed by "c" of owner 1 gives a line with
// "a" and a line with "b" and "c". Text that ends in a line end gives a last line without pieces.
std::vector<WindowLine> windowLines(const OwnedText &text) {
    std::vector<WindowLine> lines(1);
    bool anything = false;
    for (const OwnedRun &run : text) {
        for (std::size_t from = 0;;) {
            const std::size_t end = run.text.find('\n', from);
            std::string piece = run.text.substr(from, end == std::string::npos ? end : end - from);
            if (!piece.empty()) {
                lines.back().pieces.push_back({run.owner, std::move(piece)});
                anything = true;
            }
            if (end == std::string::npos)
                break;
            lines.back().endedBy = run.owner;
            lines.emplace_back().startedBy = run.owner;
            anything = true;
            from = end + 1;
        }
    }
    // Without this, an empty window would count as one empty line.
    return anything ? lines : std::vector<WindowLine>{};
}

// A section while it is built: whose text and its lines.
struct Built {
    int owner;
    std::vector<std::string> lines;
};

class SectionBuilder {
  public:
    explicit SectionBuilder(const std::vector<std::string> &ownText) : ownText_(ownText) {}

    void addLine(const WindowLine &line) {
        if (line.pieces.empty()) {
            // Only the last line lacks an end of its own; it falls back on the line end before it.
            const std::optional<int> owner = line.endedBy ? line.endedBy : line.startedBy;
            if (owner && standing(*owner) != SeparatorText)
                put(standing(*owner), {}, true);
            return;
        }
        bool startsLine = true;
        for (const OwnedRun &piece : line.pieces) {
            const int owner = standing(piece.owner);
            // The flag is left alone here, so the first piece kept after separator text still
            // starts a line.
            if (owner == SeparatorText)
                continue;
            put(owner, piece.text, startsLine);
            startsLine = false;
        }
    }

    // The sections with text to show: blank ones left out, and the runs of one owner that
    // then meet joined.
    std::vector<Built> sections() const {
        std::vector<Built> kept;
        for (const Built &section : built_) {
            if (std::all_of(section.lines.begin(), section.lines.end(), isBlank))
                continue;
            // Leaving out a blank section can bring two sections of one owner together; they
            // become one.
            if (!kept.empty() && kept.back().owner == section.owner)
                kept.back().lines.insert(kept.back().lines.end(), section.lines.begin(),
                                         section.lines.end());
            else
                kept.push_back(section);
        }
        return kept;
    }

  private:
    // The owner a piece's text is shown under: a report only while it owns more than blanks.
    int standing(int owner) const {
        // A report left with only blanks, or an owner number outside the computed reports, is
        // treated as text of no report.
        if (owner == SeparatorText)
            return SeparatorText;
        const bool isReport = owner >= 0 && static_cast<std::size_t>(owner) < ownText_.size();
        return isReport && !isBlank(ownText_[static_cast<std::size_t>(owner)]) ? owner
                                                                               : NoReportText;
    }

    // A change of owner opens a section even in the middle of a line, which is how a shared line
    // is split. Otherwise the piece starts a new line or extends the last one.
    void put(int owner, const std::string &piece, bool startsLine) {
        if (built_.empty() || built_.back().owner != owner)
            built_.push_back({owner, {piece}});
        else if (startsLine)
            built_.back().lines.push_back(piece);
        else
            built_.back().lines.back() += piece;
    }

    // Only a reference, so the caller's vector must outlive the builder.
    const std::vector<std::string> &ownText_;
    std::vector<Built> built_;
};
} // namespace

std::string ComputedText(const ReportSection &report) {
    return joinedLines(report.lines);
}

std::vector<ReportSection> DocumentSections(const std::vector<ReportSection> &computed,
                                            const OwnedText &text) {
    std::vector<std::string> ownText(computed.size());
    // Has to be finished before the first line is added, because the builder looks at a report's
    // whole text to decide whose name a piece goes under.
    for (const OwnedRun &run : text)
        if (run.owner >= 0 && static_cast<std::size_t>(run.owner) < computed.size())
            ownText[static_cast<std::size_t>(run.owner)] += run.text;
    SectionBuilder builder(ownText);
    for (const WindowLine &line : windowLines(text))
        builder.addLine(line);
    std::vector<ReportSection> sections;
    for (Built &built : builder.sections()) {
        ReportSection section;
        if (built.owner >= 0) {
            const auto report = static_cast<std::size_t>(built.owner);
            section = computed[report];
            section.report = built.owner;
            // Compares the report's whole text, not this section's, so all sections of one report
            // get the same mark, and a report merely interrupted by other text is not marked.
            section.edited = ownText[report] != ComputedText(computed[report]);
        } else {
            section.hasChart = false;
        }
        // Replaces the computed lines that came with the copy above by those now in the window.
        section.lines = std::move(built.lines);
        sections.push_back(std::move(section));
    }
    return sections;
}

std::string SavedReportText(const std::vector<ReportSection> &sections) {
    std::string text;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        if (s > 0)
            text += "\n" + std::string(ReportSeparator) + "\n";
        text += joinedLines(sections[s].lines);
    }
    return text;
}

} // namespace zalk
