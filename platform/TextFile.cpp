#include "TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "ByteBlock.h"
#include "FileError.h"
#include "LineFeeds.h"
#include "PendingFile.h"

namespace velmara {

namespace {

// Large enough that a read() per refill is cheap, small enough for a tiny resident set.
constexpr size_t kReadChunk = 256 * 1024;
constexpr size_t kWriteBuffer = 256 * 1024;
// Bytes are looked at 16 at a time; a block copied whole may end past the bytes kept of it.
constexpr size_t kBlock = 16;
// Four blocks: the search for a converted line's end, and the writer's expansion of line feeds,
// read or write that far past the text.
constexpr size_t kWideBlock = 4 * kBlock;
constexpr char kCtrlZ = 0x1A;
static_assert(TextReader::kBufferedReadAhead >= TextReader::kReadAhead);

}  // namespace

std::unique_ptr<TextReader> TextReader::Open(const std::string& path, int* error) {
    // Without O_NONBLOCK the open of a pipe would wait for a writer, for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    int failure = fd < 0 ? errno : 0;
    struct stat st;
    if (failure == 0) {
        if (fstat(fd, &st) != 0)
            failure = errno;
        else if (!S_ISREG(st.st_mode))
            failure = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    }
    if (failure != 0) {
        if (fd >= 0) ::close(fd);
        if (error) *error = failure;
        return nullptr;
    }
    auto reader = std::make_unique<TextReader>(fd, path, true);
    reader->m_modified = st.st_mtim;
    reader->m_device = st.st_dev;
    reader->m_inode = st.st_ino;
    reader->m_opened = true;
    reader->m_nonBlocking = true;
    reader->m_openedSize = static_cast<uint64_t>(st.st_size);
    return reader;
}

bool TextReader::IsFile(const std::string& path) const {
    struct stat self, other;
    if (!m_opened) {
        if (fstat(m_fd, &self) != 0) return false;
    } else {
        self.st_dev = m_device;  // known from the open
        self.st_ino = m_inode;
    }
    return ::stat(path.c_str(), &other) == 0 && self.st_dev == other.st_dev &&
           self.st_ino == other.st_ino;
}

TextReader::TextReader(int fd, std::string name, bool ownsFd)
    : m_fd(fd),
      m_ownsFd(ownsFd),
      m_name(std::move(name)),
      m_buffer(kMaxLine + kReadChunk + kBufferedReadAhead) {}

TextReader::TextReader(FedInput& input, std::string name) : TextReader(-1, std::move(name), false) {
    m_fed = &input;
}

bool TextReader::MayReadFedLine(size_t maxBytes) const {
    if (m_eof || m_fed->Ended()) return true;
    if (m_aheadConversion != nullptr && m_aheadPos != m_aheadEnd) return true;
    const size_t fed = m_fed->Available() / (m_decoder != nullptr ? 4 : 1);
    return m_end - m_pos + fed >= 2 * maxBytes + 2;
}

// A read of the descriptor or of the fed bytes: -1 with errno, 0 at the end.
ssize_t TextReader::ReadInput(char* to, size_t size) {
    if (m_fed != nullptr) {
        const size_t taken = m_fed->Take(to, size);
        // MayReadLine keeps reading from going past the bytes fed so far.
        if (taken == 0 && !m_fed->Ended()) throw std::logic_error("read past the bytes fed");
        return static_cast<ssize_t>(taken);
    }
    for (;;) {
        const ssize_t got = ::read(m_fd, to, size);
        if (got >= 0) {
            m_bytesRead += static_cast<uint64_t>(got);
            return got;
        }
        if (errno == EINTR) continue;
        // A file system that heeds O_NONBLOCK for a file: reads are made to block after all.
        if (errno != EAGAIN || !m_nonBlocking) return got;
        m_nonBlocking = false;
        if (fcntl(m_fd, F_SETFL, 0) != 0) return -1;  // O_NONBLOCK was the only flag
    }
}

void FedInput::Keep() {
    if (m_keptPos > 0 && m_keptPos == m_kept.size()) {
        m_kept.clear();
        m_keptPos = 0;
    } else if (m_keptPos > m_kept.size() / 2) {
        m_kept.erase(0, m_keptPos);
        m_keptPos = 0;
    }
    m_kept.append(m_offered);
    m_offered = {};
}

void FedInput::Drop() {
    m_kept.clear();
    m_keptPos = 0;
    m_offered = {};
    m_pull = nullptr;
}

size_t FedInput::Take(char* to, size_t max) {
    size_t taken = 0;
    if (m_keptPos < m_kept.size()) {
        taken = std::min(max, m_kept.size() - m_keptPos);
        std::memcpy(to, m_kept.data() + m_keptPos, taken);
        m_keptPos += taken;
    }
    const size_t offered = std::min(max - taken, m_offered.size());
    // An empty view may hold no pointer at all: memcpy is not given one.
    if (offered > 0) std::memcpy(to + taken, m_offered.data(), offered);
    m_offered.remove_prefix(offered);
    taken += offered;
    if (taken == 0 && m_pull) return m_pull(to, max);
    return taken;
}

TextReader::~TextReader() {
    if (m_ownsFd) ::close(m_fd);
}

void TextReader::ConvertAhead(AheadConversion conversion) {
    m_aheadConversion = conversion;
    // The search for a converted line's end reads a wide block past it; readers of a line read
    // kReadAhead bytes past it.
    if (!m_ahead) m_ahead = ReusedBuffer(kMaxLine + kReadChunk + kWideBlock + kBufferedReadAhead);
}

// At the start of a line, the lines that the conversion takes are converted at once; they are
// delivered from m_ahead before the input goes on after them.
std::span<char> TextReader::ReadConvertingAhead(size_t maxBytes) {
    if (maxBytes > kMaxLine) maxBytes = kMaxLine;
    if (m_aheadPos == m_aheadEnd && m_atLineStart && m_pos < m_end) {
        const AheadLines lines =
            m_aheadConversion(m_buffer.get() + m_pos, m_end - m_pos, maxBytes, m_ahead.get());
        m_pos += lines.taken;
        m_aheadPos = 0;
        m_aheadEnd = lines.written;
    }
    if (m_aheadPos != m_aheadEnd) {
        char* const start = m_ahead.get() + m_aheadPos;
        const char* p = start;
        uint64_t lineFeeds;
        while ((lineFeeds = WideMatches(p, '\n')) == 0) p += kWideBlock;
        const size_t length = static_cast<size_t>(p + std::countr_zero(lineFeeds) + 1 - start);
        m_aheadPos += length;
        m_lengthBeforeZero = length;
        m_lastConverted = true;
        return {start, length};
    }
    m_lastConverted = false;
    const std::span<char> line = ReadRawLine(maxBytes);
    m_atLineStart = line.empty() || line.back() == '\n';
    return line;
}

// The line from m_pos to `out` (where the next byte would go), whose input ends before `in`.
inline std::span<char> TextReader::TakeLine(size_t out, size_t in) {
    const size_t length = out - m_pos;
    if (length == 0) {  // the end of the input, perhaps after CRs that were dropped
        m_pos = in;
        return {};
    }
    m_lengthBeforeZero = length;
    if (m_zeroInLine || m_nextZero < in) FindZeroInLine(length, in);
    if (m_ctrlZInLine) {
        m_ctrlZInLine = false;
        const char* const line = m_buffer.get() + m_pos;
        const size_t ctrlZ =
            static_cast<size_t>(static_cast<const char*>(std::memchr(line, kCtrlZ, length)) - line);
        m_lengthBeforeZero = std::min(m_lengthBeforeZero, ctrlZ);
    }
    const std::span<char> line(m_buffer.get() + m_pos, length);
    m_pos = in;
    return line;
}

// The line of `length` bytes from m_pos holds a zero byte, and the input may hold another
// before `in`.
void TextReader::FindZeroInLine(size_t length, size_t in) {
    const char* const line = m_buffer.get() + m_pos;
    m_lengthBeforeZero =
        static_cast<size_t>(static_cast<const char*>(std::memchr(line, '\0', length)) - line);
    m_zeroInLine = false;
    if (m_nextZero < in) FindNextZero(in);
}

// A line that the inline path of ReadLine did not take: it holds a TAB or another control byte
// that does not end it, a lone CR, a Ctrl-Z or a zero byte, or its end is not in the buffer yet.
std::span<char> TextReader::ReadOtherLine(size_t maxBytes) {
    char* const buffer = m_buffer.get();
    const char* const start = buffer + m_pos;
    const char* const end = start + (maxBytes < m_end - m_pos ? maxBytes : m_end - m_pos);
    for (const char* control = FindControl(start, end); control;
         control = FindControl(control + 1, end)) {
        const size_t at = static_cast<size_t>(control - buffer);
        if (*control == '\n') return TakeLine(at + 1, at + 1);
        if (*control == '\r') {
            if (at + 1 < m_end && buffer[at + 1] == '\n') {
                buffer[at] = '\n';
                return TakeLine(at + 1, at + 2);
            }
            break;
        }
        if (*control == kCtrlZ) break;
    }
    return GatherLine(maxBytes);
}

// The line gathered in place from m_pos: `out` is where its next byte goes and `in` the next
// input byte. They part after a CR inside the line.
std::span<char> TextReader::GatherLine(size_t maxBytes) {
    char* const buffer = m_buffer.get();
    size_t out = m_pos, in = m_pos;
    for (;;) {
        const size_t room = maxBytes - (out - m_pos);
        const size_t reach = room < m_end - in ? room : m_end - in;
        const char* const control = FindControl(buffer + in, buffer + in + reach);
        const size_t plain = control ? static_cast<size_t>(control - (buffer + in)) : reach;
        if (out != in) std::memmove(buffer + out, buffer + in, plain);
        out += plain;
        in += plain;
        if (!control) {
            if (plain == room || m_eof) break;  // the longest line allowed, or the input's end
            Refill(out, in);
            continue;
        }
        const char c = *control;
        if (c == '\n') {
            buffer[out++] = buffer[in++];
            break;
        }
        if (c == kCtrlZ && m_ctrlZIsText) {
            m_ctrlZInLine = true;
            buffer[out++] = buffer[in++];
            continue;
        }
        if (c == kCtrlZ) {  // the input ends here
            m_eof = true;
            m_end = in;
            break;
        }
        if (c != '\r') {  // another control byte: text like any other
            buffer[out++] = buffer[in++];
            continue;
        }
        // A CR is dropped and the byte after it taken as it is (a line feed still ends the line).
        if (in + 1 == m_end && !m_eof) {
            Refill(out, in);
            continue;
        }
        ++in;
        if (in == m_end) continue;
        const char taken = buffer[in++];
        buffer[out++] = taken;
        if (taken == '\n') break;
    }
    return TakeLine(out, in);
}

void TextReader::FindNextZero(size_t from) {
    const void* zero = std::memchr(m_buffer.get() + from, '\0', m_end - from);
    m_nextZero =
        zero ? static_cast<size_t>(static_cast<const char*>(zero) - m_buffer.get()) : SIZE_MAX;
}

std::string_view TextReader::Peek(size_t size) {
    if (size > kReadChunk) size = kReadChunk;
    while (m_end - m_pos < size && !m_eof) {
        const ssize_t got = ReadInput(m_buffer.get() + m_end, size - (m_end - m_pos));
        if (got < 0) throw FileError(m_name, "read", errno);
        if (got == 0)
            m_eof = true;
        else
            m_end += static_cast<size_t>(got);
    }
    FindNextZero(m_pos);
    return {m_buffer.get() + m_pos, m_end - m_pos};
}

std::string_view TextReader::Ahead(size_t size) {
    if (size > kReadChunk) size = kReadChunk;
    if (m_end - m_pos < size && !m_eof && m_pos > 0) {
        char* const buffer = m_buffer.get();
        std::memmove(buffer, buffer + m_pos, m_end - m_pos);
        if (m_nextZero != SIZE_MAX) m_nextZero -= m_pos;
        m_end -= m_pos;
        m_pos = 0;
    }
    return Peek(size);
}

void TextReader::Decode(InputDecoder& decoder) {
    m_decoder = &decoder;
    m_decoded.clear();
    decoder.Convert({m_buffer.get() + m_pos, m_end - m_pos}, m_decoded);
    if (m_eof) {
        decoder.Finish(m_decoded);
        m_decoder = nullptr;
    }
    std::memcpy(m_buffer.get(), m_decoded.data(), m_decoded.size());
    m_pos = 0;
    m_end = m_decoded.size();
    FindNextZero(0);
}

// A read through the decoder to `to`: what it wrote of the next blocks, or 0 at the end (after
// the decoder's last bytes), or -1 with errno. Blocks that only begin a character are read on.
ssize_t TextReader::ReadDecoded(char* to) {
    // The decoder writes at most twice its input and four bytes: a block of half the chunk fits.
    constexpr size_t kRawBlock = kReadChunk / 2 - 2;
    m_raw.resize(kRawBlock);
    for (;;) {
        const ssize_t got = ReadInput(m_raw.data(), kRawBlock);
        if (got < 0) return got;
        m_decoded.clear();
        if (got == 0) {
            m_decoder->Finish(m_decoded);
            m_decoder = nullptr;  // the next read finds the end
        } else {
            m_decoder->Convert({m_raw.data(), static_cast<size_t>(got)}, m_decoded);
        }
        if (got == 0 || !m_decoded.empty()) {
            std::memcpy(to, m_decoded.data(), m_decoded.size());
            return static_cast<ssize_t>(m_decoded.size());
        }
    }
}

// Moves the part of the line gathered so far and the input after it to the front of the buffer
// and reads the next block after them; at the end of the input it sets m_eof.
void TextReader::Refill(size_t& out, size_t& in) {
    if (m_nextZero < in) {  // a zero in the part gathered: the line holds it
        m_zeroInLine = true;
        FindNextZero(in);
    }
    char* const buffer = m_buffer.get();
    const size_t gathered = out - m_pos, unread = m_end - in;
    std::memmove(buffer, buffer + m_pos, gathered);
    std::memmove(buffer + gathered, buffer + in, unread);
    if (m_nextZero != SIZE_MAX) m_nextZero = m_nextZero - in + gathered;
    m_pos = 0;
    out = in = gathered;
    m_end = gathered + unread;

    ssize_t got;
    if (m_decoder != nullptr) {
        got = ReadDecoded(buffer + m_end);
    } else {
        got = ReadInput(buffer + m_end, kReadChunk);
    }
    if (got < 0) throw FileError(m_name, "read", errno);
    if (got == 0) {
        m_eof = true;
        return;
    }
    const size_t before = m_end;
    m_end += static_cast<size_t>(got);
    if (m_nextZero == SIZE_MAX) FindNextZero(before);
}

namespace {

// 0 when the entry at `path` (not followed) may be replaced by an output, else the errno value;
// a missing entry may be.
int ReplaceError(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISLNK(st.st_mode)) return 0;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return ENXIO;
    return ::access(path.c_str(), W_OK) != 0 ? errno : 0;
}

}  // namespace

std::unique_ptr<TextWriter> TextWriter::Create(const std::string& path, OutputPlacing placing,
                                               int* error) {
    // kReplace: the text goes to a hidden file that takes the name at Close(). kNew: no old
    // bytes to keep, so the file is made at its name at once, exclusively (O_EXCL also refuses a
    // link there), and removed again if it is not closed.
    int failure = placing == OutputPlacing::kReplace ? ReplaceError(path) : 0;
    PendingFile pending;
    int fd = -1;
    if (failure == 0) {
        fd = pending.Create(
            path, placing == OutputPlacing::kNew ? PendingName::kAtName : PendingName::kHidden);
        if (fd < 0) failure = errno;
    }
    if (failure != 0) {
        if (error) *error = failure;
        return nullptr;
    }
    auto writer = std::make_unique<TextWriter>(fd, path, true);
    writer->m_pending = std::move(pending);
    return writer;
}

TextWriter::TextWriter(int fd, std::string name, bool ownsFd)
    : m_fd(fd), m_ownsFd(ownsFd), m_name(std::move(name)), m_buffer(kWriteBuffer + kWideBlock) {}

TextWriter::TextWriter(std::function<void(std::string_view)> sink, std::string name)
    : TextWriter(-1, std::move(name), false) {
    m_sink = std::move(sink);
}

TextWriter::~TextWriter() {
    if (m_pending.Pending()) {
        Abandon();
        return;
    }
    if (m_fd < 0) return;
    try {
        Flush();
    } catch (const FileError&) {
        // Reported only through Close(); a destructor must not throw.
    }
    if (m_ownsFd) ::close(m_fd);
}

void TextWriter::Abandon() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_pending.Discard();
}

void TextWriter::Write(std::string_view text) {
    while (!text.empty()) {
        // Room for the longest expansion of the next stretch: every byte could be a line feed.
        if (kWriteBuffer - m_used < 2) Flush();
        const size_t room = (kWriteBuffer - m_used) / 2;
        const size_t take = text.size() < room ? text.size() : room;
        if (m_keepLineFeeds) {
            std::memcpy(m_buffer.get() + m_used, text.data(), take);
            m_used += take;
        } else {
            m_used += ChosenLineFeedKernel().expand(text.data(), take, m_buffer.get() + m_used);
        }
        text.remove_prefix(take);
    }
}

void TextWriter::Flush() {
    if (m_sink) {
        const size_t used = m_used;
        m_used = 0;
        if (used > 0) m_sink(std::string_view(m_buffer.get(), used));
        m_bytesWritten += used;
        return;
    }
    size_t done = 0;
    while (done < m_used) {
        const ssize_t n = ::write(m_fd, m_buffer.get() + done, m_used - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            m_used = 0;
            throw FileError(m_name, "write", errno);
        }
        done += static_cast<size_t>(n);
        m_bytesWritten += static_cast<uint64_t>(n);
    }
    m_used = 0;
}

void TextWriter::StampTime(const struct timespec& modified) {
    Flush();
    if (m_sink || m_fd < 0) return;
    const struct timespec times[2] = {{0, UTIME_NOW}, modified};
    ::futimens(m_fd, times);
}

void TextWriter::Close() {
    if (m_sink) {
        Flush();
        m_sink = nullptr;
        return;
    }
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
    // The whole text takes the name at once, over whatever held it: a link is replaced, never
    // followed. A failure leaves the name as it was.
    if (m_pending.Pending() && !m_pending.Commit()) throw FileError(m_name, "write", errno);
}

}  // namespace velmara
