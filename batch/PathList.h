#pragma once
// The run's source paths, in the order they were gathered. A tree may give hundreds of
// thousands of them, so the list holds its paths in blocks of bytes and, past its first few
// blocks, moves every full block to a temporary file without a name (nothing to clean up, gone
// with the process) and reads it back in order as the run goes through the list. Memory then
// stays the same whatever the tree's size. Where no temporary file can be made or written, the
// blocks stay in memory: the list never loses a path.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmara {

class PathList {
public:
    static constexpr size_t kBlockBytes = 64 * 1024;
    static constexpr size_t kHeldBlocks = 8;

    // `blockBytes` and `heldBlocks` are the block size and how many full blocks stay in memory
    // before blocks go to the temporary file; small values let a test reach the file.
    explicit PathList(size_t blockBytes = kBlockBytes, size_t heldBlocks = kHeldBlocks);
    ~PathList();
    PathList(const PathList&) = delete;
    PathList& operator=(const PathList&) = delete;

    // Adds a path; a path never holds a zero byte, which ends each path in a block.
    void Add(std::string_view path);
    template <class Iterator>
    void Assign(Iterator first, Iterator last) {
        Clear();
        for (; first != last; ++first) Add(*first);
    }
    size_t Size() const { return m_size; }
    bool Empty() const { return m_size == 0; }
    // Forgets every path and the temporary file.
    void Clear();
    // Whether some blocks are in the temporary file.
    bool Spilled() const { return m_file >= 0 && m_fileBytes > 0; }

    // Goes through the paths in order; any number of readers may go through one list at once.
    // Adding to the list while a reader goes through it is not allowed.
    class Reader {
    public:
        explicit Reader(const PathList& list) : m_list(list) {}
        // The next path, or false after the last. A failed read of the temporary file, or a
        // block read back that is not as it was written, throws FileError naming its directory.
        bool Next(std::string& path);

    private:
        const PathList& m_list;
        size_t m_block = 0;       // the next block to load, m_list.m_blocks.size() for the tail
        std::string m_loaded;     // a block read from the temporary file
        std::string_view m_rest;  // the paths of the current block not yet given out
        bool m_tailDone = false;
    };

private:
    struct Block {
        off_t offset = -1;  // where the block is in the temporary file; -1 when held in memory
        size_t bytes = 0;
        std::string held;
    };
    // Moves the full tail to the list of blocks: into the file when enough are held already.
    void CloseTail();
    bool WriteToFile(const std::string& bytes, off_t& offset);
    void OpenFile();

    const size_t m_blockBytes;
    const size_t m_heldBlocks;
    std::vector<Block> m_blocks;
    std::string m_tail;  // the block being filled
    size_t m_size = 0;
    int m_file = -1;
    bool m_fileFailed = false;  // no temporary file could be made: every block stays in memory
    off_t m_fileBytes = 0;
};

}  // namespace velmara
