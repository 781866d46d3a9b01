#pragma once
// A command line being parsed: what the options of the table have said so far.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "ProfileSchema.h"

namespace velmara {

struct ParseState {
    explicit ParseState(CommandLine& line) : cl(line) {}

    CommandLine& cl;
    bool help = false;
    bool version = false;
    bool settings = false;
    bool reset = false;
    bool run = false;
    // The form's switches, to tell a contradiction by its old message.
    std::optional<bool> timeMode;
    std::optional<bool> entities;
    // What the command line is told on standard error once it is parsed, each without the
    // program's name: a --set key that nothing reads.
    std::vector<std::string> warnings;

    // Sets a profile key for this run, `flag` naming the option that set it. A named flag that
    // gives a key another value than an earlier named flag did is a usage error: "--subdirs or
    // --no-subdirs?", or "--input-code given twice" when it is the same flag again; --set may
    // change any key.
    void Set(std::string_view flag, std::string_view section, std::string_view key,
             std::string value);
    void SetInt(std::string_view flag, const IntSetting& s, int value) {
        Set(flag, s.section, s.key, std::to_string(value));
    }
    void SetString(std::string_view flag, const StringSetting& s, std::string value) {
        Set(flag, s.section, s.key, std::move(value));
    }
};

}  // namespace velmara
