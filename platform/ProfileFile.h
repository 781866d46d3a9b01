#pragma once
// A Windows INI file held in memory, standing in for the private-profile functions.
//
// The text and what a read finds in it are an IniText (IniText.h: sections, keys, quotes,
// blanks, the byte-order mark). Reads are answered from memory; before answering and again under
// the lock before writing, the object compares the file its path leads to (device, inode, size,
// modification time) with the one it read and reloads it when they differ (under a ReadHold,
// reads look only once). Every write is on disk when it returns: the file is rewritten to a
// temporary file in its directory and renamed over the old one (PendingFile.h; through a
// symbolic link, the file the link names, keeping the link), under a lock beside that file
// shared with other processes, so two writers never lose each other's keys and a crash never
// leaves a half-written file. Every other line of the file is kept as it was.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "IniText.h"

namespace velmara {

// Why the last write of a ProfileFile stored nothing (kNone after a write that succeeded).
enum class ProfileWriteFailure {
    kNone,
    kNotStorable,    // a name or the value cannot be held by the format
    kUnreadable,     // the file exists but cannot be read: a write would replace unseen text
    kReadOnly,       // the file has no owner's write bit
    kDirectory,      // its directory cannot be written (or made): no new file can go there
    kStoppedWriter,  // another writer holds the lock and is stopped (or gone without freeing it)
    kFailed,         // another error (a full disk, a directory at the path, the lock file)
};

// What the reads of a ProfileFile answer from in place of the file at the path while a
// KeepReading lasts (kNone while the file is read as it is).
enum class ProfileGap { kNone, kMissing, kEmpty, kUnreadable };

class ProfileFile {
public:
    explicit ProfileFile(std::string path);
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    const std::string& Path() const;

    // The stored value, or nullopt when the section or the key is absent.
    std::optional<std::string> Read(std::string_view section, std::string_view key);
    // The same, as a view of the object's memory that holds until the next call on the object.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key);

    // How many keys the section holds, 0 when it is absent.
    size_t KeyCount(std::string_view section);

    // A number that changes whenever the text that reads answer from may have changed (it was
    // loaded or written): a view from Find() stays valid, and says the same, while it stands.
    uint64_t Version() const;

    // Stores the value, creating the section, the key, the file and its directory as needed.
    // Returns false, and changes nothing, when a name or the value cannot be held faithfully by
    // the format (see CanStore), when the file cannot be read or written, when it has no owner's
    // write bit (whoever runs the program), or when another writer holds the lock and is stopped
    // (a writer that runs is waited for, however long it takes); LastWriteFailure() says why.
    // (Also false, with the new file in place, in the rare case that its directory cannot be
    // flushed to disk.)
    bool Write(std::string_view section, std::string_view key, std::string_view value);

    // Stores several keys of one section as one write: the file holds either none or all of
    // them, as after writing each in turn (a key given twice keeps its last value). A key the
    // format cannot hold is left out, and the result is then false as well.
    using Entry = IniEntry;
    bool Write(std::string_view section, const std::vector<Entry>& entries);

    // Whether the format can hold these names and this value so that they read back unchanged.
    static bool CanStore(std::string_view section, std::string_view key, std::string_view value);

    // Why the last Write stored nothing, or did not store everything; kNone after a write that
    // succeeded.
    ProfileWriteFailure LastWriteFailure() const;

    // Keeps a run's settings through a moment without a profile: while a KeepReading lasts, a
    // file found missing, empty or unreadable after a reading of a file with text is taken as
    // that reading (Gap() says which), never as the defaults; the file is looked at as always and
    // read again as soon as it changes. Writes see the file as it is. Guards nest.
    class KeepReading {
    public:
        explicit KeepReading(ProfileFile& file);
        ~KeepReading();
        KeepReading(const KeepReading&) = delete;
        KeepReading& operator=(const KeepReading&) = delete;

    private:
        ProfileFile& m_file;
    };
    // What the reads answer from in place of the file now.
    ProfileGap Gap() const;
    // Counts the moments without a profile met under KeepReading, each when it begins.
    uint64_t GapsMet() const;

    // Holds the profile steady for a piece of work that must see one state of it: while a hold
    // lasts, reads look for another process's change only at the first read, then answer from
    // memory. Writes still look first, so none is lost, and this object's own writes are seen.
    // Holds nest; the last one to end makes every read look again.
    class ReadHold {
    public:
        explicit ReadHold(ProfileFile& file);
        ~ReadHold();
        ReadHold(const ReadHold&) = delete;
        ReadHold& operator=(const ReadHold&) = delete;

    private:
        ProfileFile& m_file;
    };

private:
    ProfileWriteFailure WriteStorable(std::string_view section, const std::vector<Entry>& storable);

    struct State;
    std::unique_ptr<State> m_state;
};

// "VELMARA.INI" from a program path such as /usr/bin/velmara: the file name in upper case, with
// ".INI" in place of any extension.
std::string ProfileFileName(std::string_view programPath);

// $XDG_CONFIG_HOME/velmara/VELMARA.INI, else $HOME/.config/velmara/VELMARA.INI.
std::string DefaultProfilePath();

}  // namespace velmara
