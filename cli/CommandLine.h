#pragma once
// The command line's options, parsed from argv. An option's value may follow it as the next
// argument or after "=" (--english=72). Unknown options and missing values are usage errors.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmara {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CommandLine {
    bool help = false;
    std::optional<std::string> profile;
    std::optional<bool> timeMode;   // --time-mode / --no-time-mode
    std::optional<bool> entities;   // --entities / --no-entities
    std::optional<int> english;     // --english COLUMNS
    bool resetEntityTable = false;
    std::vector<std::string> operands;

    // Throws UsageError.
    static CommandLine Parse(const std::vector<std::string>& args);
};

extern const char* const kUsage;

}  // namespace velmara
