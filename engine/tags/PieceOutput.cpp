#include "tags/PieceOutput.h"

#include <cstring>

namespace velmara {

namespace {

// Enough for the waiting text and a piece of the longest line with some replacements.
constexpr size_t kInitialCapacity = 16 * 1024;

}  // namespace

PieceOutput::PieceOutput() { Grow(kInitialCapacity); }

void PieceOutput::Append(std::string_view text) {
    MakeRoom(text.size());
    std::memcpy(m_data.get() + m_size, text.data(), text.size());
    m_size += text.size();
}

void PieceOutput::AppendSpaces(size_t n) {
    MakeRoom(n);
    std::memset(m_data.get() + m_size, ' ', n);
    m_size += n;
}

void PieceOutput::Grow(size_t capacity) {
    if (capacity < 2 * m_capacity) capacity = 2 * m_capacity;
    std::unique_ptr<char[]> data(new char[capacity]);
    if (m_size > 0) std::memcpy(data.get(), m_data.get(), m_size);
    m_data = std::move(data);
    m_capacity = capacity;
}

}  // namespace velmara
