#pragma once
// Runs the built velmara-cli as a child process in a given working directory, the way a user or
// a script would, and collects what it printed.

#include <string>
#include <vector>

namespace velmara::test {

struct CliResult {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// Standard input is `input` through a pipe (not a terminal); the locale is C.UTF-8.
CliResult RunCli(const std::vector<std::string>& args, const std::string& cwd,
                 const std::string& input = "");

// The same with a terminal for standard input, output and error; `typed` is what the user types.
// The terminal is `columns` wide, or tells no size with 0. Returns everything the terminal
// showed (in `err`); a program still running after 30 seconds is killed, with status -1.
CliResult RunCliOnTerminal(const std::vector<std::string>& args, const std::string& cwd,
                           const std::string& typed, unsigned short columns = 0);

}  // namespace velmara::test
