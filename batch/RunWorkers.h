#pragma once
// The worker threads of a run of several jobs. Each worker has an engine of its own, with the
// run's options and buffers kept from file to file, and converts the files handed to it; the
// run's thread names the files, hands them out and shows the results in list order.
//
// One lock guards the hand-out, the results and the profile: the run's thread holds it whenever
// it works (naming, settings, the screen) and lets go only while it waits (Wait) or between
// files (LetIn); a worker takes it to take a file, to give its result, and to look up a
// reference in the profile's entity table the first time it meets the reference.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SettingsStore.h"
#include "TextFile.h"
#include "core/ConvertOutcome.h"
#include "core/FileSettings.h"
#include "core/RunOptions.h"

namespace velmara {

// One file as handed to a worker: ConversionEngine::ConvertFile's arguments.
struct FileJob {
    std::string source;
    std::string output;
    FileSettings settings;
    OutputPlacing placing = OutputPlacing::kReplace;
    bool sourceTime = false;
};

// What became of a handed file.
struct JobResult {
    // false: the run stopped before a worker took the file, which was not opened.
    bool started = false;
    ConvertOutcome outcome;
    // The input codes the engine named, in order (with "Extended"/"InputCode" "auto").
    std::vector<std::string> codeNames;
    // What the conversion threw, to be thrown again on the run's thread.
    std::exception_ptr failure;
};

class RunWorkers {
public:
    // `count` threads; the engines look references up in the profile of `settings`.
    RunWorkers(int count, SettingsStore& settings, const RunOptions& options);
    // Stops the workers, lets the files in hand end as stopped ones, and joins the threads.
    ~RunWorkers();
    RunWorkers(const RunWorkers&) = delete;
    RunWorkers& operator=(const RunWorkers&) = delete;

    // The lock, for the run's thread to hold from now on.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_gate); }
    // With the lock held: hands a file out; returns its ticket.
    size_t Hand(FileJob job);
    // With the lock held: whether the file of `ticket` has its result.
    bool Done(size_t ticket) const { return m_results.count(ticket) != 0; }
    // With the lock held: the result of a done file, taken out.
    JobResult Take(size_t ticket);
    // With the lock held: lets go of it until a result comes or `timeout` passes.
    void Wait(std::unique_lock<std::mutex>& lock, std::chrono::milliseconds timeout);
    // With the lock held: lets the workers take it for a moment.
    static void LetIn(std::unique_lock<std::mutex>& lock);
    // The files in hand stop at their next line, and no file waiting is started.
    void Stop() { m_stop.store(true, std::memory_order_relaxed); }
    bool Stopped() const { return m_stop.load(std::memory_order_relaxed); }

    // The number of jobs `--jobs 0` stands for: the processors the run may use.
    static int ProcessorsAvailable();

private:
    struct Worker;
    void Work(Worker& worker);

    std::mutex m_gate;
    std::condition_variable m_handed;
    std::condition_variable m_finished;
    std::map<size_t, FileJob> m_waiting;
    std::map<size_t, JobResult> m_results;
    size_t m_nextTicket = 0;
    bool m_closing = false;
    std::atomic<bool> m_stop{false};
    std::vector<std::unique_ptr<Worker>> m_workers;
};

}  // namespace velmara
