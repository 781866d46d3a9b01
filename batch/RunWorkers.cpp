#include "RunWorkers.h"

#include <sched.h>

#include "ProfileReferences.h"
#include "core/ConversionEngine.h"

namespace velmara {

namespace {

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
    std::thread thread;
};

RunWorkers::RunWorkers(int count, SettingsStore& settings, const RunOptions& options) {
    for (int i = 0; i < count; ++i)
        m_workers.push_back(std::make_unique<Worker>(settings, m_profile, m_stop, options));
    for (auto& worker : m_workers) worker->thread = std::thread([this, &w = *worker] { Work(w); });
}

RunWorkers::~RunWorkers() {
    Stop();
    {
        std::lock_guard<std::mutex> lock(m_queue);
        m_closing = true;
    }
    m_handed.notify_all();
    for (auto& worker : m_workers) worker->thread.join();
}

size_t RunWorkers::Hand(FileJob job) {
    const size_t ticket = m_nextTicket++;
    m_batch.emplace_back(ticket, std::move(job));
    if (m_batch.size() >= m_workers.size()) Flush();
    return ticket;
}

void RunWorkers::Flush() {
    if (m_batch.empty()) return;
    {
        std::lock_guard<std::mutex> lock(m_queue);
        for (auto& [ticket, job] : m_batch) m_waiting.emplace(ticket, std::move(job));
    }
    m_batch.clear();
    m_handed.notify_one();
}

bool RunWorkers::Done(size_t ticket) {
    std::lock_guard<std::mutex> lock(m_queue);
    return m_results.count(ticket) != 0;
}

JobResult RunWorkers::Take(size_t ticket) {
    std::lock_guard<std::mutex> lock(m_queue);
    auto node = m_results.extract(ticket);
    return std::move(node.mapped());
}

void RunWorkers::Wait(std::unique_lock<std::mutex>& profile, size_t ticket,
                      std::chrono::milliseconds timeout) {
    Flush();
    profile.unlock();
    {
        std::unique_lock<std::mutex> lock(m_queue);
        m_finished.wait_for(lock, timeout, [&] { return m_results.count(ticket) != 0; });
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

void RunWorkers::Work(Worker& worker) {
    std::unique_lock<std::mutex> lock(m_queue);
    for (;;) {
        m_handed.wait(lock, [this] { return m_closing || !m_waiting.empty(); });
        if (m_waiting.empty()) return;
        auto node = m_waiting.extract(m_waiting.begin());
        const size_t ticket = node.key();
        FileJob job = std::move(node.mapped());
        if (!m_waiting.empty()) m_handed.notify_one();
        JobResult result;
        if (!Stopped()) {
            lock.unlock();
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
            lock.lock();
        }
        m_results.emplace(ticket, std::move(result));
        m_finished.notify_all();
    }
}

}  // namespace velmara
