#pragma once

#include <QString>
#include <QStringList>

// Exit status when the report could not be written.
inline constexpr int WriteFailed = 3;

// Scores one case as the worksheet's Compute does and prints its report to standard output.
// Returns 0 when scored, 1 when an entry was rejected (its message on standard error),
// WriteFailed when the report did not reach standard output (the reason on standard error).
int ScoreSingleCase(const QString &retrospective, const QString &prospective,
                    const QStringList &notes, const QString &decimalSeparator);
