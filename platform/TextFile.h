#pragma once
// Text-mode file streams as the converter sees them.
// Reading: a carriage return is dropped and the byte after it is taken as it is, so CR LF reads
// as LF; a Ctrl-Z (0x1A) ends the input. Writing: every line feed becomes CR LF.
// Nothing else is changed. A read or write error throws FileError.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace velmara {

class TextReader {
public:
    // The input file, or nullptr when it cannot be opened or is a directory.
    static std::unique_ptr<TextReader> Open(const std::string& path);
    // Reads from an open descriptor (standard input); `name` is used in error messages.
    TextReader(int fd, std::string name, bool ownsFd);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    // The next line: the bytes up to and including the next line feed, at most maxBytes of them
    // (a longer line comes in several calls). The bytes stay valid and may be changed in place
    // until the next call; kReadAhead bytes after them can be read too (what they hold is not
    // said), for scans that look at 16 bytes at a time. An empty result means the end of the
    // input.
    std::span<char> ReadLine(size_t maxBytes);
    static constexpr size_t kReadAhead = 16;
    // How many bytes of the last line stand before its first zero byte (all of them when it
    // holds none). Zero bytes are looked for once per block read, not once per line.
    size_t LengthBeforeZero() const { return m_lengthBeforeZero; }

    // True once the end of the input has been reached and every byte has been delivered.
    bool AtEnd() const { return m_eof && m_pos == m_end; }

private:
    std::span<char> TakeLine(size_t out, size_t in);
    void FindZeroInLine(size_t length, size_t in);
    std::span<char> GatherLine(size_t maxBytes);
    void Refill(size_t& out, size_t& in);
    void FindNextZero(size_t from);

    int m_fd;
    bool m_ownsFd;
    std::string m_name;
    std::unique_ptr<char[]> m_buffer;  // the input as read, from m_pos on not yet delivered
    size_t m_pos = 0;
    size_t m_end = 0;
    size_t m_nextZero = SIZE_MAX;  // the first zero byte in m_buffer from m_pos on, if any
    bool m_zeroInLine = false;     // the line being gathered holds a zero byte
    size_t m_lengthBeforeZero = 0;
    bool m_eof = false;
};

class TextWriter {
public:
    // Creates or truncates the file; nullptr when it cannot be created.
    static std::unique_ptr<TextWriter> Create(const std::string& path);
    TextWriter(int fd, std::string name, bool ownsFd);
    // Closes without reporting errors; call Close() to learn of them.
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void Write(std::string_view text);
    // Writes what is buffered and closes the file.
    void Close();

private:
    static size_t ExpandLineFeeds(const char* text, size_t size, char* out);
    void Flush();

    int m_fd;
    bool m_ownsFd;
    std::string m_name;
    std::unique_ptr<char[]> m_buffer;
    size_t m_used = 0;
};

}  // namespace velmara
