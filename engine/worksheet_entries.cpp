#include "worksheet_entries.h"

#include "dialogs.h"
#include "entry_checks.h"
#include "worksheet_settings.h"

namespace zalk {

namespace {
bool passesFurtherCheck(int field, const std::string &label, double value) {
    switch (field) {
    case 1:
    case 2:
        return CheckScaleScore(label, value);
    case 3:
    case 8:
        return CheckSampleSize(label, value);
    default:
        return true;
    }
}
} // namespace

EntryCheck CheckWorksheetEntries(const FieldEntries &fields, int inputCount) {
    EntryCheck check;
    // Scoring needs both scale sums; a worksheet without their fields cannot give them.
    for (int k : {1, 2}) {
        if (!IsInputRowVisible(k, inputCount)) {
            CurrentDialogs().warning("INPUT ERROR\r(  " + fields[k - 1].label +
                                     "  )\rThe scores need this entry, but its field is not in "
                                     "use. Nothing was computed.");
            check.failedField = k;
            return check;
        }
    }
    for (int k = 1; k <= InputFieldCount; ++k) {
        if (!IsInputRowVisible(k, inputCount))
            continue;
        const FieldEntry &field = fields[k - 1];
        const double value = ReadInputValue(field.text, field.label);
        if (InputError || !passesFurtherCheck(k, field.label, value)) {
            check.failedField = k;
            return check;
        }
        check.values[k - 1] = value;
    }
    return check;
}

} // namespace zalk
