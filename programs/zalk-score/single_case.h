#pragma once

#include "clinical_report.h"

#include <QString>
#include <QStringList>

// Scores one case as the worksheet's Compute does and prints its report to standard output.
// Returns an ExitStatus: Scored, EntryRejected (its message on standard error), or FileProblem
// when the report did not reach its place (the reason on standard error).
// With a `pdfPath`, writes the clinical report document there instead (kept whole: a failed
// write leaves an earlier file as it was), naming the case as `details` say. A line break in a
// note starts a note line of its own. With `keepInRegister`, the case is then kept as a visit
// in that case register (FileProblem when it cannot be).
int ScoreSingleCase(const QString &retrospective, const QString &prospective,
                    const QStringList &notes, const QString &decimalSeparator,
                    const QString &pdfPath = QString(), const zalk::CaseDetails &details = {},
                    const QString &keepInRegister = QString());
