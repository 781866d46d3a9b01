#include "Interrupt.h"

#include "ConversionEngine.h"
#include "MessagePump.h"

#include <csignal>

namespace velmara {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnSignal(int) { g_interrupted = 1; }

void Pump(void* context) {
    if (g_interrupted) static_cast<ConversionEngine*>(context)->m_bStop = 1;
}

}  // namespace

void StopOnInterrupt(ConversionEngine& engine) {
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    SetMessagePump(Pump, &engine);
}

bool Interrupted() { return g_interrupted != 0; }

}  // namespace velmara
