#pragma once
// The only way to the profile file. A reader asks at the moment it needs a value and passes its
// own default; a writer's value is on disk and seen by every later reader when the call returns
// (by another process's reader that holds its profile steady, once its hold ends).
// No call reports failure to its caller: a value that cannot be stored leaves the old one in
// place, and a handler set with OnWriteFailure hears of it.
//
// Over the profile lies a run-only layer: values set with SetRunValue answer every reader of
// their key before the file does, for the life of the store. The layer is held in memory only:
// a write goes to the file as always, and never writes a layer value.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ProfileFile.h"
#include "ProfileSchema.h"

namespace velmara {

// Where the value a reader gets comes from.
enum class SettingSource { kRunOnly, kProfile, kDefault };

class SettingsStore {
public:
    struct RunValue {
        std::string section;
        std::string key;
        std::string value;
    };

    explicit SettingsStore(std::string profilePath);

    // A test entry point: the program knows the path it opened the store with.
    const std::string& ProfilePath() const { return m_file.Path(); }

    // The decimal number at the start of the stored value (leading blanks and a sign allowed;
    // no digits read as 0), limited to the 16-bit range; `def` when the key is absent.
    int GetInt(std::string_view section, std::string_view key, int def);
    // The stored bytes, or `def` when the key is absent.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view def = {});
    // The same bytes as a view that holds until the next call on the store: for a reader that
    // uses the value at once, many times over (the reference decoder).
    std::string_view GetStringView(std::string_view section, std::string_view key,
                                   std::string_view def = {});
    // Changes whenever the stored text may have changed: a view from GetStringView stays valid,
    // and says the same, while it stands.
    uint64_t Version() const { return m_file.Version(); }
    // How many keys the section holds (0 when it is absent).
    size_t KeyCount(std::string_view section) { return m_file.KeyCount(section); }
    void PutInt(std::string_view section, std::string_view key, int value);
    void PutString(std::string_view section, std::string_view key, std::string_view value);
    // A table's rows of one section as one write (see ProfileFile::Write). The only store that
    // tells its caller whether everything is on disk, for the command line's reset.
    bool PutStrings(std::string_view section, const std::vector<ProfileFile::Entry>& rows);

    // The schema's keys with the default the schema gives them.
    int GetInt(const IntSetting& s) { return GetInt(s.section, s.key, s.def); }
    std::string GetString(const StringSetting& s) { return GetString(s.section, s.key, s.def); }
    void PutInt(const IntSetting& s, int value) { PutInt(s.section, s.key, value); }
    void PutString(const StringSetting& s, std::string_view v) { PutString(s.section, s.key, v); }

    // Sets `value` in the run-only layer: from now on it answers every reader of the key (the
    // names match without regard to ASCII case, as in the file). A later value for the same key
    // replaces the earlier one. Set the layer before the run reads; a view from GetStringView
    // of that key ends with the call.
    void SetRunValue(std::string_view section, std::string_view key, std::string_view value);
    // The layer's values in the order they were first set.
    const std::vector<RunValue>& RunValues() const { return m_runValues; }
    // The layer, the profile or the reader's default.
    SettingSource SourceOf(std::string_view section, std::string_view key);

    // Keeps the readers' view of the profile steady while the guard lives: another process's
    // change is looked for at the first read only (see ProfileFile::ReadHold).
    [[nodiscard]] ProfileFile::ReadHold HoldSteady() { return ProfileFile::ReadHold(m_file); }

    // Keeps a run's settings through a moment without a profile (another program saving it by
    // removing and copying, say): while the guard lives, a profile found missing, empty or
    // unreadable answers as the reading before it (see ProfileFile::KeepReading).
    [[nodiscard]] ProfileFile::KeepReading KeepLastReading() {
        return ProfileFile::KeepReading(m_file);
    }
    // What the reads answer from in place of the profile now, and how many such moments were met.
    ProfileGap Gap() const { return m_file.Gap(); }
    uint64_t GapsMet() const { return m_file.GapsMet(); }

    // A write that stored nothing: its section, key (the first, for a table) and why. The window
    // tells the user; without a handler the failure stays silent, as the classic store's was.
    using WriteFailureHandler =
        std::function<void(std::string_view section, std::string_view key, ProfileWriteFailure)>;
    void OnWriteFailure(WriteFailureHandler handler) { m_onWriteFailure = std::move(handler); }
    // Why the last write stored nothing (kNone after one that succeeded).
    ProfileWriteFailure LastWriteFailure() const { return m_file.LastWriteFailure(); }

private:
    const std::string* RunValueOf(std::string_view section, std::string_view key) const;

    bool Reported(std::string_view section, std::string_view key, bool written);

    ProfileFile m_file;
    std::vector<RunValue> m_runValues;
    WriteFailureHandler m_onWriteFailure;
};

}  // namespace velmara
