#pragma once
// Every option of the command line, written once: its name, its argument, where --help and the
// manual list it, its text there, the profile keys it sets and how. CommandLine::Parse takes
// the arguments by this table; HelpText and ManualPage print it.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ProfileSchema.h"

namespace velmara {

struct ParseState;

enum class OptionArgument {
    kNone,      // --subdirs; "--subdirs=1" is a usage error
    kRequired,  // --out-dir DIR or --out-dir=DIR
    kAttached,  // --replace or --replace=GROUP: a value only after "="
};

// The part of --help and of the manual that lists the option; kSynopsisOnly is named only by
// the synopsis lines of the command (--run).
enum class OptionGroup { kOptions, kRunSettings, kRunOptions, kSynopsisOnly };

// A profile key that the option sets to a fixed value; --help names it after the text
// ("(Regist/SubDir=1)").
struct FixedKey {
    const IntSetting* key = nullptr;
    int value = 0;
};

struct OptionSpec {
    std::string_view name;       // "--out-dir", "-q"
    OptionArgument argument;     //
    std::string_view valueName;  // "DIR" in "--out-dir DIR", "GROUP" in "--replace[=GROUP]"
    OptionGroup group;
    // The text of --help and the manual. An option without one shares the line of the option
    // before it ("--yes, --no").
    std::string_view text;
    // The keys set first, in this order, to fixed values.
    FixedKey sets[2];
    // What the option does beyond those keys, with its value (nullopt when none was given);
    // throws UsageError. Null when the fixed keys are all it does.
    void (*apply)(ParseState& state, const std::optional<std::string>& value);
};

std::span<const OptionSpec> OptionTable();

// The option of that name, or null.
const OptionSpec* FindOption(std::string_view name);

// How --help and the manual name the option's line: "--out-dir DIR", "--replace[=GROUP]",
// "--yes, --no" (with the options after it that have no text of their own).
std::string OptionNames(const OptionSpec& option);
// The option's text with the fixed keys it sets: "... (Regist/Replace=0, Regist/Delete=1)".
std::string OptionText(const OptionSpec& option);

}  // namespace velmara
