#pragma once
// The built velmara-cli as a running child process that a test watches and signals: standard
// streams closed or sent anywhere, a file-size limit, environment variables of its own, and a
// bounded wait. CliProcess.h runs the program to its end; this one is for what happens while it
// runs. Compiled by the tests that name the binary (VELMARA_CLI).

#include <sys/resource.h>
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"

namespace velmara::test {

struct CliLaunch {
    std::vector<std::string> args;
    std::string cwd;
    // What descriptors 0, 1 and 2 are: nullopt for a capture (standard input: /dev/null), ""
    // for closed, else the path opened for them (read-only for 0, write-only for 1 and 2).
    std::optional<std::string> in, out, err;
    std::map<std::string, std::string> env;
    rlim_t fileSizeLimit = RLIM_INFINITY;  // in bytes; SIGXFSZ as the program sets it
};

class CliChild {
public:
    explicit CliChild(const CliLaunch& launch);
    // A child still running is killed (SIGKILL) and waited for.
    ~CliChild();
    CliChild(const CliChild&) = delete;
    CliChild& operator=(const CliChild&) = delete;

    void Signal(int signal);
    // Whether the child has ended; it is waited for then.
    bool Ended();
    // Waits for the end at most `seconds`; a child that did not end is killed, and false.
    bool Wait(int seconds);
    // After the end: the exit status, or -1 when a signal ended it.
    int Status() const { return m_status; }
    // What it wrote to the captured standard output and error so far.
    std::string Out() const;
    std::string Err() const;

private:
    TempDir m_capture;
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = -1;
};

}  // namespace velmara::test
