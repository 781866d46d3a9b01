#pragma once
// The command line's options, parsed from argv. An option's value may follow it as the next
// argument or after "=" (--english=72, --exists ext=DOC). Unknown options, missing values and
// options that do not fit the command are usage errors.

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
    enum class Command { Help, ResetEntityTable, Filter, Run, Files };

    Command command = Command::Help;
    std::optional<std::string> profile;
    std::optional<bool> timeMode;  // --time-mode / --no-time-mode
    std::optional<bool> entities;  // --entities / --no-entities
    std::optional<int> english;    // --english COLUMNS
    // Runs.
    std::optional<std::string> pattern;           // --pattern PATTERN
    std::vector<std::string> selected;            // --select NAME, in the order given
    bool mmddyy = false;                          // --mmddyy
    std::optional<bool> skipBinary;               // --yes / --no: the binary question's answer
    std::optional<ExistFileAnswer> existsAnswer;  // --exists numbering|overwrite|ext=EXT
    bool quiet = false;                           // -q: no progress
    std::vector<std::string> operands;

    // Throws UsageError.
    static CommandLine Parse(const std::vector<std::string>& args);
};

extern const char* const kUsage;

}  // namespace velmara
