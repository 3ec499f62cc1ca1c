/*
 * Joins the fixed texts of the header into the description and the About text.
 */
#include "program_config.h"

#include "program_version.h"

#include <string>

namespace zalk {

std::string_view Description() {
    // Static because the returned view points into this string, which has to outlive the call; it
    // is built once, on the first call.
    static const std::string text =
        std::string(NormsStatement) + " " + std::string(DescriptionBody);
    return text;
}

std::string AboutText() {
    return std::string(ProgramName) + " " + std::string(ProgramVersion) +
           "\r\rScoring and analysis program for the proxy-rating version of the ZALK memory "
           "questionnaire.\r\rThe norms, reliabilities and difference statistics it uses are "
           "listed at the foot of every page of its clinical report document (Export PDF...).";
}

} // namespace zalk
