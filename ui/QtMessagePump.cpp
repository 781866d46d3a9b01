#include "QtMessagePump.h"

#include <QCoreApplication>
#include <chrono>

#include "MessagePump.h"

namespace velmara {

namespace {
using Clock = std::chrono::steady_clock;
constexpr unsigned kCallsPerClockRead = 256;
constexpr auto kInterval = std::chrono::milliseconds(10);

struct PumpState {
    unsigned callsLeft = 0;
    Clock::time_point next;
};
PumpState g_state;

void Pump(void*) {
    if (g_state.callsLeft-- != 0) return;
    g_state.callsLeft = kCallsPerClockRead - 1;
    const Clock::time_point now = Clock::now();
    if (now < g_state.next) return;
    QCoreApplication::processEvents();
    g_state.next = Clock::now() + kInterval;
}
}  // namespace

void InstallQtMessagePump() {
    g_state = {};
    SetMessagePump(&Pump, nullptr);
}

void RemoveQtMessagePump() { SetMessagePump(nullptr, nullptr); }

}  // namespace velmara
