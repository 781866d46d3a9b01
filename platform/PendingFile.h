#pragma once
// A file being written that takes its name only when it is whole: it is made in the directory of
// the name it is for and renamed over that name at Commit(), so the name holds either what it
// held or the whole new file, never a part. A file not committed is removed when the object
// goes. The object owns the file's name, not its descriptor: the writer closes it when it likes
// (before or after the rename).

#include <string>

namespace velmara {

enum class PendingName {
    // A hidden temporary file, ".velmara-XXXXXX" beside the name, made 0600 and then given the
    // mode that open() with 0666 and the umask would give.
    kHidden,
    // "NAME.PID-N.tmp" beside the name, the first N from 0 to 99 that is free, made with 0666
    // so that the umask and any default ACL of the directory apply; a writer that finds such a
    // file of a process that no longer runs knows it for a leftover.
    kNumbered,
    // The name itself, which must be free (O_EXCL, no link followed): nothing is renamed.
    kAtName,
};

class PendingFile {
public:
    PendingFile() = default;
    ~PendingFile() { Discard(); }
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Makes the file for `name`: its descriptor (O_WRONLY, O_CLOEXEC), or -1 with errno set.
    int Create(const std::string& name, PendingName naming);

    // The file takes its name (a rename over whatever holds it, a link replaced, not followed).
    // False with errno set when the rename fails; the file is still pending then.
    bool Commit();
    // Removes the file if it is still pending.
    void Discard();

    bool Pending() const { return !m_written.empty(); }

private:
    std::string m_name;     // the name the file is for
    std::string m_written;  // the file written, while pending; empty once committed or removed
};

}  // namespace velmara
