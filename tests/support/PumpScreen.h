#pragma once
// A conversion screen for engine tests: its pump calls a function the test gives, and without
// one it has no pump.

#include "core/ConversionScreen.h"

namespace velmara::test {

class PumpScreen : public ConversionScreen {
public:
    // Calls `function(context)` for every pump; nullptr: no pump from the next file on.
    void SetPump(void (*function)(void*), void* context) {
        m_function = function;
        m_context = context;
    }
    bool Pumps() const override { return m_function != nullptr; }
    void PumpOneMessage() override {
        if (m_function != nullptr) m_function(m_context);
    }

private:
    void (*m_function)(void*) = nullptr;
    void* m_context = nullptr;
};

}  // namespace velmara::test
