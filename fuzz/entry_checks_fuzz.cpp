// The number scan and the entry checks take any text: the two conversions agree, a verdict
// is either accepted or carries a message, and the key filter and length check keep their rules.
#include "entry_checks.h"
#include "fuzz_check.h"
#include "worksheet_entries.h"

#include <cmath>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    const zalk::Verdict cell = zalk::TextToReal(text);
    const zalk::Verdict field = zalk::ReadInputValue(text, "Label:");
    FUZZ_CHECK(cell.accepted() || !cell.rejection->text.empty());
    if (!text.empty()) {
        FUZZ_CHECK(cell.accepted() == field.accepted());
        FUZZ_CHECK(std::isnan(cell.value) ? std::isnan(field.value) : cell.value == field.value);
    }
    if (field.accepted()) {
        const bool scale = !zalk::CheckScaleScore("Label:", field.value);
        FUZZ_CHECK(scale == (field.value > 7 && field.value < 41));
        (void)zalk::CheckSampleSize("Label:", field.value);
    }
    for (const char key : text) {
        const auto refused = zalk::FilterNumericKey(static_cast<unsigned char>(key));
        FUZZ_CHECK(!refused || (refused->beep && refused->kind == zalk::MessageKind::Warning));
    }
    if (const auto length = zalk::CheckInputLength(text)) {
        FUZZ_CHECK(length->kept.size() < text.size() &&
                   text.compare(0, length->kept.size(), length->kept) == 0);
        FUZZ_CHECK(length->rejection.beep);
    }

    // The whole worksheet check with the text in either scale field.
    const std::size_t half = size / 2;
    const auto entries = zalk::ProgramFieldEntries(text.substr(0, half), text.substr(half));
    const zalk::EntryCheck check = zalk::CheckWorksheetEntries(entries, 2);
    FUZZ_CHECK(check.accepted() || check.rejection->field == 1 || check.rejection->field == 2);
    if (check.accepted())
        FUZZ_CHECK(check.values[0] > 7 && check.values[0] < 41 && check.values[1] > 7 &&
                   check.values[1] < 41);
    return 0;
}
