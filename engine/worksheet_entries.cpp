/*
 * Checks the worksheet's texts and returns either the values or the first rejection.
 * CheckWorksheetEntries first makes sure both scale fields are in use, then converts each visible
 * field and passes the number to furtherCheck. Refusals leave through rejectedAt, which adds the
 * field number.
 */
#include "worksheet_entries.h"

#include "entry_checks.h"
#include "worksheet_settings.h"

namespace zalk {

namespace {
std::optional<Rejection> furtherCheck(int field, const std::string &label, double value) {
    switch (field) {
    case 1:
    case 2:
        return CheckScaleScore(label, value);
    case 3:
    case MatrixOrderField:
        return CheckSampleSize(label, value);
    default:
        return std::nullopt;
    }
}

// Starts from a fresh EntryCheck, so a refusal carries zeros even for fields already read.
EntryCheck rejectedAt(int field, Rejection rejection) {
    rejection.field = field;
    EntryCheck check;
    check.rejection = std::move(rejection);
    return check;
}
} // namespace

// An inputCount of 1 is refused for field 2, and 0 for field 1, before any text is read.
EntryCheck CheckWorksheetEntries(const FieldEntries &fields, int inputCount) {
    // Scoring needs both scale sums; a worksheet without their fields cannot give them.
    for (int k : {1, 2})
        if (!IsInputRowVisible(k, inputCount))
            return rejectedAt(k, {InputErrorAbout(fields[k - 1].label, {}) +
                                  "\rThe scores need this entry, but its field is not in use. "
                                  "Nothing was computed."});
    EntryCheck check;
    for (int k = 1; k <= InputFieldCount; ++k) {
        // Fields not in use keep the value 0 and their text is never looked at.
        if (!IsInputRowVisible(k, inputCount))
            continue;
        const FieldEntry &field = fields[k - 1];
        const Verdict read = ReadInputValue(field.text, field.label);
        if (!read.accepted())
            return rejectedAt(k, *read.rejection);
        // The range check needs a converted number, so it follows the conversion test.
        if (auto refused = furtherCheck(k, field.label, read.value))
            return rejectedAt(k, *refused);
        check.values[k - 1] = read.value;
    }
    return check;
}

// Rows after the second get a label but an empty text.
FieldEntries ProgramFieldEntries(const std::string &retrospective, const std::string &prospective) {
    FieldEntries entries;
    for (int k = 0; k < InputFieldCount; ++k)
        entries[k].label = std::string(InputLabels[k]);
    entries[0].text = retrospective;
    entries[1].text = prospective;
    return entries;
}

} // namespace zalk
