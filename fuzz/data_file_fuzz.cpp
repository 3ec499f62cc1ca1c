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
    try {
        for (int i = 0; i < 64; ++i)
            FUZZ_CHECK(std::isfinite(reader.readValue()));
    } catch (const zalk::DataFileError &) {
    }
}

// Values written as the worksheet writes them come back as the numbers their texts show.
void roundTrip(const std::uint8_t *data, std::size_t size) {
    zalk::DataFileContent content;
    double values[zalk::InputFieldCount] = {};
    for (std::size_t k = 0; k < zalk::InputFieldCount && (k + 1) * 8 <= size; ++k) {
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
    for (const std::string &text : content.inputs)
        FUZZ_CHECK(reader.readValue() == std::stod(text));
    for (int i = 1; i <= content.matrixOrder; ++i)
        for (int j = 1; j <= i; ++j)
            FUZZ_CHECK(reader.readValue() == std::stod(zalk::FormatFixed(content.matrix[i][j], 1, 3)));
    FUZZ_CHECK(reader.readValue() == 0); // past the end
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    readAnything(std::string(reinterpret_cast<const char *>(data), size));
    if (size > 0)
        roundTrip(data, size);
    return 0;
}
