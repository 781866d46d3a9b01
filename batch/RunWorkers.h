#pragma once
// The worker threads of a run of several jobs. Each worker has an engine of its own, with the
// run's options and buffers kept from file to file, and converts the files handed to it; the
// run's thread names the files, hands them out and shows the results in list order.
//
// Two locks. The profile's lock: the run's thread holds it whenever it works (naming, settings,
// the screen) and lets go while it waits (Wait) and between files (LetIn); a worker takes it
// only to look up a reference in the profile's entity table the first time it meets the
// reference under the profile's version. The hand-out's lock guards the files waiting and the
// results, for a moment at a time.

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
    // The profile's version as the file was handed out, and whether its entity table was
    // present then (ReferenceTable::Present).
    uint64_t profileVersion = 0;
    bool tablePresent = false;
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

    // The profile's lock, for the run's thread to hold from now on.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_profile); }
    // Hands a file out; returns its ticket. Files go to the workers a few at a time (as many
    // as there are workers), and all that wait before the run's thread waits (Wait), so that
    // the run's thread wakes a sleeping worker once for each few files; a worker that takes a
    // file and sees more waiting wakes the next.
    size_t Hand(FileJob job);
    // Lets the workers take the files handed out so far.
    void Flush();
    // Whether the file of `ticket` has its result.
    bool Done(size_t ticket);
    // The result of a done file, taken out.
    JobResult Take(size_t ticket);
    // With the profile's lock held: lets go of it until the file of `ticket` is done or
    // `timeout` passes.
    void Wait(std::unique_lock<std::mutex>& profile, size_t ticket,
              std::chrono::milliseconds timeout);
    // With the profile's lock held: lets a worker that waits for it take it.
    static void LetIn(std::unique_lock<std::mutex>& profile);
    // The files in hand stop at their next line, and no file waiting is started.
    void Stop() { m_stop.store(true, std::memory_order_relaxed); }
    bool Stopped() const { return m_stop.load(std::memory_order_relaxed); }

    // The number of jobs `--jobs 0` stands for: the processors the run may use.
    static int ProcessorsAvailable();

private:
    struct Worker;
    void Work(Worker& worker);

    std::mutex m_profile;
    std::mutex m_queue;
    std::condition_variable m_handed;
    std::condition_variable m_finished;
    // Files handed out on the run's thread and not yet given to the workers.
    std::vector<std::pair<size_t, FileJob>> m_batch;
    std::map<size_t, FileJob> m_waiting;
    std::map<size_t, JobResult> m_results;
    size_t m_nextTicket = 0;
    bool m_closing = false;
    std::atomic<bool> m_stop{false};
    std::vector<std::unique_ptr<Worker>> m_workers;
};

}  // namespace velmara
