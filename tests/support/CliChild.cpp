/*
 * Runs velmara-cli in a forked child, whose streams, signals and limits are arranged between fork
 * and exec, while the parent returns from the constructor without waiting. Ended polls without
 * blocking and records the status when it reaps the child; Wait repeats it until a deadline. Once
 * m_ended is set the system may give the pid to another process, so no further signal is sent to
 * it.
 */
#include "CliChild.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace velmara::test {

namespace {

// In the child: descriptor `fd` as `what` says, or the capture file `capture`.
void SetUp(int fd, const std::optional<std::string>& what, const std::string& capture) {
    if (what && what->empty()) {
        close(fd);
        return;
    }
    const std::string path = what ? *what : capture;
    const int flags = fd == STDIN_FILENO ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
    const int opened = open(path.c_str(), flags, 0644);
    if (opened < 0) _exit(126);
    // open takes the lowest free descriptor, which can be `fd` itself if that was closed before;
    // closing it here would then lose the stream.
    if (opened != fd) {
        dup2(opened, fd);
        close(opened);
    }
}

}  // namespace

CliChild::CliChild(const CliLaunch& launch) {
    const std::string outPath = m_capture / "out", errPath = m_capture / "err";
    m_pid = fork();
    if (m_pid < 0) ADD_FAILURE() << "fork";
    if (m_pid != 0) return;
    // The directory changes first, so relative stream paths resolve against launch.cwd. _exit
    // keeps the child from flushing stdio buffers copied from the test process.
    if (chdir(launch.cwd.c_str()) != 0) _exit(127);
    // Dispositions survive exec: the program starts with every signal as a shell leaves it.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE})
        std::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    setenv("LC_ALL", "C.UTF-8", 1);
    // Set after LC_ALL, so launch.env can replace the locale.
    for (const auto& [name, value] : launch.env) setenv(name.c_str(), value.c_str(), 1);
    const struct rlimit limit { launch.fileSizeLimit, launch.fileSizeLimit };
    if (launch.fileSizeLimit != RLIM_INFINITY) setrlimit(RLIMIT_FSIZE, &limit);
    SetUp(STDIN_FILENO, launch.in ? launch.in : std::optional<std::string>("/dev/null"), "");
    SetUp(STDOUT_FILENO, launch.out, outPath);
    SetUp(STDERR_FILENO, launch.err, errPath);
    std::vector<char*> argv;
    std::string program = VELMARA_CLI;
    argv.push_back(program.data());
    // argv points into these strings, so they must stay unchanged until execv, which returns only
    // on failure.
    std::vector<std::string> copies = launch.args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

CliChild::~CliChild() {
    if (m_pid > 0 && !Ended()) {
        kill(m_pid, SIGKILL);
        Wait(60);
    }
}

void CliChild::Signal(int signal) {
    if (m_pid > 0 && !m_ended) kill(m_pid, signal);
}

bool CliChild::Ended() {
    if (m_ended || m_pid <= 0) return m_ended;
    int status = 0;
    const pid_t got = waitpid(m_pid, &status, WNOHANG);
    if (got != m_pid) return false;
    m_ended = true;
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool CliChild::Wait(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!Ended()) {
        if (std::chrono::steady_clock::now() > deadline) {
            // SIGKILL cannot be caught or ignored, so the blocking wait below ends, and it reaps
            // the child.
            kill(m_pid, SIGKILL);
            int status = 0;
            while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_ended = true;
            m_status = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string CliChild::Out() const {
    // The file is missing when the stream was closed or sent elsewhere, or when the child has not
    // opened it yet.
    return FileExists(m_capture / "out") ? ReadFile(m_capture / "out") : "";
}
std::string CliChild::Err() const {
    return FileExists(m_capture / "err") ? ReadFile(m_capture / "err") : "";
}

}  // namespace velmara::test
