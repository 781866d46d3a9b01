#include "CliProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "TempDir.h"

namespace velmara::test {

namespace {

// Leaves through _exit on failure, so the forked copy of the test runner never runs exit handlers
// or flushes buffers it shares with the parent.
[[noreturn]] void Exec(const std::vector<std::string>& args, const std::string& cwd) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<char*> argv;
    std::string program = VELMARA_CLI;
    argv.push_back(program.data());
    // execv takes pointers to writable text, so the copies must stay alive and unchanged until the
    // call.
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

int Wait(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait, which is then repeated. A child that did not exit normally
    // gives -1.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

CliResult RunCli(const std::vector<std::string>& args, const std::string& cwd,
                 const std::string& input) {
    TempDir capture;
    const std::string outPath = capture / "out", errPath = capture / "err";
    int in[2];
    if (pipe(in) != 0) ADD_FAILURE() << "pipe";
    // A program that stops before reading its input (a usage error) closes the pipe under the
    // write: that is an EPIPE for the test to pass over, not a SIGPIPE that ends the test. The
    // program itself runs with the signal's default action, as it does from a shell.
    signal(SIGPIPE, SIG_IGN);
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGPIPE, SIG_DFL);
        dup2(in[0], STDIN_FILENO);
        close(in[0]);
        close(in[1]);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        Exec(args, cwd);
    }
    close(in[0]);
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0 && errno != EPIPE)
        ADD_FAILURE() << "write";
    close(in[1]);
    CliResult result;
    result.status = Wait(pid);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

CliResult RunCliOnTerminal(const std::vector<std::string>& args, const std::string& cwd,
                           const std::string& typed, unsigned short columns) {
    int master = -1;
    struct winsize size = {};
    size.ws_row = 24;
    size.ws_col = columns;
    const pid_t pid = forkpty(&master, nullptr, nullptr, columns > 0 ? &size : nullptr);
    if (pid == 0) Exec(args, cwd);
    // Typed ahead: the terminal keeps the input until the program reads it.
    if (write(master, typed.data(), typed.size()) < 0) ADD_FAILURE() << "write";
    CliResult result;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        struct pollfd ready = {master, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const int got = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) {
            ADD_FAILURE() << "velmara-cli still running on the terminal after 30 s";
            kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) {
            result.err.append(buffer, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the program has exited and closed the terminal
        }
    }
    close(master);
    result.status = Wait(pid);
    return result;
}

}  // namespace velmara::test
