#pragma once
// The window's pump for long work (PumpOneMessage): it runs the pending Qt events, so the
// window repaints and takes clicks during a run. Looking at the clock costs more than the work
// between two calls, so the clock is read every 256th call and events run at most every 10 ms.

namespace velmara {

void InstallQtMessagePump();
void RemoveQtMessagePump();

}  // namespace velmara
