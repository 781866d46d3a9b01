// A run of several jobs: the files are named on the run's thread in list order, handed to the
// worker threads, and their reports shown in list order, as a run of one job shows them.

#include <algorithm>
#include <chrono>

#include "FileError.h"
#include "RunController.h"
#include "RunWorkers.h"

namespace velmara {

namespace {

// The part of an output path that every name the naming may give its source shares: the path
// through its file name's last dot (the numbered names and a new extension replace only what
// follows), or the whole path and a dot where the file name has none.
std::string NameStem(std::string_view path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::string(path) + ".";
    return std::string(path.substr(0, dot + 1));
}

// How long the run's thread waits for a result before it looks at the stop again.
constexpr std::chrono::milliseconds kStopLook{10};

}  // namespace

void RunController::ConvertFilesInJobs(std::string_view binaryCaption) {
    // Named files wait for a worker, so that none is idle while the run's thread names; the
    // files of a directory are held back while the run's thread names into it, so the window
    // holds a few directories of a tree.
    const size_t window = std::max<size_t>(4 * static_cast<size_t>(m_jobs), 256);
    RunWorkers workers(m_jobs, window, m_settings, m_engine.Options());
    auto lock = workers.Lock();
    // The files named and not yet shown, in list order. A deque keeps the place of each file
    // as others come and go, for the reports kept in it.
    std::deque<FileInHand> inHand;
    // Whatever way the loop ends, the reports go straight to the screen again.
    struct KeepNoMore {
        OrderedScreen& screen;
        ~KeepNoMore() { screen.Keep(nullptr); }
    } keepNoMore{m_ordered};
    m_filesShown = 0;
    m_screen.ReportFilesDone(0, m_fileList.Size());
    try {
        PathList::Reader files(m_fileList);
        for (std::string source; files.Next(source);) {
            // After a stop no file is named or started; the files in hand end as stopped.
            if (m_engine.StopRequested()) {
                workers.Stop();
                break;
            }
            const auto hold = m_settings.HoldSteady();
            // A name the file may get could be one a file in hand writes or is to write: the
            // naming looks at the disk once that file is shown.
            const std::string stem = NameStem(OverwriteNameOf(source));
            while (std::any_of(inHand.begin(), inHand.end(),
                               [&](const FileInHand& held) { return held.stem == stem; }))
                ShowFirst(workers, lock, inHand);

            FileInHand& file = inHand.emplace_back();
            file.source = source;
            file.stem = stem;
            // A question comes when every earlier report has been shown.
            const auto catchUp = [&](ScreenEvents& events) {
                while (inHand.size() > 1) ShowFirst(workers, lock, inHand);
                m_ordered.Show(events);
            };
            m_ordered.Keep(&file.before, [&] { catchUp(file.before); });
            if (const std::optional<std::string> output = NameListedFile(source, binaryCaption)) {
                if (const int refusal = m_naming.Refusal()) {
                    m_ordered.ReportNotConverted(*output, refusal);
                } else {
                    file.line1 = "[ " + source + " ]";
                    file.codeNamed = m_settings.GetString(setting::kInputCode) == "auto";
                    file.output = {*output, m_naming.Placing(), m_naming.Placing()};
                    file.ticket = workers.Hand({source, *output, ReadFileSettings(m_settings),
                                                m_naming.Placing(), m_bUpdate == 1,
                                                m_settings.Version(), TablePresent()});
                }
            }
            m_ordered.Keep(&file.after, [&] { catchUp(file.after); });
            ReportProfileGap();
            m_ordered.Keep(nullptr);

            while (!inHand.empty() &&
                   (!inHand.front().ticket || workers.Done(*inHand.front().ticket)))
                ShowFirst(workers, lock, inHand);
            // A full window is emptied by a quarter, so that the run's thread sleeps for a
            // file once for many files rather than once for each.
            if (inHand.size() >= window)
                while (inHand.size() > window - window / 4) ShowFirst(workers, lock, inHand);
            RunWorkers::LetIn(lock);
        }
    } catch (const FileError& error) {
        m_ordered.Keep(nullptr);
        while (!inHand.empty()) ShowFirst(workers, lock, inHand);
        m_screen.ReportFileError(error);
        return;
    }
    while (!inHand.empty()) ShowFirst(workers, lock, inHand);
}

void RunController::ShowFirst(RunWorkers& workers, std::unique_lock<std::mutex>& lock,
                              std::deque<FileInHand>& inHand) {
    FileInHand file = std::move(inHand.front());
    inHand.pop_front();
    std::optional<JobResult> result;
    if (file.ticket) {
        while (!workers.Done(*file.ticket)) {
            if (m_screen.Pumps()) m_screen.PumpOneMessage();
            if (m_engine.StopRequested()) workers.Stop();
            workers.Wait(lock, *file.ticket, kStopLook);
        }
        result = workers.Take(*file.ticket);
    }
    m_ordered.Show(file.before);
    if (result) ShowConversion(file, *result);
    m_ordered.Show(file.after);
    m_screen.ReportFilesDone(++m_filesShown, m_fileList.Size());
}

void RunController::ShowConversion(const FileInHand& file, const JobResult& result) {
    if (result.failure) std::rethrow_exception(result.failure);
    // A file the run stopped before a worker took it was never opened.
    if (!result.started) return;
    const std::string line2 = "[ " + file.output.path + " ]";
    if (!file.codeNamed) {
        m_screen.SetStatusLine1(file.line1 + "==>");
        m_screen.SetStatusLine2(line2);
    }
    for (const std::string& code : result.codeNames) {
        m_screen.SetStatusLine1(file.line1 + "(" + code + ")==>");
        m_screen.SetStatusLine2(line2);
    }
    NamedOutput output = file.output;
    if (!SettleOutcome(file.source, output, result.outcome)) return;
    // The name was taken meanwhile: the file is converted again here, as a run of one job
    // converts it.
    if (file.codeNamed) {
        m_engine.SetInputCodeNamer([this, line1 = file.line1, line2](const char* code) {
            m_screen.SetStatusLine1(line1 + "(" + code + ")==>");
            m_screen.SetStatusLine2(line2);
        });
    } else {
        m_engine.SetInputCodeNamer(nullptr);
    }
    ConvertNamed(file.source, output);
}

}  // namespace velmara
