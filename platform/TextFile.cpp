#include "TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "FileError.h"

namespace velmara {

namespace {

// Large enough that a read() per refill is cheap, small enough for a tiny resident set.
constexpr size_t kReadChunk = 256 * 1024;
constexpr size_t kWriteBuffer = 256 * 1024;
// The reader keeps a partial line at the front of its buffer while it refills the rest.
constexpr size_t kMaxLine = 64 * 1024;
// Bytes are looked at 16 at a time; a block copied whole may end past the bytes kept of it.
constexpr size_t kBlock = 16;
constexpr char kCtrlZ = 0x1A;

// Bit i of the result is set when p[i] is `a` or `b`, for the 16 bytes at p.
inline uint32_t MatchEither(const char* p, char a, char b) {
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hit =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(a)), _mm_cmpeq_epi8(v, _mm_set1_epi8(b)));
    return static_cast<uint32_t>(_mm_movemask_epi8(hit));
#else
    uint32_t mask = 0;
    for (size_t i = 0; i < kBlock; ++i) mask |= static_cast<uint32_t>(p[i] == a || p[i] == b) << i;
    return mask;
#endif
}

// The first `c` in [p, end), or nullptr. Lines are a few dozen bytes long, where an inline
// block loop beats a library call.
inline const char* FindInLine(const char* p, const char* end, char c) {
    for (; end - p >= static_cast<ptrdiff_t>(kBlock); p += kBlock) {
        if (const uint32_t mask = MatchEither(p, c, c)) return p + std::countr_zero(mask);
    }
    for (; p < end; ++p) {
        if (*p == c) return p;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<TextReader> TextReader::Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TextReader>(fd, path, true);
}

TextReader::TextReader(int fd, std::string name, bool ownsFd)
    : m_fd(fd),
      m_ownsFd(ownsFd),
      m_name(std::move(name)),
      m_buffer(new char[kMaxLine + kReadChunk]),
      m_raw(new char[kReadChunk]) {}

TextReader::~TextReader() {
    if (m_ownsFd) ::close(m_fd);
}

std::span<char> TextReader::ReadLine(size_t maxBytes) {
    if (maxBytes > kMaxLine) maxBytes = kMaxLine;
    for (;;) {
        char* const start = m_buffer.get() + m_pos;
        const size_t available = m_end - m_pos;
        const size_t window = available < maxBytes ? available : maxBytes;
        size_t length;
        if (const char* lf = FindInLine(start, start + window, '\n')) {
            length = static_cast<size_t>(lf - start) + 1;
        } else if (available >= maxBytes || (m_eof && available > 0)) {
            length = window;
        } else {
            if (m_eof) return {};
            Refill();
            continue;
        }
        m_pos += length;
        m_lengthBeforeZero = length;
        if (m_nextZero < m_pos) {
            m_lengthBeforeZero = m_nextZero - (m_pos - length);
            FindNextZero(m_pos);
        }
        return {start, length};
    }
}

void TextReader::FindNextZero(size_t from) {
    const void* zero = std::memchr(m_buffer.get() + from, '\0', m_end - from);
    m_nextZero =
        zero ? static_cast<size_t>(static_cast<const char*>(zero) - m_buffer.get()) : SIZE_MAX;
}

// Appends the next block of the input after the bytes not yet delivered, in text mode; at the
// end of the input it sets m_eof.
void TextReader::Refill() {
    if (m_pos > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_pos, m_end - m_pos);
        m_end -= m_pos;
        if (m_nextZero != SIZE_MAX) m_nextZero -= m_pos;
        m_pos = 0;
    }
    ssize_t got;
    do {
        got = ::read(m_fd, m_raw.get(), kReadChunk);
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw FileError(m_name, "read", errno);
    if (got == 0) {
        m_eof = true;
        return;
    }
    const size_t oldEnd = m_end;
    m_end += TakeText(m_raw.get(), static_cast<size_t>(got));
    if (m_nextZero == SIZE_MAX) FindNextZero(oldEnd);
}

// Copies `size` raw bytes to the end of m_buffer, dropping each CR and taking the byte after it
// as it is, and stopping at a Ctrl-Z (which sets m_eof). Returns the bytes written. Blocks
// without a CR or Ctrl-Z are copied whole.
size_t TextReader::TakeText(const char* raw, size_t size) {
    const char* in = raw;
    const char* const inEnd = raw + size;
    char* const first = m_buffer.get() + m_end;
    char* out = first;
    if (m_afterCr) {
        *out++ = *in++;
        m_afterCr = false;
    }
    for (;;) {
        // Copy up to the next CR or Ctrl-Z.
        for (;;) {
            if (inEnd - in < static_cast<ptrdiff_t>(kBlock)) {
                while (in < inEnd && *in != '\r' && *in != kCtrlZ) *out++ = *in++;
                break;
            }
            const uint32_t mask = MatchEither(in, '\r', kCtrlZ);
            std::memcpy(out, in, kBlock);
            const size_t take = mask ? std::countr_zero(mask) : kBlock;
            in += take;
            out += take;
            if (mask) break;
        }
        if (in == inEnd) break;
        if (*in == kCtrlZ) {
            m_eof = true;
            break;
        }
        ++in;  // drop the CR and take the byte after it unchanged
        if (in == inEnd) {
            m_afterCr = true;
            break;
        }
        *out++ = *in++;
    }
    return static_cast<size_t>(out - first);
}

std::unique_ptr<TextWriter> TextWriter::Create(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    return std::make_unique<TextWriter>(fd, path, true);
}

TextWriter::TextWriter(int fd, std::string name, bool ownsFd)
    : m_fd(fd),
      m_ownsFd(ownsFd),
      m_name(std::move(name)),
      m_buffer(new char[kWriteBuffer + kBlock]) {}

TextWriter::~TextWriter() {
    if (m_fd < 0) return;
    try {
        Flush();
    } catch (const FileError&) {
        // Reported only through Close(); a destructor must not throw.
    }
    if (m_ownsFd) ::close(m_fd);
}

void TextWriter::Write(std::string_view text) {
    while (!text.empty()) {
        // Room for the longest expansion of the next stretch: every byte could be a line feed.
        if (kWriteBuffer - m_used < 2) Flush();
        const size_t room = (kWriteBuffer - m_used) / 2;
        const size_t take = text.size() < room ? text.size() : room;
        m_used += ExpandLineFeeds(text.data(), take, m_buffer.get() + m_used);
        text.remove_prefix(take);
    }
}

// Copies `size` bytes to `out` with each LF written as CR LF; returns the bytes written. Blocks
// without a line feed are copied whole, so `out` needs kBlock bytes beyond the result.
size_t TextWriter::ExpandLineFeeds(const char* p, size_t size, char* out) {
    char* const first = out;
    const char* const end = p + size;
    for (;;) {
        if (end - p < static_cast<ptrdiff_t>(kBlock)) {
            for (; p < end; ++p) {
                if (*p == '\n') *out++ = '\r';
                *out++ = *p;
            }
            break;
        }
        const uint32_t mask = MatchEither(p, '\n', '\n');
        std::memcpy(out, p, kBlock);
        if (mask == 0) {
            p += kBlock;
            out += kBlock;
            continue;
        }
        const size_t before = std::countr_zero(mask);
        out += before;
        *out++ = '\r';
        *out++ = '\n';
        p += before + 1;
    }
    return static_cast<size_t>(out - first);
}

void TextWriter::Flush() {
    size_t done = 0;
    while (done < m_used) {
        const ssize_t n = ::write(m_fd, m_buffer.get() + done, m_used - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_used = 0;
            throw FileError(m_name, "write", errno);
        }
        done += static_cast<size_t>(n);
    }
    m_used = 0;
}

void TextWriter::Close() {
    if (m_fd < 0) return;
    const int fd = m_fd;
    try {
        Flush();
    } catch (...) {
        if (m_ownsFd) ::close(fd);
        m_fd = -1;
        throw;
    }
    m_fd = -1;
    if (m_ownsFd && ::close(fd) != 0) throw FileError(m_name, "write", errno);
}

}  // namespace velmara
