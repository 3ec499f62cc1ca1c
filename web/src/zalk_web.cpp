// The page's door into the engine: check and score typed entries, return the report and the
// figures, or the rejection, as JSON text. Strings cross as UTF-8 in memory the page allocates
// with zalk_alloc; a result stays valid until the next call.
#include "case_scoring.h"
#include "clinical_report.h"
#include "entry_checks.h"
#include "program_config.h"
#include "score_figures.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#define ZALK_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {
std::string result;

std::string quoted(const std::string &text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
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
    return "{\"accepted\":false,\"field\":" + std::to_string(refused.field) +
           ",\"beep\":" + (refused.beep ? "true" : "false") +
           ",\"message\":" + quoted(refused.text) + "}";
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
        out += std::string(i ? "," : "") + "{\"name\":" + quoted(scales[i].name) +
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
    return done("{\"title\":" + quoted(std::string(zalk::ProgramTitle)) +
                ",\"description\":" + quoted(std::string(zalk::Description())) +
                ",\"notesCaption\":" + quoted(std::string(zalk::NotesCaption)) + ",\"labels\":" +
                list({std::string(zalk::InputLabels[0]), std::string(zalk::InputLabels[1])}) +
                ",\"maxInputLength\":" + std::to_string(zalk::MaxInputLength) +
                ",\"notesMaxLength\":" + std::to_string(zalk::NotesMaxLength) + "}");
}

// The lines that say which program, version and norms made the figures, as the clinical
// document's footer says them, with the report's decimal separator.
ZALK_EXPORT(zalk_provenance) const char *zalkProvenance(const char *decimalSeparator) {
    return done("{\"lines\":" + list(zalk::ProvenanceLines(decimalSeparator)) + "}");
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
        return done("{\"accepted\":true,\"kept\":" + quoted(text) + "}");
    return done("{\"accepted\":false,\"beep\":true,\"kept\":" + quoted(check->kept) +
                ",\"message\":" + quoted(check->rejection.text) + "}");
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
    return done("{\"accepted\":true,\"lines\":" + list(outcome.scored.reportLines) +
                ",\"warnings\":" + list(scored.warnings) +
                ",\"profile\":" + profile(scored.scores) + "}");
}
