#pragma once
// The window's pump for long work (PumpOneMessage): it runs the pending Qt events, so the
// window repaints and takes clicks during a run. Looking at the clock costs more than the work
// between two calls, so the clock is read every 256th call and events run at most every 10 ms.

#include <chrono>

namespace velmara {

class QtMessagePump {
public:
    void PumpOneMessage();

private:
    using Clock = std::chrono::steady_clock;
    // Calls left before the clock is read again.
    unsigned m_callsLeft = 0;
    // When the events may run next.
    Clock::time_point m_next;
};

}  // namespace velmara
