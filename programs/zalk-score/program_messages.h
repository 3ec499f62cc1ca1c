#pragma once

#include <QString>

// How every line zalk-score writes on standard error starts.
inline constexpr char MessagePrefix[] = "zalk-score: ";

// What zalk-score says on standard error, one line each, after its name: "zalk-score: <text>".
void TellUser(const QString &text);

// "cannot write <what>: <reason>", the one wording of a failed write.
QString CannotWrite(const QString &what, const QString &reason);

// Writes `bytes` to standard output whole; false, after saying why on standard error ("cannot
// write the <what> to standard output: …"), when they did not arrive.
bool PrintToStandardOutput(const QByteArray &bytes, const QString &what);
