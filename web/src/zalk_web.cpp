// The page's door into the engine: check and score typed entries, return the report and the
// figures, or the rejection, as JSON text. Strings cross as UTF-8 in memory the page allocates
// with zalk_alloc; a result stays valid until the next call.
#include "batch_scoring.h"
#include "case_scoring.h"
#include "clinical_report.h"
#include "csv.h"
#include "entry_checks.h"
#include "json_text.h"
#include "program_config.h"
#include "score_figures.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#define ZALK_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {
std::string result;

std::string rejection(const zalk::Rejection &refused) {
    return "{\"accepted\":false,\"field\":" + std::to_string(refused.field) +
           ",\"beep\":" + (refused.beep ? "true" : "false") +
           ",\"message\":" + zalk::JsonString(refused.text) + "}";
}

std::vector<std::string> lines(const char *text) {
    std::vector<std::string> found;
    std::string current;
    for (const char *c = text; *c; ++c) {
        if (*c == '\n') {
            found.push_back(current);
            current.clear();
        } else if (*c != '\r') {
            current += *c;
        }
    }
    if (!current.empty())
        found.push_back(current); // a final line break starts no line
    return found;
}

std::string profile(const zalk::ScaleScores &scores) {
    std::string out = "{\"scales\":[";
    const auto scales = zalk::ProfileScales(scores);
    for (std::size_t i = 0; i < scales.size(); ++i)
        out += std::string(i ? "," : "") + "{\"name\":" + zalk::JsonString(scales[i].name) +
               ",\"t\":" + std::to_string(static_cast<int>(scales[i].t)) +
               ",\"lower\":" + std::to_string(static_cast<int>(scales[i].lower)) +
               ",\"upper\":" + std::to_string(static_cast<int>(scales[i].upper)) + "}";
    const zalk::ProfileAxis axis = zalk::ProfileAxisFor(scores);
    return out + "],\"low\":" + std::to_string(axis.low) +
           ",\"high\":" + std::to_string(axis.high) +
           ",\"mean\":" + std::to_string(zalk::ProfileMean) +
           ",\"bandLow\":" + std::to_string(zalk::ProfileBandLow) +
           ",\"bandHigh\":" + std::to_string(zalk::ProfileBandHigh) + "}";
}

const char *done(std::string json) {
    result = std::move(json);
    return result.c_str();
}
} // namespace

ZALK_EXPORT(zalk_alloc) char *zalkAlloc(std::size_t size) {
    return static_cast<char *>(std::malloc(size + 1));
}

ZALK_EXPORT(zalk_free) void zalkFree(char *memory) {
    std::free(memory);
}

// The texts the page shows: the title, the description, the notes caption and the labels of the
// two fields in use.
ZALK_EXPORT(zalk_texts) const char *zalkTexts() {
    return done(
        "{\"title\":" + zalk::JsonString(std::string(zalk::ProgramTitle)) +
        ",\"description\":" + zalk::JsonString(std::string(zalk::Description())) +
        ",\"notesCaption\":" + zalk::JsonString(std::string(zalk::NotesCaption)) + ",\"labels\":" +
        zalk::JsonStrings({std::string(zalk::InputLabels[0]), std::string(zalk::InputLabels[1])}) +
        ",\"maxInputLength\":" + std::to_string(zalk::MaxInputLength) +
        ",\"notesMaxLength\":" + std::to_string(zalk::NotesMaxLength) + "}");
}

// The lines that say which program, version and norms made the figures, as the clinical
// document's footer says them, with the report's decimal separator.
ZALK_EXPORT(zalk_provenance) const char *zalkProvenance(const char *decimalSeparator) {
    return done("{\"lines\":" + zalk::JsonStrings(zalk::ProvenanceLines(decimalSeparator)) + "}");
}

// The key filter's verdict on one typed character (a code point).
ZALK_EXPORT(zalk_check_key) const char *zalkCheckKey(int code) {
    const auto refused = zalk::FilterNumericKey(static_cast<char32_t>(code));
    return done(refused ? rejection(*refused) : "{\"accepted\":true}");
}

// The length check's verdict on a field's text, made when a key is released in the field.
ZALK_EXPORT(zalk_check_length) const char *zalkCheckLength(const char *text) {
    const std::optional<zalk::LengthCheck> check = zalk::CheckInputLength(text);
    if (!check)
        return done("{\"accepted\":true,\"kept\":" + zalk::JsonString(text) + "}");
    return done("{\"accepted\":false,\"beep\":true,\"kept\":" + zalk::JsonString(check->kept) +
                ",\"message\":" + zalk::JsonString(check->rejection.text) + "}");
}

// Checks and scores the two entries as the worksheet's Compute does. `notes` holds the notes'
// lines separated by line breaks; `resultsHaveLines` puts the separator line first.
ZALK_EXPORT(zalk_score)
const char *zalkScore(const char *retrospective, const char *prospective, const char *notes,
                      const char *decimalSeparator, int resultsHaveLines) {
    const zalk::CaseOutcome<zalk::ScoredCase> outcome = zalk::ScoreProgramCase(
        retrospective, prospective, lines(notes), resultsHaveLines != 0, decimalSeparator);
    if (!outcome.accepted())
        return done(rejection(*outcome.rejection));
    const zalk::ScoredEntries &scored = outcome.scored.entries;
    return done("{\"accepted\":true,\"lines\":" + zalk::JsonStrings(outcome.scored.reportLines) +
                ",\"warnings\":" + zalk::JsonStrings(scored.warnings) +
                ",\"profile\":" + profile(scored.scores) + "}");
}

// ---- A CSV file scored in the browser, as zalk-score --csv scores it --------------------------
// The page's worker feeds the file in chunks and takes the output as it grows, so that only a
// chunk of the input and of the output is held here at a time.
namespace {
struct BrowserBatch {
    zalk::BatchRun run;
    std::string out;
    zalk::CsvParser parser;
    explicit BrowserBatch(const zalk::BatchOptions &options)
        : run(options), parser(options.delimiter,
                               [this](const zalk::CsvRecord &record) { run.take(record, out); }) {}
};
std::unique_ptr<BrowserBatch> batch;
} // namespace

// Starts a run: `delimiter` ',' or ';', figures with a decimal comma when `decimalComma`.
ZALK_EXPORT(zalk_batch_start) void zalkBatchStart(int delimiter, int decimalComma) {
    zalk::BatchOptions options;
    options.delimiter = static_cast<char>(delimiter);
    options.decimalSeparator = decimalComma ? "," : ".";
    batch = std::make_unique<BrowserBatch>(options);
}

ZALK_EXPORT(zalk_batch_feed) void zalkBatchFeed(const char *bytes, std::size_t size) {
    batch->parser.feed(std::string_view(bytes, size));
}

// The output written since the last call: its start; zalk_batch_output_size gives its length,
// zalk_batch_output_taken empties it.
ZALK_EXPORT(zalk_batch_output) const char *zalkBatchOutput() {
    return batch->out.data();
}
ZALK_EXPORT(zalk_batch_output_size) std::size_t zalkBatchOutputSize() {
    return batch->out.size();
}
ZALK_EXPORT(zalk_batch_output_taken) void zalkBatchOutputTaken() {
    batch->out.clear();
}

// How far the run is: rows scored or rejected, and whether it has stopped (a header problem).
ZALK_EXPORT(zalk_batch_status) const char *zalkBatchStatus() {
    const zalk::BatchScorer &scorer = batch->run.scorer();
    return done("{\"rows\":" + std::to_string(scorer.scoredRows() + scorer.rejectedRows()) +
                ",\"stopped\":" + (batch->run.stopped() ? "true" : "false") + "}");
}

// Ends the input: the summary line, the counts, and what stopped the run (words that follow the
// file's name), if anything did.
ZALK_EXPORT(zalk_batch_finish) const char *zalkBatchFinish() {
    batch->parser.finish();
    const zalk::Outcome finished = batch->run.finish();
    const zalk::BatchScorer &scorer = batch->run.scorer();
    return done("{\"summary\":" + zalk::JsonString(batch->run.summary()) +
                ",\"scored\":" + std::to_string(scorer.scoredRows()) +
                ",\"rejected\":" + std::to_string(scorer.rejectedRows()) + ",\"problem\":" +
                (finished.ok() ? std::string("null") : zalk::JsonString(finished.reason())) + "}");
}
