#pragma once
// Text-mode file streams as the converter sees them.
// Reading: a carriage return is dropped and the byte after it is taken as it is, so CR LF reads
// as LF; a Ctrl-Z (0x1A) ends the input. Writing: every line feed becomes CR LF.
// Nothing else is changed. A read or write error throws FileError.

#include <sys/types.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "ByteBlock.h"
#include "PendingFile.h"
#include "ReusedBuffer.h"

namespace velmara {

// A conversion of the input's bytes as they are read, before the text-mode rules see them (a
// UTF-16 file made UTF-8, say): fed the blocks one after another, ended once at the input's end.
// It writes at most twice the bytes it is given, plus four.
class InputDecoder {
public:
    virtual ~InputDecoder() = default;
    virtual void Convert(std::string_view input, std::string& out) = 0;
    virtual void Finish(std::string& out) = 0;
};

// Input bytes that a caller hands over in memory, piece by piece, for a TextReader to read: the
// bytes of the piece being fed are read where they stand, and what the reader has not taken when
// the piece is done is kept for the next.
class FedInput {
public:
    // Offers `bytes` until Keep: they must stay valid until then.
    void Offer(std::string_view bytes) { m_offered = bytes; }
    // Keeps a copy of what is left of the bytes offered, and forgets them.
    void Keep();
    // No bytes come after those offered and kept.
    void End() { m_ended = true; }
    // After the bytes offered and kept, the bytes that `read` gives: it writes up to `size`
    // bytes at `to` and tells how many, 0 at the end (it may wait for them). The reader reads
    // them into its own buffer, with no copy on the way.
    void Pull(std::function<size_t(char* to, size_t size)> read) {
        m_pull = std::move(read);
        m_ended = true;
    }
    bool Ended() const { return m_ended; }
    // Forgets every byte not taken yet (the reading is over).
    void Drop();
    size_t Available() const { return m_kept.size() - m_keptPos + m_offered.size(); }
    // Takes up to `max` bytes to `to` and tells how many.
    size_t Take(char* to, size_t max);

private:
    std::string m_kept;
    size_t m_keptPos = 0;
    std::string_view m_offered;
    std::function<size_t(char*, size_t)> m_pull;
    bool m_ended = false;
};

class TextReader {
public:
    // The input file, or nullptr when it cannot be opened or is not a regular file; `error`,
    // when given, receives the errno value then (EISDIR for a directory, ENXIO for a pipe, a
    // socket or a device). The open does not wait for a writer of a pipe, and reads block (the
    // open's O_NONBLOCK is left on a regular file, whose reads do not heed it; a file system that
    // answers a read with EAGAIN all the same has it taken off then, and the read made again).
    static std::unique_ptr<TextReader> Open(const std::string& path, int* error = nullptr);
    // Reads from an open descriptor (standard input); `name` is used in error messages.
    TextReader(int fd, std::string name, bool ownsFd);
    // Reads the bytes fed to `input` (which must outlive the reader); `name` is used in error
    // messages. A line is taken only when MayReadLine says so.
    TextReader(FedInput& input, std::string name);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // The next line: the bytes up to and including the next line feed, at most maxBytes of them
    // (a longer line comes in several calls). The bytes stay valid and may be changed in place
    // until the next call; kReadAhead bytes after them can be read too (what they hold is not
    // said), for scans that look at 16 bytes at a time. An empty result means the end of the
    // input. Inline: most lines are taken here, and a call per line would cost a good part of a
    // short line's time.
    std::span<char> ReadLine(size_t maxBytes);
    static constexpr size_t kReadAhead = 16;
    // Whether ReadLine(maxBytes) can take its line without bytes not fed yet: always when
    // reading a descriptor; when reading fed bytes, once the input has ended or enough bytes wait
    // that any line ends in them (a dropped CR takes a byte of two, a decoder writes at least a
    // byte for each four it reads).
    bool MayReadLine(size_t maxBytes) const { return NeverWaits() || MayReadFedLine(maxBytes); }
    // Whether every line may be read, whatever comes: the reader reads a descriptor, or no byte
    // is fed after those it has. It stays so once it is so.
    bool NeverWaits() const { return m_fed == nullptr || m_fed->Ended(); }
    // How many bytes of the last line stand before its first zero byte, or, once Ctrl-Z is
    // text, its first zero byte or Ctrl-Z (all of them when it holds none). Zero bytes are
    // looked for once per block read, not once per line.
    size_t LengthBeforeZero() const { return m_lengthBeforeZero; }
    // From here on a Ctrl-Z is a byte of its line like any other control byte, not the end of
    // the input: a reader of HTML takes it so and decides what becomes of it.
    void TakeCtrlZAsText() { m_ctrlZIsText = true; }

    // Before the first line is taken: the input's first bytes as they stand in the file, `size`
    // of them or all when it is shorter, for a look at its code. They are delivered as usual.
    std::string_view Peek(size_t size);
    // At a line start, while no decoder or conversion ahead is set: the input not delivered yet
    // as it stands in the file, `size` bytes of it (at most kReadChunk) or all up to its end,
    // for a look at its code; when fed, all that has been fed. They are delivered as usual; the
    // last line taken is no longer valid.
    std::string_view Ahead(size_t size);
    // Before the first line is taken: drops the first `n` bytes that Peek gave (a byte-order
    // mark), so that no line holds them.
    void DropFirst(size_t n) { m_pos += n; }
    // Before the first line is taken: from here on the bytes go through `decoder` (which must
    // outlive the reading), those that Peek read too, and lines are taken from what it writes.
    void Decode(InputDecoder& decoder);

    // Whether `path` names the file being read (a link followed), by device and inode.
    bool IsFile(const std::string& path) const;
    // The size of the input file: as it was opened, or the bytes read when it grew meanwhile
    // (0 for a reader of an open descriptor or of fed bytes).
    uint64_t InputSize() const { return m_openedSize > m_bytesRead ? m_openedSize : m_bytesRead; }
    // The input file's modification time as it was opened, before its first byte was read (a
    // zero time for a reader of an open descriptor or of fed bytes): a change saved while the
    // file is read is later than it.
    struct timespec ModificationTime() const {
        return m_modified;
    }

    // True once the end of the input has been reached and every byte has been delivered.
    bool AtEnd() const { return m_eof && m_pos == m_end && m_aheadPos == m_aheadEnd; }

    // A conversion of whole lines at once, ahead of their reading: it takes the whole lines at
    // the start of `text` (`size` bytes) that it converts as the caller would convert each of
    // them read on its own, each at most `maxLine` bytes long with its line end; writes them at
    // `converted` (room for `size` bytes), their CR LF as LF as reading makes them; and returns
    // how many bytes it took and wrote.
    struct AheadLines {
        size_t taken;
        size_t written;
    };
    using AheadConversion = AheadLines (*)(const char* text, size_t size, size_t maxLine,
                                           char* converted);
    // From here on the lines in the buffer are converted ahead, as many as `conversion` takes
    // at the start of a line; those it does not take come as read, and it is tried again at the
    // start of the next line. LastLineConverted tells how the last line came.
    void ConvertAhead(AheadConversion conversion);
    bool LastLineConverted() const { return m_lastConverted; }

    // The input read but not delivered yet, for a caller that takes whole lines itself, from the
    // start of the line ReadLine would give next: as it stands in the file (no text-mode rule
    // applied) up to the end of what has been read; or, while lines are converted ahead, the
    // lines converted and not delivered yet (their CR LF as LF). The bytes may be changed in
    // place, and kBufferedReadAhead bytes after them can be read (a 64-byte step from their last
    // byte, and the byte after it).
    std::span<char> Buffered() {
        if (m_aheadConversion != nullptr)
            return {m_ahead.get() + m_aheadPos, m_aheadEnd - m_aheadPos};
        return {m_buffer.get() + m_pos, m_end - m_pos};
    }
    static constexpr size_t kBufferedReadAhead = 80;
    // Delivers the first `n` bytes of Buffered(), which must be whole lines holding no zero byte
    // and no Ctrl-Z.
    void Skip(size_t n) {
        if (m_aheadConversion != nullptr)
            m_aheadPos += n;
        else
            m_pos += n;
    }

private:
    // The reader keeps a partial line at the front of its buffer while it refills the rest.
    static constexpr size_t kMaxLine = 64 * 1024;
    // The bytes that reading must look at are LF, CR and Ctrl-Z (0x1A); the search stops at
    // every byte up to Ctrl-Z (TAB and the other controls too), one compare instead of three.
    static constexpr unsigned char kLastControl = 0x1A;

    bool MayReadFedLine(size_t maxBytes) const;
    ssize_t ReadInput(char* to, size_t size);
    static uint32_t ControlBits(const char* p);
    static const char* FindControl(const char* p, const char* end);
    std::span<char> ReadRawLine(size_t maxBytes);
    std::span<char> ReadConvertingAhead(size_t maxBytes);
    std::span<char> ReadOtherLine(size_t maxBytes);
    std::span<char> TakeLine(size_t out, size_t in);
    void FindZeroInLine(size_t length, size_t in);
    std::span<char> GatherLine(size_t maxBytes);
    void Refill(size_t& out, size_t& in);
    ssize_t ReadDecoded(char* to);
    void FindNextZero(size_t from);

    int m_fd;
    bool m_ownsFd;
    FedInput* m_fed = nullptr;  // the bytes read, when no descriptor is
    std::string m_name;
    struct timespec m_modified {};
    // The input file as opened: its device and inode, its size, and whether O_NONBLOCK is on.
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_opened = false;
    bool m_nonBlocking = false;
    uint64_t m_openedSize = 0;
    uint64_t m_bytesRead = 0;  // from the descriptor
    ReusedBuffer m_buffer;     // the input as read, from m_pos on not yet delivered
    size_t m_pos = 0;
    size_t m_end = 0;
    size_t m_nextZero = SIZE_MAX;  // the first zero byte in m_buffer from m_pos on, if any
    bool m_zeroInLine = false;     // the line being gathered holds a zero byte
    bool m_ctrlZIsText = false;
    bool m_ctrlZInLine = false;  // the line being gathered holds a Ctrl-Z taken as text
    size_t m_lengthBeforeZero = 0;
    bool m_eof = false;
    // Lines converted ahead: m_ahead holds them from m_aheadPos to m_aheadEnd, not delivered yet.
    AheadConversion m_aheadConversion = nullptr;
    ReusedBuffer m_ahead;
    size_t m_aheadPos = 0;
    size_t m_aheadEnd = 0;
    bool m_atLineStart = true;  // the last line delivered ended with its line feed
    bool m_lastConverted = false;
    // With a decoder: the bytes are read into m_raw and what it writes lands in the buffer.
    InputDecoder* m_decoder = nullptr;
    std::string m_raw;
    std::string m_decoded;
};

// Bit i of the result is set when p[i] is at most kLastControl, for the 16 bytes at p.
inline uint32_t TextReader::ControlBits(const char* p) { return ByteBlock(p).AtMost(kLastControl); }

// The first byte up to kLastControl in [p, end), or nullptr. Lines are a few dozen bytes long,
// where an inline block loop beats a library call; four blocks a step find most line ends in
// the first.
inline const char* TextReader::FindControl(const char* p, const char* end) {
    for (; end - p >= 64; p += 64) {
        const uint64_t mask = uint64_t{ControlBits(p)} | uint64_t{ControlBits(p + 16)} << 16 |
                              uint64_t{ControlBits(p + 32)} << 32 |
                              uint64_t{ControlBits(p + 48)} << 48;
        if (mask != 0) return p + std::countr_zero(mask);
    }
    for (; end - p >= 16; p += 16) {
        if (const uint32_t mask = ControlBits(p)) return p + std::countr_zero(mask);
    }
    for (; p < end; ++p) {
        if (static_cast<unsigned char>(*p) <= kLastControl) return p;
    }
    return nullptr;
}

inline std::span<char> TextReader::ReadLine(size_t maxBytes) {
    if (m_aheadConversion != nullptr) return ReadConvertingAhead(maxBytes);
    return ReadRawLine(maxBytes);
}

// The buffer holds the input as read; text mode is applied to each line as it is taken. Most
// lines end in the buffer with LF or CR LF, hold no other control byte and no zero byte: they
// are taken here, in place, the CR dropped by writing the line feed over it. Every other line
// is left to ReadOtherLine.
inline std::span<char> TextReader::ReadRawLine(size_t maxBytes) {
    if (maxBytes > kMaxLine) maxBytes = kMaxLine;
    char* const buffer = m_buffer.get();
    const char* const start = buffer + m_pos;
    const char* const end = start + (maxBytes < m_end - m_pos ? maxBytes : m_end - m_pos);
    if (const char* const control = FindControl(start, end)) {
        const size_t at = static_cast<size_t>(control - buffer);
        const bool crLf = *control == '\r' && at + 1 < m_end && buffer[at + 1] == '\n';
        const size_t in = at + 1 + (crLf ? 1 : 0);  // where the next line starts
        if ((*control == '\n' || crLf) && !m_zeroInLine && m_nextZero >= in) {
            buffer[at] = '\n';
            const std::span<char> line(buffer + m_pos, at + 1 - m_pos);
            m_lengthBeforeZero = line.size();
            m_pos = in;
            return line;
        }
    }
    return ReadOtherLine(maxBytes);
}

// How an output file takes its name.
enum class OutputPlacing {
    // Whatever holds the name now is replaced, when the text is whole: a file, or a link (never
    // its target). Until then the name keeps what it held.
    kReplace,
    // The name must be free: the file is made there at once, exclusively, and refused with
    // EEXIST where an entry holds the name.
    kNew,
};

class TextWriter {
public:
    // An output file at `path`; nullptr when it cannot be created, with the errno value in
    // `error` when given. With kReplace the text goes to a temporary file in the same directory
    // that takes the name at Close(); a name held by a directory (EISDIR), by a pipe, a socket
    // or a device (ENXIO) or by a file the user may not write (EACCES) is never replaced.
    static std::unique_ptr<TextWriter> Create(const std::string& path,
                                              OutputPlacing placing = OutputPlacing::kReplace,
                                              int* error = nullptr);
    // Writes to an open descriptor (standard output); `name` is used in error messages.
    TextWriter(int fd, std::string name, bool ownsFd);
    // Hands the text to `sink` in batches, the last at Close(); an exception the sink throws
    // goes to the writer's caller. Not closed, the writer hands over nothing more.
    TextWriter(std::function<void(std::string_view)> sink, std::string name);
    // A writer of an open descriptor writes what is buffered and closes without reporting
    // errors (call Close() to learn of them). An output file not closed is abandoned: what was
    // written goes, and the name keeps what it held before.
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void Write(std::string_view text);
    // Line feeds are written as they are from here on, not as CR LF.
    void KeepLineFeeds() { m_keepLineFeeds = true; }
    // Writes what is buffered and closes the file; an output file then holds its name.
    void Close();
    // Writes what is buffered.
    void Flush();
    // The bytes written to the descriptor or handed to the sink so far.
    uint64_t BytesWritten() const { return m_bytesWritten; }
    // Writes what is buffered and gives the output file the modification time `modified`, for
    // a writer whose last text is written; Close() writes nothing more, so the time stays. A
    // file system that keeps no such time leaves the time of the writing.
    void StampTime(const struct timespec& modified);

private:
    void Abandon();

    int m_fd;
    std::function<void(std::string_view)> m_sink;
    bool m_ownsFd;
    std::string m_name;
    ReusedBuffer m_buffer;
    size_t m_used = 0;
    uint64_t m_bytesWritten = 0;
    // An output file until Close(): the file written (the hidden file, or the new name), removed
    // if the writer is abandoned.
    PendingFile m_pending;
    bool m_keepLineFeeds = false;
};

}  // namespace velmara
