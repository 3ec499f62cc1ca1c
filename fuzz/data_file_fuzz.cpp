// The data file reader takes any bytes without a fault, and what the writer writes reads back.
#include "data_file.h"
#include "fuzz_check.h"
#include "number_format.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {
// Any bytes: every value read is a finite number, or the reader says the word is not one.
void readAnything(const std::string &text) {
    zalk::DataFileReader reader(text);
    for (int i = 0; i < 64; ++i) {
        const zalk::Result<double> value = reader.readValue();
        if (!value.ok()) {
            FUZZ_CHECK(value.reason() == "Invalid numeric input");
            return;
        }
        FUZZ_CHECK(std::isfinite(value.value()));
    }
}

// Values written as the worksheet writes them come back as the numbers their texts show.
void roundTrip(const std::uint8_t *data, std::size_t size) {
    zalk::DataFileContent content;
    double values[zalk::InputFieldCount] = {};
    for (std::size_t k = 0; k < zalk::InputFieldCount; ++k) {
        if ((k + 1) * 8 <= size)
            std::memcpy(&values[k], data + k * 8, 8);
        // Typed entries are never infinite, nor so small that their text underflows.
        if (!std::isfinite(values[k]) || std::fabs(values[k]) < 1e-300)
            values[k] = 0;
        content.inputs[k] = zalk::FormatGeneral6(values[k]);
    }
    content.withMatrix = true;
    content.matrixOrder = static_cast<int>(size % (zalk::MaxMatrixOrder + 1));
    for (int i = 1; i <= content.matrixOrder; ++i)
        for (int j = 1; j <= i; ++j)
            content.matrix[i][j] = std::sin(static_cast<double>(data[(i * 31 + j) % size]));
    zalk::DataFileReader reader(zalk::FormatDataFile(content));
    const auto next = [&reader] {
        const zalk::Result<double> value = reader.readValue();
        FUZZ_CHECK(value.ok());
        return value.value();
    };
    for (const std::string &text : content.inputs)
        FUZZ_CHECK(next() == std::stod(text));
    for (int i = 1; i <= content.matrixOrder; ++i)
        for (int j = 1; j <= i; ++j)
            FUZZ_CHECK(next() == std::stod(zalk::FormatFixed(content.matrix[i][j], 1, 3)));
    FUZZ_CHECK(next() == 0); // past the end
}

// The worksheet's reading under settings taken from the first byte: only remembered fields are
// restored, and no file can ask for a grid beyond the limit.
void parseAnything(const std::uint8_t *data, std::size_t size) {
    zalk::WorksheetSettings settings;
    settings.RememberedInputCount = data[0] % 10;
    settings.UseItemGrid = data[0] & 0x10;
    settings.UseMatrix = data[0] & 0x20;
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);
    const zalk::RestoredData restored = zalk::ParseDataFile(text, settings);
    for (int k = 1; k <= zalk::InputFieldCount; ++k)
        if (restored.inputs[k - 1])
            FUZZ_CHECK(zalk::IsInputRowVisible(k, settings.RememberedInputCount));
    FUZZ_CHECK(restored.gridCells.size() <= static_cast<std::size_t>(zalk::MaxGridRows));
    FUZZ_CHECK(restored.complete() || !restored.matrixComplete);
    for (const auto &entry : restored.matrixEntries)
        FUZZ_CHECK(entry.row <= zalk::MaxMatrixOrder && entry.column <= entry.row &&
                   (entry.column != entry.row || entry.value == 1.0));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    readAnything(std::string(reinterpret_cast<const char *>(data), size));
    if (size > 0) {
        roundTrip(data, size);
        parseAnything(data, size);
    }
    return 0;
}
