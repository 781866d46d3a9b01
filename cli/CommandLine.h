#pragma once
// The command line's options, parsed from argv. An option's value may follow it as the next
// argument or after "=" (--english=72, --exists ext=DOC); an optional value only after "="
// (--replace=GROUP). Unknown options, missing values and options that do not fit the command
// are usage errors.
//
// Every run setting has a flag that sets its profile key for this run only; the store's run-only
// layer holds these values (SettingsStore::SetRunValue) and the profile is never written.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "RunScreen.h"

namespace velmara {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    // What the command line asks for, decided by Parse from the options and operands.
    enum class Command { Help, Version, Settings, ResetEntityTable, Filter, Run, Files };

    // A profile key's value for this run, in the profile's bytes (Shift-JIS), and the flag that
    // set it.
    struct RunSetting {
        std::string section;
        std::string key;
        std::string value;
        std::string flag;
    };

    Command command = Command::Help;
    std::optional<std::string> profile;
    bool quietProfile = false;   // --quiet-profile: a missing --profile FILE is not reported
    std::optional<int> english;  // --english COLUMNS
    // The profile keys set for this run, in the order given; a later one for a key wins.
    std::vector<RunSetting> runSettings;
    // Runs.
    std::optional<std::string> pattern;           // --pattern PATTERN
    std::vector<std::string> selected;            // --select NAME, in the order given
    bool mmddyy = false;                          // --mmddyy
    std::optional<bool> skipBinary;               // --yes / --no: the binary question's answer
    std::optional<ExistFileAnswer> existsAnswer;  // --exists numbering|overwrite|ext=EXT
    bool dryRun = false;                          // --dry-run: name and print, write nothing
    bool update = false;                          // --update: only missing or older outputs
    std::optional<int> jobs;                      // --jobs N, -j N: 0 for every processor
    bool quiet = false;                           // -q: no progress, no summary
    bool verbose = false;                         // -v: the filter names the input code it found
    std::vector<std::string> operands;

    // Throws UsageError. A line that parses has its warnings (a --set key that nothing reads)
    // written on standard error.
    static CommandLine Parse(const std::vector<std::string>& args);
};

}  // namespace velmara
