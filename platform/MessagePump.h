#pragma once
// The window message pump that long work calls so that a front end stays responsive.
// A front end installs its pump; without one, PumpOneMessage costs one predictable branch.

namespace velmara {

using PumpFunction = void (*)(void* context);

namespace detail {
extern PumpFunction g_pump;
extern void* g_pumpContext;
}  // namespace detail

// Installs the front end's pump (nullptr removes it). The context is passed back on each call.
void SetMessagePump(PumpFunction pump, void* context);

// Handles at most one pending event of the front end and returns at once when there is none.
inline void PumpOneMessage() {
    if (detail::g_pump) detail::g_pump(detail::g_pumpContext);
}

}  // namespace velmara
