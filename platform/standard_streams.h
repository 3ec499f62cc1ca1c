#pragma once

namespace zalk {

// Makes a program safe to start however it was started: each of the standard descriptors 0 to
// 2 that is closed gets /dev/null, so that no file, pipe or event descriptor opened later takes
// its number (and data meant for it); SIGPIPE is ignored, so a reader that goes away makes a
// write fail with its reason instead of ending the program and losing what it holds. Call
// first thing in main, before anything opens a descriptor.
void GuardProcess();

// Whether the standard stream on `descriptor` (0, 1 or 2) was closed when the program started:
// what is written there goes nowhere, which a program must say.
bool WasStandardStreamClosed(int descriptor);

// Words for a closed standard stream: "standard output is closed".
const char *ClosedStreamReason(int descriptor);

} // namespace zalk
