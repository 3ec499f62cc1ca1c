// The page's door into the engine: check and score typed entries, return the report and the
// figures, or the rejection, as JSON text. Strings cross as UTF-8 in memory the page allocates
// with zalk_alloc; a result stays valid until the next call.
#include "clinical_report.h"
#include "entry_checks.h"
#include "program_config.h"
#include "results_report.h"
#include "score_figures.h"
#include "worksheet_entries.h"

#include <cstdlib>
#include <string>
#include <vector>

#define ZALK_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {
std::string result;

std::string quoted(const std::string &text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

std::string list(const std::vector<std::string> &items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + quoted(items[i]);
    return out + "]";
}

std::string rejection(const zalk::Rejection &refused) {
    return "{\"accepted\":false,\"field\":" + std::to_string(refused.field) + ",\"beep\":" +
           (refused.beep ? "true" : "false") + ",\"message\":" + quoted(refused.text) + "}";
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
        out += std::string(i ? "," : "") + "{\"name\":" + quoted(scales[i].name) + ",\"t\":" +
               std::to_string(static_cast<int>(scales[i].t)) + ",\"lower\":" +
               std::to_string(static_cast<int>(scales[i].lower)) + ",\"upper\":" +
               std::to_string(static_cast<int>(scales[i].upper)) + "}";
    const zalk::ProfileAxis axis = zalk::ProfileAxisFor(scores);
    return out + "],\"low\":" + std::to_string(axis.low) + ",\"high\":" + std::to_string(axis.high) +
           ",\"mean\":" + std::to_string(zalk::ProfileMean) + ",\"bandLow\":" +
           std::to_string(zalk::ProfileBandLow) + ",\"bandHigh\":" + std::to_string(zalk::ProfileBandHigh) + "}";
}

const char *done(std::string json) {
    result = std::move(json);
    return result.c_str();
}
} // namespace

ZALK_EXPORT(zalk_alloc) char *zalkAlloc(std::size_t size) { return static_cast<char *>(std::malloc(size + 1)); }

ZALK_EXPORT(zalk_free) void zalkFree(char *memory) { std::free(memory); }

// The texts the page shows: the title, the description, the notes caption and the labels of the
// two fields in use.
ZALK_EXPORT(zalk_texts) const char *zalkTexts() {
    return done("{\"title\":" + quoted(std::string(zalk::ProgramTitle)) + ",\"description\":" +
                quoted(std::string(zalk::Description())) + ",\"notesCaption\":" +
                quoted(std::string(zalk::NotesCaption)) + ",\"labels\":" +
                list({std::string(zalk::InputLabels[0]), std::string(zalk::InputLabels[1])}) +
                ",\"maxInputLength\":" + std::to_string(zalk::MaxInputLength) +
                ",\"notesMaxLength\":" + std::to_string(zalk::NotesMaxLength) + "}");
}

// The lines that say which program, version and norms made the figures, as the clinical
// document's footer says them, with the report's decimal separator.
ZALK_EXPORT(zalk_provenance) const char *zalkProvenance(const char *decimalSeparator) {
    return done("{\"lines\":" + list(zalk::ProvenanceLines(decimalSeparator)) + "}");
}

// The key filter's verdict on one typed character.
ZALK_EXPORT(zalk_check_key) const char *zalkCheckKey(int code) {
    const auto refused = zalk::FilterNumericKey(static_cast<char>(code < 0x80 ? code : 0x7f));
    return done(refused ? rejection(*refused) : "{\"accepted\":true}");
}

// The length check's verdict on a field's text, made when a key is released in the field.
ZALK_EXPORT(zalk_check_length) const char *zalkCheckLength(const char *text) {
    if (!zalk::ExceedsInputLength(text))
        return done("{\"accepted\":true,\"kept\":" + quoted(text) + "}");
    const zalk::LengthCheck check = zalk::CheckInputLength(text);
    if (!check.rejection)
        return done("{\"accepted\":true,\"kept\":" + quoted(text) + "}");
    return done("{\"accepted\":false,\"beep\":true,\"kept\":" + quoted(check.kept) + ",\"message\":" +
                quoted(check.rejection->text) + "}");
}

// Checks and scores the two entries as the worksheet's Compute does. `notes` holds the notes'
// lines separated by line breaks; `resultsHaveLines` puts the separator line first.
ZALK_EXPORT(zalk_score) const char *zalkScore(const char *retrospective, const char *prospective,
                                               const char *notes, const char *decimalSeparator,
                                               int resultsHaveLines) {
    const zalk::FieldEntries entries = zalk::ProgramFieldEntries(retrospective, prospective);
    const zalk::EntryCheck check = zalk::CheckWorksheetEntries(entries, zalk::ProgramWorksheetSettings.InputCount);
    if (!check.accepted())
        return done(rejection(*check.rejection));
    std::vector<std::string> warnings;
    const zalk::ScaleScores scores = zalk::ComputeScaleScores(
        check.values[0], check.values[1], [&](const std::string &text) { warnings.push_back(text); });
    const zalk::ReportWorksheet worksheet = zalk::ProgramReportWorksheet(lines(notes), retrospective, prospective);
    const zalk::ResultsReport report =
        zalk::BuildResultsReport(worksheet, scores, resultsHaveLines != 0, decimalSeparator);
    return done("{\"accepted\":true,\"lines\":" + list(report.lines) + ",\"warnings\":" + list(warnings) +
                ",\"profile\":" + profile(scores) + "}");
}
