#pragma once

#include <QString>

struct BatchCommand {
    QString input;      // empty or "-": standard input
    QString output;     // empty: standard output
    char delimiter = ',';
    bool decimalComma = false;
};

// Exit statuses of batch scoring.
enum BatchStatus { AllScored = 0, SomeRejected = 1, FileProblem = 3 };

// Scores every row of a CSV file; writes the summary (and any file problem) to standard error.
int ScoreCsvFile(const BatchCommand &command);
