#pragma once

#include <QString>

struct BatchCommand {
    QString input;  // empty or "-": standard input
    QString output; // empty: standard output
    char delimiter = ',';
    bool decimalComma = false;
    bool quiet = false; // no progress line, even on a terminal
};

// Scores every row of a CSV file; writes the summary (and any file problem) to standard error.
// Returns an ExitStatus: Scored, EntryRejected when a row was refused, or FileProblem.
int ScoreCsvFile(const BatchCommand &command);
