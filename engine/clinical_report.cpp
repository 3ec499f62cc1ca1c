#include "clinical_report.h"

#include "number_format.h"
#include "program_config.h"
#include "program_version.h"

#include <algorithm>
#include <cmath>

namespace zalk {

namespace {
constexpr int AxisStep = 10;
const std::string OutputsHeading = " OUTPUTS:";

std::vector<std::string>::const_iterator outputsStart(const std::vector<std::string> &lines) {
    return std::find(lines.begin(), lines.end(), OutputsHeading);
}

std::string threeDecimals(double value) { return FormatFixed(value, 1, 3); }
} // namespace

std::array<ProfileScale, 3> ProfileScales(const ScaleScores &scores) {
    return {{{"Retrospective", scores.Retrospective.T, scores.Retrospective.Lower, scores.Retrospective.Upper},
             {"Prospective", scores.Prospective.T, scores.Prospective.Lower, scores.Prospective.Upper},
             {"Total", scores.Total.T, scores.Total.Lower, scores.Total.Upper}}};
}

ProfileAxis ProfileAxisFor(const ScaleScores &scores) {
    ProfileAxis axis;
    for (const ProfileScale &scale : ProfileScales(scores)) {
        for (double value : {scale.t, scale.lower, scale.upper}) {
            if (!std::isfinite(value))
                continue;
            axis.low = std::min(axis.low, static_cast<int>(std::floor(value / AxisStep)) * AxisStep);
            axis.high = std::max(axis.high, static_cast<int>(std::ceil(value / AxisStep)) * AxisStep);
        }
    }
    for (int tick = axis.low; tick <= axis.high; tick += AxisStep)
        axis.ticks.push_back(tick);
    return axis;
}

std::vector<std::string> LinesBeforeOutputs(const std::vector<std::string> &lines) {
    return {lines.begin(), outputsStart(lines)};
}

std::vector<std::string> LinesFromOutputs(const std::vector<std::string> &lines) {
    return {outputsStart(lines), lines.end()};
}

std::string PageLabel(int page, int pageCount) {
    return "Page " + std::to_string(page) + " of " + std::to_string(pageCount);
}

std::vector<std::string> ProvenanceLines() {
    const auto scale = [](const char *name, const ScaleNorms &norms) {
        return std::string(name) + " reliability " + FormatFixed(norms.reliability, 1, 2);
    };
    return {
        "Made by " + std::string(ProgramName) + " " + std::string(ProgramVersion) + ", " + std::string(ProgramTitle) + ".",
        "Norms: reflected T scores (mean 50, SD 10) from power-transformed raw sums; 95% limits "
        "about the estimated true score; " + scale("Retrospective", RetrospectiveNorms) + ", " +
            scale("Prospective", ProspectiveNorms) + ", " + scale("Total", TotalNorms) + ".",
        "Difference: reliability against the normal distribution with standard error " +
            threeDecimals(DifferenceStandardError) + "; abnormality against Student's t with " +
            std::to_string(AbnormalityDegreesOfFreedom) + " degrees of freedom, divisor sqrt(" +
            FormatFixed(AbnormalityVariance, 1, 8) + ").",
    };
}

} // namespace zalk
