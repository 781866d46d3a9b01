#pragma once
// Ctrl-C during a conversion asks the screen's run to stop, as the window's stop button does:
// the output ends after the current line, written out and closed.

namespace velmara {

class ConversionScreen;

// Installs the SIGINT handler, which sets the stop flag that `screen` owns.
void StopOnInterrupt(ConversionScreen& screen);
// Whether Ctrl-C was pressed since StopOnInterrupt.
bool Interrupted();

}  // namespace velmara
