#pragma once

#include "case_register.h"

#include <QString>

// zalk-score's work with the case register; each returns an ExitStatus: Scored when done,
// EntryRejected when the case asked for is not in the register, FileProblem when the register
// cannot be opened, read or written (the reason on standard error).

// Keeps a scored case as a visit of its case.
int KeepVisit(const QString &registerPath, const zalk::VisitToKeep &visit);

// Lists the cases whose identifier or informant starts with `prefix` (all, when empty), one a
// line: identifier, visits, the last visit's date and informant.
int ListCases(const QString &registerPath, const QString &prefix);

// A case's history on standard output (as text, CSV or JSON), or its case document in a file.
enum class HistoryForm { Text, Csv, Json, Document };
int ShowHistory(const QString &registerPath, const QString &caseId, HistoryForm form,
                const QString &documentPath = QString());

// Erases a case and all its visits from the register.
int DeleteCase(const QString &registerPath, const QString &caseId, const zalk::CaseDeletion &why);
