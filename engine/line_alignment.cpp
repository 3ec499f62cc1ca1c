/*
 * Pairs equal lines of two texts through one shared match array, where -1 means no partner. The
 * common head is matched first, then the common tail, and the table-based alignment gets only the
 * ranges between them. That keeps its table small when an edit touches few lines.
 */
#include "line_alignment.h"

#include <algorithm>
#include <cstdint>

namespace zalk {

namespace {
// Limits rows times columns, and with it the memory: at four bytes a cell the table stays near 64
// MB.
constexpr std::size_t MaxAlignedPairs = std::size_t{16} << 20;

// The longest common subsequence of before[b0, b1) and now[n0, n1), written into `match`.
void alignMiddle(const std::vector<std::string> &before, std::size_t b0, std::size_t b1,
                 const std::vector<std::string> &now, std::size_t n0, std::size_t n1,
                 std::vector<int> &match) {
    const std::size_t rows = b1 - b0, columns = n1 - n0;
    if (rows == 0 || columns == 0 || rows * columns > MaxAlignedPairs)
        return;
    // length[i][j]: the longest common subsequence of the suffixes from b0 + i and n0 + j.
    std::vector<std::uint32_t> length((rows + 1) * (columns + 1), 0);
    const auto at = [columns](std::size_t i, std::size_t j) { return i * (columns + 1) + j; };
    // Runs backwards because each cell reads the row below and the column to the right; the extra
    // last row and column stay 0 for empty suffixes.
    for (std::size_t i = rows; i-- > 0;)
        for (std::size_t j = columns; j-- > 0;)
            length[at(i, j)] = before[b0 + i] == now[n0 + j]
                                   ? length[at(i + 1, j + 1)] + 1
                                   : std::max(length[at(i + 1, j)], length[at(i, j + 1)]);
    // Follows the longer remainder; a tie skips a line of `before`. For before {a, b} and now {b,
    // a}, the a is skipped and the result is {1, -1}.
    for (std::size_t i = 0, j = 0; i < rows && j < columns;) {
        if (before[b0 + i] == now[n0 + j]) {
            match[n0 + j] = static_cast<int>(b0 + i);
            ++i;
            ++j;
        } else if (length[at(i + 1, j)] >= length[at(i, j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
}
} // namespace

std::vector<int> MatchUnchangedLines(const std::vector<std::string> &before,
                                     const std::vector<std::string> &now) {
    std::vector<int> match(now.size(), -1);
    std::size_t head = 0;
    while (head < before.size() && head < now.size() && before[head] == now[head]) {
        match[head] = static_cast<int>(head);
        ++head;
    }
    // Bounded by what the head left over, so no line is paired twice: for {a} against {a, a} the
    // second a stays -1.
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) {
        match[now.size() - 1 - tail] = static_cast<int>(before.size() - 1 - tail);
        ++tail;
    }
    alignMiddle(before, head, before.size() - tail, now, head, now.size() - tail, match);
    return match;
}

} // namespace zalk
