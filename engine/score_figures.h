#pragma once

#include "scale_scores.h"

#include <array>
#include <string>
#include <string_view>

namespace zalk {

// The figures of one scoring pass, in the order the CSV scorer writes them.
enum class Figure {
    RetrospectiveT,
    RetrospectiveLower,
    RetrospectiveUpper,
    ProspectiveT,
    ProspectiveLower,
    ProspectiveUpper,
    TotalT,
    TotalLower,
    TotalUpper,
    TwoTailed,
    OneTailed,
    AbnormalAbsolute,
    AbnormalDirectional,
};
inline constexpr std::size_t FigureCount = 13;

// How a figure is written wherever it appears (report, CSV): its CSV column, its decimals and
// what it is multiplied by (the abnormality fractions are written as percentages).
struct FigureFormat {
    std::string_view column;
    int decimals;
    double scale;
};
const std::array<FigureFormat, FigureCount> &FigureFormats();

// The figure in fixed notation, at least `width` characters wide, with `decimalSeparator`.
std::string FormatFigure(const ScaleScores &scores, Figure figure, int width,
                         const std::string &decimalSeparator);

} // namespace zalk
