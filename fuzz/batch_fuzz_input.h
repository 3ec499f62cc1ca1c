#pragma once

// What the batch targets read of a fuzzed input: the first byte picks the delimiter and the
// decimal separator, the rest is the CSV text.
#include "batch_scoring.h"

#include <cstdint>
#include <string_view>

struct BatchFuzzInput {
    zalk::BatchOptions options;
    std::string_view text;
};

// Needs at least one byte.
inline BatchFuzzInput ReadBatchFuzzInput(const std::uint8_t *data, std::size_t size) {
    return {{data[0] % 2 ? ';' : ',', data[0] & 2 ? "," : "."},
            std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1)};
}
