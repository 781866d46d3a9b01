#include "ReusedBuffer.h"

#include <utility>

namespace velmara {

namespace {

struct Spare {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
};

// Set once the thread's spares are gone, at its end: a buffer that outlives them (one of an
// object destroyed after the thread's own) is freed, never kept.
thread_local bool g_sparesGone = false;

// The spares of the calling thread, freed when it ends.
struct Spares {
    Spare slots[ReusedBuffer::kSparesPerThread];
    ~Spares() { g_sparesGone = true; }
};

Spares* ThreadSpares() {
    if (g_sparesGone) return nullptr;
    thread_local Spares spares;
    return &spares;
}

}  // namespace

ReusedBuffer::ReusedBuffer(size_t size) : m_size(size) {
    if (Spares* spares = ThreadSpares()) {
        for (Spare& spare : spares->slots) {
            if (spare.bytes && spare.size == size) {
                m_bytes = std::move(spare.bytes);
                return;
            }
        }
    }
    m_bytes.reset(new char[size]);
}

ReusedBuffer::ReusedBuffer(ReusedBuffer&& other) noexcept
    : m_bytes(std::move(other.m_bytes)), m_size(std::exchange(other.m_size, 0)) {}

ReusedBuffer& ReusedBuffer::operator=(ReusedBuffer&& other) noexcept {
    if (this != &other) {
        Release();
        m_bytes = std::move(other.m_bytes);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void ReusedBuffer::Release() {
    if (!m_bytes) return;
    if (Spares* spares = ThreadSpares()) {
        for (Spare& spare : spares->slots) {
            if (!spare.bytes) {
                spare.bytes = std::move(m_bytes);
                spare.size = m_size;
                return;
            }
        }
    }
    m_bytes.reset();
}

}  // namespace velmara
