#include "PathList.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "FileError.h"

namespace velmara {

namespace {

// The directory for the temporary file: $TMPDIR as the user set it, else /tmp.
std::string TemporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

// A file open for reading and writing that has no name: O_TMPFILE where the file system has
// it, else a new file that is unlinked at once. -1 when neither can be made.
int OpenNamelessFile() {
    const std::string dir = TemporaryDirectory();
    const int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string name = dir + "/velmara-list-XXXXXX";
    const int named = mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) unlink(name.c_str());
    return named;
}

}  // namespace

PathList::PathList(size_t blockBytes, size_t heldBlocks)
    : m_blockBytes(blockBytes), m_heldBlocks(heldBlocks) {}

PathList::~PathList() { Clear(); }

void PathList::Add(std::string_view path) {
    if (!m_tail.empty() && m_tail.size() + path.size() + 1 > m_blockBytes) CloseTail();
    m_tail.append(path);
    m_tail.push_back('\0');
    ++m_size;
}

void PathList::Clear() {
    m_blocks.clear();
    m_tail.clear();
    m_tail.shrink_to_fit();
    m_size = 0;
    if (m_file >= 0) close(m_file);
    m_file = -1;
    m_fileFailed = false;
    m_fileBytes = 0;
}

void PathList::CloseTail() {
    Block block;
    block.bytes = m_tail.size();
    if (m_blocks.size() < m_heldBlocks || !WriteToFile(m_tail, block.offset)) {
        block.offset = -1;
        block.held = std::move(m_tail);
    }
    m_blocks.push_back(std::move(block));
    m_tail.clear();
}

void PathList::OpenFile() {
    if (m_file >= 0 || m_fileFailed) return;
    m_file = OpenNamelessFile();
    m_fileFailed = m_file < 0;
}

// Appends the bytes to the temporary file; false when they could not all be written (a full
// disk), and then the file's end stays where it was for the next block.
bool PathList::WriteToFile(const std::string& bytes, off_t& offset) {
    OpenFile();
    if (m_file < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pwrite(m_file, bytes.data() + done, bytes.size() - done,
                                 m_fileBytes + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    offset = m_fileBytes;
    m_fileBytes += static_cast<off_t>(bytes.size());
    return true;
}

bool PathList::Reader::Next(std::string& path) {
    while (m_rest.empty()) {
        if (m_block < m_list.m_blocks.size()) {
            const Block& block = m_list.m_blocks[m_block++];
            if (block.offset < 0) {
                m_rest = block.held;
                continue;
            }
            m_loaded.resize(block.bytes);
            size_t done = 0;
            while (done < block.bytes) {
                const ssize_t n = pread(m_list.m_file, m_loaded.data() + done, block.bytes - done,
                                        block.offset + static_cast<off_t>(done));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) throw FileError(TemporaryDirectory(), "read", n < 0 ? errno : EIO);
                done += static_cast<size_t>(n);
            }
            // Every block ends with the zero byte of its last path; a block without it was
            // written over by someone else, and its paths are lost.
            if (m_loaded.empty() || m_loaded.back() != '\0')
                throw FileError(TemporaryDirectory(), "read", EIO);
            m_rest = m_loaded;
        } else {
            if (m_tailDone) return false;
            m_tailDone = true;
            m_rest = m_list.m_tail;
        }
    }
    const size_t end = m_rest.find('\0');
    path.assign(m_rest.substr(0, end));
    m_rest.remove_prefix(end + 1);
    return true;
}

}  // namespace velmara
