#pragma once
// The screen of a run's naming and reporting steps when files convert in worker threads: what
// the steps of one file show is kept with that file and shown when every earlier file has been
// shown, so that the screen hears of the files in list order, with the calls of a run of one
// job. A question cannot wait: before it, everything kept is shown. Without a place to keep
// reports, every call goes straight to the screen.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "RunScreen.h"

namespace velmara {

// Calls on a screen, to be made later in the order kept.
using ScreenEvents = std::vector<std::function<void(RunScreen&)>>;

class OrderedScreen : public RunScreen {
public:
    explicit OrderedScreen(RunScreen& screen) : m_screen(screen) {}

    // From now on reports go to `events` (nullptr: to the screen). A question first calls
    // `beforeAsking`, which must show every earlier file and this file's events so far.
    void Keep(ScreenEvents* events, std::function<void()> beforeAsking = nullptr) {
        m_events = events;
        m_beforeAsking = std::move(beforeAsking);
    }
    // Makes the calls of `events` on the screen, in order, and empties it.
    void Show(ScreenEvents& events);

    bool Pumps() const override { return m_screen.Pumps(); }
    void PumpOneMessage() override { m_screen.PumpOneMessage(); }

    void SetStatusLine1(std::string_view text) override;
    void SetStatusLine2(std::string_view text) override;
    void SetRunButtonCaption(std::string_view text) override;
    void Beep() override;
    void ShowMessage(std::string_view text, std::string_view caption) override;
    bool AskYesNo(std::string_view text, std::string_view caption) override;
    ExistFileAnswer AskExistingFile(std::string_view existing) override;
    void ReportFileError(const FileError& error) override;
    void ReportNotConverted(std::string_view path, int error) override;
    void ReportNoOutputName(std::string_view path) override;
    void ReportNotListed(std::string_view directory, int error) override;
    void ReportRunEnded() override;
    void ReportProfileGap(std::string_view profilePath, ProfileGap gap) override;
    void ReportOutcome(std::string_view source, std::string_view output,
                       const ConvertOutcome& outcome) override;
    void ReportSkipped(std::string_view source, SkipReason why) override;
    bool StopsAnyTime() const override { return m_screen.StopsAnyTime(); }
    std::vector<std::string> SelectedDirectoryItems() override {
        return m_screen.SelectedDirectoryItems();
    }
    FormSwitches TakeSwitches() override { return m_screen.TakeSwitches(); }
    FormSwitches Switches() override { return m_screen.Switches(); }
    void ShowSwitches() override { m_screen.ShowSwitches(); }

private:
    // Makes `call` on the screen now, or keeps it.
    void Report(std::function<void(RunScreen&)> call);
    // Before a question: everything kept is shown.
    void CatchUp();

    RunScreen& m_screen;
    ScreenEvents* m_events = nullptr;
    std::function<void()> m_beforeAsking;
};

}  // namespace velmara
