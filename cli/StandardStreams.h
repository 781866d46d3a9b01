#pragma once
// Standard input, output and error as the program was started with them. A descriptor among 0-2
// that was closed would be taken by the next file the program opens (the run's list, a
// directory being listed), and the status lines or the plan would then be written into that
// file. So, before anything else is opened, each closed one is held by /dev/null opened the
// wrong way round, which keeps its number taken while every use still fails as on a closed
// descriptor: standard input write-only (a read fails with EBADF), standard output and error
// read-only (a write fails with EBADF).

#include <string_view>

namespace velmara {

// Holds the closed descriptors among 0-2, once, before anything else is opened; it also ignores
// SIGXFSZ, so that a write past a file-size limit fails with EFBIG and is reported as a write
// error instead of ending the program.
void HoldStandardStreams();
// Whether standard error was closed when HoldStandardStreams ran: nothing is worth writing there.
bool StandardErrorClosed();
// Writes `text` to standard output at once, whole: 0, or the errno value of the failed write.
int WriteStandardOutput(std::string_view text);

}  // namespace velmara
