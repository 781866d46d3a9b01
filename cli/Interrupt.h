#pragma once
// Ctrl-C during a conversion asks the engine to stop, as the window's stop button does: the
// output ends after the current line, written out and closed.

namespace velmara {

class ConversionEngine;

// Installs the SIGINT handler, which sets the stop request of `engine`.
void StopOnInterrupt(ConversionEngine& engine);
// Whether Ctrl-C was pressed since StopOnInterrupt.
bool Interrupted();

}  // namespace velmara
