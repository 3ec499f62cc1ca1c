#pragma once

#include "scale_scores.h"

#include <array>
#include <string>
#include <vector>

namespace zalk {

// One Compute as the clinical report document shows it: when it was scored, the report's
// lines exactly as the text report states them, and the figures its chart is drawn from.
struct ReportSection {
    std::string scoredAt; // "2026-12-15 09:12"
    std::vector<std::string> lines;
    ScaleScores scores;
};

// A scale as the profile chart shows it: its T score and 95% limits.
struct ProfileScale {
    std::string name;
    double t = 0;
    double lower = 0;
    double upper = 0;
};
std::array<ProfileScale, 3> ProfileScales(const ScaleScores &scores);

// The chart's axis of T scores: 10 to 90, widened in steps of 10 to hold every limit and
// score; a labelled tick every 10.
struct ProfileAxis {
    int low = 10;
    int high = 90;
    std::vector<int> ticks;
};
ProfileAxis ProfileAxisFor(const ScaleScores &scores);

// The mean and the band of one standard deviation either side, marked on the chart.
inline constexpr int ProfileMean = 50;
inline constexpr int ProfileBandLow = 40;
inline constexpr int ProfileBandHigh = 60;

// The report's lines before its outputs (title, notes, inputs) and from " OUTPUTS:" on; the
// chart stands between them.
std::vector<std::string> LinesBeforeOutputs(const std::vector<std::string> &lines);
std::vector<std::string> LinesFromOutputs(const std::vector<std::string> &lines);

// "Page 2 of 3".
std::string PageLabel(int page, int pageCount);

// What a filed report needs to be traced and reproduced: the program and its version, and the
// identity of the norms and statistics behind every figure.
std::vector<std::string> ProvenanceLines();

} // namespace zalk
