#pragma once
// What a conversion asks of the screen it converts for, between its lines: to handle the
// screen's pending events (the window's stop command among them), and whether to stop.

#include <csignal>

namespace velmara {

class ConversionScreen {
public:
    virtual ~ConversionScreen() = default;

    // Whether the screen has events to handle while a file converts. A file's conversion asks
    // once, as it starts; without a pump, each line costs one predictable branch.
    virtual bool Pumps() const { return false; }
    // Handles at most one pending event of the screen and returns at once when there is none.
    virtual void PumpOneMessage() {}

    // The screen's answer to whether the run stops: the current file at its next line, the run
    // after that file.
    bool StopRequested() const { return m_stop == 1; }
    void RequestStop() { m_stop = 1; }
    void ClearStop() { m_stop = 0; }
    // The flag itself, for a signal handler (Ctrl-C on the command line) to set.
    volatile std::sig_atomic_t* StopFlag() { return &m_stop; }

private:
    volatile std::sig_atomic_t m_stop = 0;
};

}  // namespace velmara
