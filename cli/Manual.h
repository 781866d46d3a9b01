#pragma once
// The one text of `velmara-cli --help` and of the manual page velmara-cli.1: both are written
// from the tables of Manual.cpp, so that every option the parser knows is described once.

#include <string>
#include <string_view>
#include <vector>

namespace velmara {

struct ManualOption {
    std::string_view names;  // as the user types them: "--out-dir DIR", "--yes, --no"
    std::string_view text;
};

struct ManualSection {
    std::string_view title;  // "Options", "Settings of the run", ...
    std::string_view intro;  // a paragraph before the options, or ""
    std::vector<ManualOption> options;
};

struct Manual {
    std::vector<std::string_view> synopsis;  // the forms of the command, without the name
    std::string_view description;            // paragraphs separated by "\n\n"
    std::vector<ManualSection> sections;
    std::string_view exitStatus;
    std::string_view files;
};

const Manual& TheManual();

// The --help text, ASCII, lines of at most 96 columns.
std::string HelpText();
// The manual page in roff (man macros), for `version` of the program.
std::string ManualPage(std::string_view version);

}  // namespace velmara
