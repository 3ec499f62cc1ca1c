/*
 * Supplies the fixed text of one complete report as a list of lines, for comparing with what the
 * program produces.
 */
#pragma once

#include <string>
#include <vector>

namespace zalk {

// The first report in an empty results window for the entries 20 and 30, without notes.
inline const std::vector<std::string> &ExampleReport20And30() {
    // Being static in an inline function, the list is built on the first call and shared by every
    // source file that includes it. Each element is one line without its line ending, and the
    // spaces before "=" count. The two literals of the NOTE join into a single element because no
    // comma parts them.
    static const std::vector<std::string> lines = {
        "",
        "ZIREDEVEV.EXE: Scoring and analysis program for the proxy-rating version of the ZALK",
        "",
        " INPUTS:",
        " Individual's sum of raw scores for proxy-ratings on the RETROSPECTIVE scale= 20",
        " Individual's sum of raw scores for proxy-ratings on the PROSPECTIVE scale  = 30",
        "",
        "",
        " OUTPUTS:",
        " NOTE: T scores are reflected so that, unlike raw scores, HIGH scores indicate GOOD "
        "proxy-rated memory",
        "",
        " T score for Retrospective Scale (+ 95% limits)=  43 (38 to 51)",
        " T score for Prospective Scale (+ 95% limits)  =  31 (27 to 40)",
        " T score for Total Scale (+ 95% limits)        =  36 (32 to 42)",
        "",
        " RELIABILITY of difference between Retrospective and Prospective Scales:",
        " probability (two-tailed) = 0.01780",
        " probability (one-tailed) = 0.00890",
        "",
        " ABNORMALITY of difference between Retrospective and Prospective Scales:",
        " Percentage of population expected to exceed the ABSOLUTE difference observed for the",
        " individual = 5.7251%",
        " Percentage of population expected to exceed the DIRECTIONAL difference observed for the",
        " individual = 2.8625%",
    };
    // The reference stays valid until the program's static objects are destroyed, so callers need
    // no copy.
    return lines;
}

} // namespace zalk
