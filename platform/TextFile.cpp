#include "TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileError.h"

namespace velmara {

namespace {

// Large enough that a read() per refill is cheap, small enough for a tiny resident set.
constexpr size_t kReadChunk = 256 * 1024;
constexpr size_t kWriteBuffer = 256 * 1024;
// The reader keeps a partial line at the front of its buffer while it refills the rest.
constexpr size_t kMaxLine = 64 * 1024;
constexpr char kCtrlZ = 0x1A;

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
      m_buffer(new char[kMaxLine + kReadChunk]) {}

TextReader::~TextReader() {
    if (m_ownsFd) ::close(m_fd);
}

std::span<char> TextReader::ReadLine(size_t maxBytes) {
    if (maxBytes > kMaxLine) maxBytes = kMaxLine;
    for (;;) {
        char* const start = m_buffer.get() + m_pos;
        const size_t available = m_end - m_pos;
        const size_t window = available < maxBytes ? available : maxBytes;
        if (auto* lf = static_cast<char*>(std::memchr(start, '\n', window))) {
            const size_t length = static_cast<size_t>(lf - start) + 1;
            m_pos += length;
            return {start, length};
        }
        if (available >= maxBytes || (m_eof && available > 0)) {
            m_pos += window;
            return {start, window};
        }
        if (m_eof) return {};
        Refill();
    }
}

// Appends the next chunk of the input after the bytes not yet delivered, dropping CRs and
// stopping at a Ctrl-Z; at the end of the input it sets m_eof.
void TextReader::Refill() {
    if (m_pos > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_pos = 0;
    }
    char* const raw = m_buffer.get() + m_end;
    ssize_t got;
    do {
        got = ::read(m_fd, raw, kReadChunk);
    } while (got < 0 && errno == EINTR);
    if (got < 0) throw FileError(m_name, "read", errno);
    if (got == 0) {
        m_eof = true;
        return;
    }

    // Transform in place: the write position never passes the read position.
    const char* in = raw;
    const char* const inEnd = raw + got;
    char* out = raw;
    if (m_afterCr && in < inEnd) {
        *out++ = *in++;
        m_afterCr = false;
    }
    while (in < inEnd) {
        const size_t rest = static_cast<size_t>(inEnd - in);
        const auto* cr = static_cast<const char*>(std::memchr(in, '\r', rest));
        const size_t span = cr ? static_cast<size_t>(cr - in) : rest;
        if (const auto* z = static_cast<const char*>(std::memchr(in, kCtrlZ, span))) {
            const size_t keep = static_cast<size_t>(z - in);
            if (out != in) std::memmove(out, in, keep);
            out += keep;
            m_eof = true;
            break;
        }
        if (out != in) std::memmove(out, in, span);  // in place until the first CR
        out += span;
        in += span;
        if (!cr) break;
        ++in;  // drop the CR and take the byte after it unchanged
        if (in == inEnd) {
            m_afterCr = true;
            break;
        }
        *out++ = *in++;
    }
    m_end += static_cast<size_t>(out - raw);
}

std::unique_ptr<TextWriter> TextWriter::Create(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    return std::make_unique<TextWriter>(fd, path, true);
}

TextWriter::TextWriter(int fd, std::string name, bool ownsFd)
    : m_fd(fd), m_ownsFd(ownsFd), m_name(std::move(name)), m_buffer(new char[kWriteBuffer]) {}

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
        const char* p = text.data();
        const char* const end = p + take;
        char* out = m_buffer.get() + m_used;
        while (p < end) {
            const auto* lf = static_cast<const char*>(std::memchr(p, '\n', end - p));
            const size_t span = lf ? static_cast<size_t>(lf - p) : static_cast<size_t>(end - p);
            std::memcpy(out, p, span);
            out += span;
            p += span;
            if (!lf) break;
            *out++ = '\r';
            *out++ = '\n';
            ++p;
        }
        m_used = static_cast<size_t>(out - m_buffer.get());
        text.remove_prefix(take);
    }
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
