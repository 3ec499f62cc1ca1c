#pragma once

// What zalk-score's exit status tells a script: every case scored; an entry or a row refused
// (its message on standard error, or in the output's error column); the command line not
// understood; a file that could not be read or written (the reason on standard error).
enum ExitStatus { Scored = 0, EntryRejected = 1, UsageError = 2, FileProblem = 3 };
