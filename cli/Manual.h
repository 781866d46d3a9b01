#pragma once
// The one text of `velmara-cli --help` and of the manual page velmara-cli.1: both are written
// from the option table (OptionTable.h) and the paragraphs of Manual.cpp, so that every option
// the parser knows is described once.

#include <string>
#include <string_view>

namespace velmara {

// The --help text, ASCII, lines of at most 96 columns.
std::string HelpText();
// The manual page in roff (man macros), for `version` of the program.
std::string ManualPage(std::string_view version);

}  // namespace velmara
