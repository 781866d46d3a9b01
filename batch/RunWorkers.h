#pragma once
// The worker threads of a run of several jobs. Each worker has an engine of its own, with the
// run's options and buffers kept from file to file, and converts the files handed to it; the
// run's thread names the files, hands them out and shows the results in list order.
//
// The files in hand sit in a ring of slots, one per ticket, as many as the run's thread may hold
// at once. Handing out, taking and giving back a result take no lock: the run's thread fills a
// slot, a worker claims it by a compare-and-swap on its state and marks it done. A lock and a
// condition are met only to sleep and to wake: a worker that finds nothing to take sleeps after
// a short spin, and is woken when files wait for it; the run's thread sleeps only for the one
// ticket it waits for, and only the worker that finishes that ticket wakes it.
//
// Files that create their outputs in one directory contend for that directory's lock in the
// kernel: a creation holds it for writing, and the naming's look-up of a name not yet cached
// waits for it. So the files named into one output directory are held back until the run's
// thread names a file into another directory (or waits), so that the naming does not look up
// names where workers create files; and a worker takes, among the files waiting, one whose
// output directory no other worker is writing in, when there is one.
//
// The profile's lock: the run's thread holds it whenever it works (naming, settings, the screen)
// and lets go while it waits (Wait) and between files (LetIn); a worker takes it only to look up
// a reference in the profile's entity table the first time it meets the reference under the
// profile's version.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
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
    // `count` threads; the engines look references up in the profile of `settings`. At most
    // `capacity` files are in hand (handed and not taken back) at once.
    RunWorkers(int count, size_t capacity, SettingsStore& settings, const RunOptions& options);
    // Stops the workers, lets the files in hand end as stopped ones, and joins the threads.
    ~RunWorkers();
    RunWorkers(const RunWorkers&) = delete;
    RunWorkers& operator=(const RunWorkers&) = delete;

    // The profile's lock, for the run's thread to hold from now on.
    std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_profile); }
    // Hands a file out; returns its ticket. The file waits unseen by the workers while the
    // files handed after it go to the same output directory; a file for another directory, or
    // Flush, lets the workers see those held. Throws std::logic_error when `capacity` files
    // are in hand already.
    size_t Hand(FileJob job);
    // Lets the workers see every file handed out, and wakes a sleeping one.
    void Flush();
    // Whether the file of `ticket` has its result.
    bool Done(size_t ticket);
    // The result of a done file, taken out; its slot is free for another file.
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
    // A slot's state, with its ticket above the two low bits: free (0), waiting to be claimed,
    // claimed by a worker, done. The ticket makes every state of a reused slot its own.
    enum State : uint64_t { kFree = 0, kWaiting = 1, kClaimed = 2, kDone = 3 };
    static uint64_t StateOf(size_t ticket, State state) {
        return (static_cast<uint64_t>(ticket) << 2) | state;
    }
    // A file in hand: the job, its output directory's number, the ticket after the files shown
    // to the workers with it that share its directory, and its result once done.
    struct Slot {
        FileJob job;
        std::atomic<uint64_t> directory{0};
        std::atomic<size_t> runEnd{0};
        JobResult result;
        std::atomic<uint64_t> state{kFree};
    };
    void Work(Worker& worker);
    // The ticket `worker` claims next, or nothing once the workers close.
    std::optional<size_t> Claim(Worker& worker);
    // A waiting ticket claimed for `worker`, preferring a directory no other worker writes in.
    std::optional<size_t> TryClaim(Worker& worker);
    // Whether a worker other than `worker` writes in `directory`.
    bool DirectoryBusy(const Worker& worker, uint64_t directory) const;
    // Wakes one sleeping worker when files wait.
    void WakeWorker();
    Slot& SlotOf(size_t ticket) { return m_slots[ticket % m_slots.size()]; }

    std::mutex m_profile;
    std::vector<Slot> m_slots;
    // On the run's thread: the tickets handed out, and the output directory of the last file
    // handed and its number.
    size_t m_handed = 0;
    std::string m_lastDirectory;
    uint64_t m_directory = 0;
    // Tickets the workers see; below `m_low` none waits. Files waiting to be claimed.
    std::atomic<size_t> m_seen{0};
    std::atomic<size_t> m_low{0};
    std::atomic<size_t> m_waiting{0};
    // The sleeping workers, under m_idle.
    std::mutex m_idle;
    std::condition_variable m_wake;
    std::atomic<int> m_sleeping{0};
    bool m_closing = false;
    // The ticket the run's thread sleeps for (kNone: it does not sleep), under m_doneLock.
    static constexpr size_t kNone = ~size_t{0};
    std::atomic<size_t> m_awaited{kNone};
    std::mutex m_doneLock;
    std::condition_variable m_finished;
    std::atomic<bool> m_stop{false};
    std::vector<std::unique_ptr<Worker>> m_workers;
};

}  // namespace velmara
