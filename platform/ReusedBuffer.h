#pragma once
// A large buffer that goes back to its thread when it is no longer used, for the next one of the
// same size: a tree run opens a reader and a writer for every file, and taking their buffers
// from the heap anew each time grew and shrank it by a system call or three per file. Each
// thread keeps its own few spares, so streams in several threads never share one and no lock is
// taken. What a buffer holds when it is taken is not said.

#include <cstddef>
#include <memory>

namespace velmara {

class ReusedBuffer {
public:
    ReusedBuffer() = default;
    // A buffer of `size` bytes: a spare of the thread's of that size, else a new one.
    explicit ReusedBuffer(size_t size);
    ~ReusedBuffer() { Release(); }
    ReusedBuffer(ReusedBuffer&& other) noexcept;
    ReusedBuffer& operator=(ReusedBuffer&& other) noexcept;
    ReusedBuffer(const ReusedBuffer&) = delete;
    ReusedBuffer& operator=(const ReusedBuffer&) = delete;

    char* get() const { return m_bytes.get(); }
    explicit operator bool() const { return m_bytes != nullptr; }

    // How many spares a thread keeps at most; a buffer given back beyond them is freed.
    static constexpr size_t kSparesPerThread = 4;

private:
    // Gives the buffer to the thread's spares (or frees it when they are full).
    void Release();

    std::unique_ptr<char[]> m_bytes;
    size_t m_size = 0;
};

}  // namespace velmara
