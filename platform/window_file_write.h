#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QString>

namespace zalk {

// Writes a file as WriteFileSafely does, on a thread of its own, while the windows go on
// drawing themselves: a disk, FIFO or device that is slow to take the bytes never freezes the
// program. The user's input waits until the write has ended, so nothing the window holds
// changes under it; a write that takes longer than half a second shows its progress in a
// dialog whose Cancel stops it (a reader that stops taking data is given up after a few seconds
// anyway). A cancelled write fails, saying what it left.
Outcome WriteFileKeepingWindowsAlive(const QString &path, const QByteArray &bytes);

} // namespace zalk
