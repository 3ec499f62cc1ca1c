#pragma once

#include "clinical_report.h"

#include <QString>

#include <vector>

// Writes a clinical document (one case's report, or a case's history) to `path`, kept whole: a
// failed write leaves an earlier file as it was. False, with the reason on standard error, when
// it cannot be written; characters no font has are named there too.
bool WriteDocument(const QString &path, const std::vector<zalk::ReportSection> &sections);
