#pragma once

#include "batch.h"
#include "clinical_report.h"
#include "outcome.h"
#include "register_commands.h"

#include <QString>
#include <QStringList>

// What the command line asks for, read and checked before anything is done.
struct Command {
    enum class Kind { Help, Version, SingleCase, Csv, ListCases, History, DeleteCase };
    Kind kind = Kind::SingleCase;
    QString helpText;
    // One case: the two entries and the notes as typed, and the document's file and case.
    QString retrospective;
    QString prospective;
    QStringList notes;
    QString pdfPath;
    zalk::CaseDetails details;
    // A CSV file.
    BatchCommand batch;
    // The case register: keep the one case in it; list its cases (those starting with
    // `casePrefix`); show a case's history; delete a case.
    bool keep = false;
    QString registerPath;
    QString casePrefix;
    QString historyCase;
    HistoryForm historyForm = HistoryForm::Text;
    QString caseToDelete;
    zalk::CaseDeletion deletion;
};

// The command, or a usage error in words ("--csv takes at most one FILE and no --notes or
// --pdf"). File names keep the bytes given; entries and notes are decoded as UTF-8.
zalk::Result<Command> ReadCommandLine(int argc, char *argv[]);

// The usage lines that follow a usage error.
QString UsageText();
