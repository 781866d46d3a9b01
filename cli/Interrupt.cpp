#include "Interrupt.h"

#include <csignal>
#include <initializer_list>

#include "core/ConversionScreen.h"

namespace velmara {

namespace {

volatile std::sig_atomic_t g_signal = 0;
// Set once before the handler is installed, never changed afterwards.
volatile std::sig_atomic_t* g_stop = nullptr;

// The stop request is a sig_atomic_t, so the handler may set it directly and the screen needs
// no message pump on the command line. The first signal names the stop.
void OnSignal(int signal) {
    if (g_signal == 0) g_signal = signal;
    *g_stop = 1;
}

}  // namespace

void StopOnInterrupt(ConversionScreen& screen) {
    g_stop = screen.StopFlag();
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int ExitStatusAfterSignal(int status) { return g_signal != 0 ? 128 + g_signal : status; }

}  // namespace velmara
