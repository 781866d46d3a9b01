#pragma once
// Ctrl-C during a conversion asks the screen's run to stop, as the window's stop button does,
// and so do SIGTERM and SIGHUP (a kill, a closed terminal): the file being converted ends after
// its current line, the run after that file, and the summary is printed as usual.

namespace velmara {

class ConversionScreen;

// Installs the handler of SIGINT, SIGTERM and SIGHUP, which sets the stop flag that `screen`
// owns.
void StopOnInterrupt(ConversionScreen& screen);
// The exit status of a command that a signal stopped (128 + its number), else `status`.
int ExitStatusAfterSignal(int status);

}  // namespace velmara
