#include "RunWorkers.h"

#include <sched.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "ProfileReferences.h"
#include "core/ConversionEngine.h"

namespace velmara {

namespace {

// A pause in a spin that looks for work: lets the core's other thread run, and costs the bus
// nothing.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// A worker's entity table: the profile's, each value copied the first time the worker meets its
// reference under the profile's version (looked up under the profile's lock) and kept while the
// version stays, so the views handed to the engine stay valid and most lookups take no lock.
class SharedReferences : public ReferenceTable {
public:
    SharedReferences(SettingsStore& settings, std::mutex& profile)
        : m_table(settings), m_profile(profile) {}

    // The file about to start, as the run's thread saw the profile when it handed it out.
    void Take(uint64_t profileVersion, bool present) {
        m_present = present;
        if (profileVersion == m_profileVersion) return;
        m_profileVersion = profileVersion;
        m_values.clear();
        ++m_version;
    }
    bool Present() override { return m_present; }
    void BeginFile() override {}
    void EndFile() override {}
    std::string_view Value(std::string_view reference) override {
        const auto kept = m_values.find(reference);
        if (kept != m_values.end()) return kept->second;
        std::lock_guard<std::mutex> lock(m_profile);
        return m_values.emplace(std::string(reference), std::string(m_table.Value(reference)))
            .first->second;
    }
    uint64_t Version() const override { return m_version; }

private:
    ProfileReferences m_table;
    std::mutex& m_profile;
    bool m_present = false;
    // The profile's version the values were copied under, and the table's own version.
    uint64_t m_profileVersion = ~uint64_t{0};
    uint64_t m_version = 0;
    std::map<std::string, std::string, std::less<>> m_values;
};

// A worker engine's screen: its pump turns the run's stop into the engine's own stop request,
// read and set on the worker's thread only.
class WorkerScreen : public ConversionScreen {
public:
    explicit WorkerScreen(const std::atomic<bool>& stop) : m_runStop(stop) {}
    bool Pumps() const override { return true; }
    void PumpOneMessage() override {
        if (m_runStop.load(std::memory_order_relaxed)) RequestStop();
    }

private:
    const std::atomic<bool>& m_runStop;
};

// The directory number of a worker that writes in none.
constexpr uint64_t kNoDirectory = ~uint64_t{0};

// The directory part of an output path.
std::string_view DirectoryOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

}  // namespace

struct RunWorkers::Worker {
    Worker(SettingsStore& settings, std::mutex& profile, const std::atomic<bool>& stop,
           const RunOptions& options)
        : references(settings, profile), screen(stop), engine(references, &screen) {
        engine.SetOptions(options);
    }
    SharedReferences references;
    WorkerScreen screen;
    ConversionEngine engine;
    // The output directory of the file in hand, while there is one.
    std::atomic<uint64_t> directory{kNoDirectory};
    std::thread thread;
};

RunWorkers::RunWorkers(int count, size_t capacity, SettingsStore& settings,
                       const RunOptions& options)
    : m_slots(capacity > 0 ? capacity : 1) {
    for (int i = 0; i < count; ++i)
        m_workers.push_back(std::make_unique<Worker>(settings, m_profile, m_stop, options));
    for (auto& worker : m_workers) worker->thread = std::thread([this, &w = *worker] { Work(w); });
}

RunWorkers::~RunWorkers() {
    Stop();
    {
        std::lock_guard<std::mutex> lock(m_idle);
        m_closing = true;
    }
    m_wake.notify_all();
    for (auto& worker : m_workers) worker->thread.join();
}

size_t RunWorkers::Hand(FileJob job) {
    const size_t ticket = m_handed;
    Slot& slot = SlotOf(ticket);
    if (slot.state.load(std::memory_order_acquire) != kFree)
        throw std::logic_error("RunWorkers::Hand: every slot is in hand");
    const std::string_view directory = DirectoryOf(job.output);
    if (directory != m_lastDirectory) {
        Flush();
        m_lastDirectory = directory;
        ++m_directory;
    }
    slot.job = std::move(job);
    slot.directory.store(m_directory, std::memory_order_relaxed);
    slot.state.store(StateOf(ticket, kWaiting), std::memory_order_release);
    ++m_handed;
    return ticket;
}

void RunWorkers::Flush() {
    const size_t seen = m_seen.load(std::memory_order_relaxed);
    if (seen == m_handed) return;
    // The files shown now share one output directory or more; each learns where the files of
    // its directory end, for a worker that looks past a directory another worker writes in.
    size_t runEnd = m_handed;
    for (size_t ticket = m_handed; ticket-- > seen;) {
        Slot& slot = SlotOf(ticket);
        slot.runEnd.store(runEnd, std::memory_order_relaxed);
        if (ticket > seen && SlotOf(ticket - 1).directory.load(std::memory_order_relaxed) !=
                                 slot.directory.load(std::memory_order_relaxed))
            runEnd = ticket;
    }
    m_waiting.fetch_add(m_handed - seen, std::memory_order_seq_cst);
    m_seen.store(m_handed, std::memory_order_seq_cst);
    WakeWorker();
}

void RunWorkers::WakeWorker() {
    // The files are counted before m_sleeping is read, and a worker counts itself sleeping
    // before it reads the count of files again (all in one total order): either the worker
    // sees the files or this sees the worker.
    if (m_waiting.load(std::memory_order_seq_cst) == 0 ||
        m_sleeping.load(std::memory_order_seq_cst) == 0)
        return;
    { std::lock_guard<std::mutex> lock(m_idle); }
    m_wake.notify_one();
}

bool RunWorkers::Done(size_t ticket) {
    return SlotOf(ticket).state.load(std::memory_order_seq_cst) == StateOf(ticket, kDone);
}

JobResult RunWorkers::Take(size_t ticket) {
    Slot& slot = SlotOf(ticket);
    JobResult result = std::move(slot.result);
    slot.result = JobResult();
    slot.state.store(kFree, std::memory_order_release);
    return result;
}

void RunWorkers::Wait(std::unique_lock<std::mutex>& profile, size_t ticket,
                      std::chrono::milliseconds timeout) {
    Flush();
    profile.unlock();
    {
        std::unique_lock<std::mutex> lock(m_doneLock);
        m_awaited.store(ticket, std::memory_order_seq_cst);
        m_finished.wait_for(lock, timeout, [&] { return Done(ticket); });
        m_awaited.store(kNone, std::memory_order_relaxed);
    }
    profile.lock();
}

void RunWorkers::LetIn(std::unique_lock<std::mutex>& profile) {
    profile.unlock();
    profile.lock();
}

int RunWorkers::ProcessorsAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    const int count = CPU_COUNT(&set);
    return count > 0 ? count : 1;
}

bool RunWorkers::DirectoryBusy(const Worker& worker, uint64_t directory) const {
    for (const auto& other : m_workers)
        if (other.get() != &worker && other->directory.load(std::memory_order_relaxed) == directory)
            return true;
    return false;
}

std::optional<size_t> RunWorkers::TryClaim(Worker& worker) {
    const size_t seen = m_seen.load(std::memory_order_acquire);
    const size_t low = m_low.load(std::memory_order_acquire);
    // How many files a worker looks at for a directory no other worker writes in.
    constexpr int kLooks = 8;
    std::optional<size_t> first;
    std::optional<size_t> claimed;
    size_t noneBefore = low;
    size_t ticket = low;
    for (int looks = 0; ticket < seen && looks < kLooks;) {
        Slot& slot = SlotOf(ticket);
        uint64_t state = slot.state.load(std::memory_order_acquire);
        if (state != StateOf(ticket, kWaiting)) {
            if (!first) noneBefore = ticket + 1;
            ++ticket;
            continue;
        }
        if (!first) first = ticket;
        ++looks;
        if (!DirectoryBusy(worker, slot.directory.load(std::memory_order_relaxed)) &&
            slot.state.compare_exchange_strong(state, StateOf(ticket, kClaimed),
                                               std::memory_order_acq_rel)) {
            claimed = ticket;
            break;
        }
        ticket = std::max(ticket + 1, slot.runEnd.load(std::memory_order_relaxed));
    }
    size_t expected = low;
    if (noneBefore > low) m_low.compare_exchange_strong(expected, noneBefore);
    if (!claimed && first) {
        // Every directory looked at has a worker: the first file waiting.
        uint64_t state = StateOf(*first, kWaiting);
        if (SlotOf(*first).state.compare_exchange_strong(state, StateOf(*first, kClaimed),
                                                         std::memory_order_acq_rel))
            claimed = first;
    }
    if (!claimed) return std::nullopt;
    ticket = *claimed;
    m_waiting.fetch_sub(1, std::memory_order_relaxed);
    worker.directory.store(SlotOf(ticket).directory.load(std::memory_order_relaxed),
                           std::memory_order_relaxed);
    return ticket;
}

std::optional<size_t> RunWorkers::Claim(Worker& worker) {
    // How many times a worker looks for a file before it sleeps: some ten microseconds (a
    // pause is some tens of cycles), in which a run's thread that hands files a little slower
    // than the workers convert them hands the next.
    constexpr int kLooks = 400;
    for (;;) {
        for (int look = 0; look < kLooks; ++look) {
            if (m_waiting.load(std::memory_order_acquire) > 0) {
                if (const std::optional<size_t> ticket = TryClaim(worker)) return ticket;
            }
            CpuRelax();
        }
        std::unique_lock<std::mutex> lock(m_idle);
        m_sleeping.fetch_add(1, std::memory_order_seq_cst);
        m_wake.wait(lock,
                    [this] { return m_closing || m_waiting.load(std::memory_order_seq_cst) > 0; });
        m_sleeping.fetch_sub(1, std::memory_order_relaxed);
        if (m_waiting.load(std::memory_order_seq_cst) == 0) return std::nullopt;
    }
}

void RunWorkers::Work(Worker& worker) {
    while (const std::optional<size_t> ticket = Claim(worker)) {
        // More files wait than this worker takes: another sleeping worker is woken for them.
        WakeWorker();
        Slot& slot = SlotOf(*ticket);
        const FileJob job = std::move(slot.job);
        JobResult result;
        if (!Stopped()) {
            result.started = true;
            worker.references.Take(job.profileVersion, job.tablePresent);
            worker.engine.ClearStop();
            worker.engine.SetInputCodeNamer(
                [&result](const char* code) { result.codeNames.emplace_back(code); });
            try {
                result.outcome = worker.engine.ConvertFile(job.source, job.output, job.settings,
                                                           job.placing, job.sourceTime);
            } catch (...) {
                result.failure = std::current_exception();
            }
            worker.engine.SetInputCodeNamer(nullptr);
        }
        slot.result = std::move(result);
        worker.directory.store(kNoDirectory, std::memory_order_relaxed);
        slot.state.store(StateOf(*ticket, kDone), std::memory_order_seq_cst);
        // Only the file the run's thread sleeps for wakes it; it stores m_awaited before it
        // looks at the state, so one of the two sees the other.
        if (m_awaited.load(std::memory_order_seq_cst) == *ticket) {
            { std::lock_guard<std::mutex> lock(m_doneLock); }
            m_finished.notify_one();
        }
    }
}

}  // namespace velmara
