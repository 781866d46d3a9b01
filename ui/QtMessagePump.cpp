/*
 * Most calls only count m_callsLeft down and return; its zero start makes the first call read the
 * clock.
 */
#include "QtMessagePump.h"

#include <QCoreApplication>

namespace velmara {

namespace {
constexpr unsigned kCallsPerClockRead = 256;
constexpr auto kInterval = std::chrono::milliseconds(10);
}  // namespace

void QtMessagePump::PumpOneMessage() {
    if (m_callsLeft-- != 0) return;
    m_callsLeft = kCallsPerClockRead - 1;
    const Clock::time_point now = Clock::now();
    if (now < m_next) return;
    QCoreApplication::processEvents();
    // Taken anew after the events, so slow handlers still leave the work its full interval.
    m_next = Clock::now() + kInterval;
}

}  // namespace velmara
