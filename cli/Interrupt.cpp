#include "Interrupt.h"

#include <csignal>

#include "core/ConversionScreen.h"

namespace velmara {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
// Set once before the handler is installed, never changed afterwards.
volatile std::sig_atomic_t* g_stop = nullptr;

// The stop request is a sig_atomic_t, so the handler may set it directly and the screen needs
// no message pump on the command line.
void OnSignal(int) {
    g_interrupted = 1;
    *g_stop = 1;
}

}  // namespace

void StopOnInterrupt(ConversionScreen& screen) {
    g_stop = screen.StopFlag();
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

bool Interrupted() { return g_interrupted != 0; }

}  // namespace velmara
