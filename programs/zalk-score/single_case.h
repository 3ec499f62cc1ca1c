#pragma once

#include <QString>
#include <QStringList>

// Scores one case as the worksheet's Compute does and prints its report to standard output.
// Returns 0 when scored, 1 when an entry was rejected (its message on standard error).
int ScoreSingleCase(const QString &retrospective, const QString &prospective,
                    const QStringList &notes, const QString &decimalSeparator);
