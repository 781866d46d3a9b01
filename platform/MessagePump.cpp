/*
 * Stores the process-wide pump and its context, both null until SetMessagePump, for the inline
 * PumpOneMessage to read.
 */
#include "MessagePump.h"

namespace velmara {

namespace detail {
PumpFunction g_pump = nullptr;
void* g_pumpContext = nullptr;
}  // namespace detail

void SetMessagePump(PumpFunction pump, void* context) {
    detail::g_pump = pump;
    detail::g_pumpContext = context;
}

}  // namespace velmara
