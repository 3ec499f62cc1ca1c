/*
 * Writes one figure of a scoring pass as text. FormatFigure takes the number from valueOf and its
 * decimals and scale from the FigureFormats table, using the enum's position as the table index.
 * The enum, the switch and the table therefore have to change together.
 */
#include "score_figures.h"

#include "number_format.h"

namespace zalk {

namespace {
double valueOf(const ScaleScores &s, Figure figure) {
    // Without a default case, compilers that check enum switches can warn when a new figure is not
    // handled here.
    switch (figure) {
    case Figure::RetrospectiveT:
        return s.Retrospective.T;
    case Figure::RetrospectiveLower:
        return s.Retrospective.Lower;
    case Figure::RetrospectiveUpper:
        return s.Retrospective.Upper;
    case Figure::ProspectiveT:
        return s.Prospective.T;
    case Figure::ProspectiveLower:
        return s.Prospective.Lower;
    case Figure::ProspectiveUpper:
        return s.Prospective.Upper;
    case Figure::TotalT:
        return s.Total.T;
    case Figure::TotalLower:
        return s.Total.Lower;
    case Figure::TotalUpper:
        return s.Total.Upper;
    case Figure::TwoTailed:
        return s.DifferenceTwoTailed;
    case Figure::OneTailed:
        return s.DifferenceOneTailed;
    case Figure::AbnormalAbsolute:
        return s.AbnormalAbsolute;
    case Figure::AbnormalDirectional:
        return s.AbnormalDirectional;
    }
    // Reached only by a value that matches no enumerator.
    return 0;
}
} // namespace

const std::array<FigureFormat, FigureCount> &FigureFormats() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Rows must stand in the order of Figure. One row too few still compiles: the last
    // entry is zero-filled, and its scale of 0 would turn the figure into 0.
    static const std::array<FigureFormat, FigureCount> formats = {{
        {"t_retrospective", 0, 1},
        {"lower_retrospective", 0, 1},
        {"upper_retrospective", 0, 1},
        {"t_prospective", 0, 1},
        {"lower_prospective", 0, 1},
        {"upper_prospective", 0, 1},
        {"t_total", 0, 1},
        {"lower_total", 0, 1},
        {"upper_total", 0, 1},
        {"p_two_tailed", 5, 1},
        {"p_one_tailed", 5, 1},
        {"abnormal_absolute_percent", 4, 100},
        {"abnormal_directional_percent", 4, 100},
    }};
    return formats;
}

std::string FormatFigure(const ScaleScores &scores, Figure figure, int width,
                         const std::string &decimalSeparator) {
    const FigureFormat &format = FigureFormats()[static_cast<std::size_t>(figure)];
    // Scaling comes before rounding to the decimals, so a fraction of 0.1234567 is written as
    // 12.3457.
    return FormatFixed(valueOf(scores, figure) * format.scale, width, format.decimals,
                       decimalSeparator);
}

} // namespace zalk
