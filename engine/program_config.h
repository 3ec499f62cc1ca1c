#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zalk {

// The program's short name, as its About box and its documents name it.
inline constexpr std::string_view ProgramName = "ZIREDEVEV";

// The program's title: the worksheet caption, the results caption and each report's title.
inline constexpr std::string_view ProgramTitle =
    "ZIREDEVEV.EXE: Scoring and analysis program for the proxy-rating version of the ZALK";

// The worksheet data file, a bare name joined to the program's folder.
inline constexpr std::string_view DataFileName = "zalk.txt";

inline constexpr int InputFieldCount = 8;

// Captions of the eight input labels; the checks quote them and the report names inputs by them.
inline constexpr std::array<std::string_view, InputFieldCount> InputLabels = {
    "Individual's sum of raw scores for proxy-ratings on the RETROSPECTIVE scale:",
    "Individual's sum of raw scores for proxy-ratings on the PROSPECTIVE scale  :",
    "Sample size of the normative sample:",
    "Individual's test score:",
    "Input 5",
    "Input 6 :",
    "Input 7 :",
    "Input 8 :",
};

// What either window's Exit asks before the program ends.
inline constexpr std::string_view ExitQuestion = "Exit from program?";

inline constexpr std::string_view NotesCaption = "User's Notes:";
// The most characters the notes hold.
inline constexpr int NotesMaxLength = 250;

// The title above the item grid's column headings, which the report prints above its values.
inline constexpr std::string_view GridColumnsTitle = "Column names";

// Where the figures come from, as it opens the description.
inline constexpr std::string_view NormsStatement =
    "This program uses the norms, reliabilities and difference statistics that are built into "
    "it and listed in its PDF report.";

inline constexpr std::string_view DescriptionBody =
    "The program: 1) Converts raw proxy-ratings on the ZALK Retrospective, Prospective, and Total "
    "scales, to T scores; 2) Provides accompanying 95% confidence limits on the T scores; "
    "3) Computes the RELIABILITY of the difference between the Retrospective and Prospective "
    "scales; and 4) Computes the ABNORMALITY of the difference between the Retrospective and "
    "Prospective scales. The results can be printed or saved to a file.";

// The worksheet's description: one paragraph, where the figures come from first.
std::string_view Description();

// What the About box says: the program, its version and where the figures come from.
std::string AboutText();

} // namespace zalk
