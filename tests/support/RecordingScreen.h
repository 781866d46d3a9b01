#pragma once
// A screen for run tests: records everything the run shows, in order, and answers its
// questions from queues (Yes to the binary question and the numbering action when empty).

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "RunScreen.h"

namespace velmara::test {

class RecordingScreen : public RunScreen {
public:
    void SetStatusLine1(std::string_view text) override { Record("line1", text); }
    void SetStatusLine2(std::string_view text) override { Record("line2", text); }
    void SetRunButtonCaption(std::string_view text) override { Record("caption", text); }
    void Beep() override { Record("beep", ""); }
    void ShowMessage(std::string_view text, std::string_view caption) override {
        Record("message", std::string(caption) + "|" + std::string(text));
    }
    bool AskYesNo(std::string_view text, std::string_view caption) override {
        Record("ask", std::string(caption) + "|" + std::string(text));
        if (yesNoAnswers.empty()) return true;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    ExistFileAnswer AskExistingFile(std::string_view existing) override {
        Record("exists", existing);
        if (existAnswers.empty()) return {};
        ExistFileAnswer answer = existAnswers.front();
        existAnswers.pop_front();
        return answer;
    }
    void ReportFileError(const FileError& error) override { Record("fileerror", error.Path()); }
    void ReportNotConverted(std::string_view path, int error) override {
        Record("notconverted", std::string(path) + "|" + std::to_string(error));
    }
    void ReportNoOutputName(std::string_view path) override { Record("noname", path); }
    void ReportProfileGap(std::string_view profilePath, ProfileGap gap) override {
        Record("profilegap",
               std::string(profilePath) + "|" + std::to_string(static_cast<int>(gap)));
    }
    // Kept apart from `events`, whose order the tests of the run's messages compare whole.
    void ReportOutcome(std::string_view source, std::string_view output,
                       const ConvertOutcome& outcome) override {
        outcomes.push_back({std::string(source), std::string(output), outcome.result});
    }
    void ReportSkipped(std::string_view source, SkipReason why) override {
        skips.emplace_back(std::string(source), why);
    }
    std::vector<std::string> SelectedDirectoryItems() override { return selectedItems; }
    bool Pumps() const override { return static_cast<bool>(pump); }
    void PumpOneMessage() override {
        if (pump) pump();
    }
    // Taking the switches records "update 1", showing them again "update 0".
    FormSwitches TakeSwitches() override {
        Record("update", "1");
        return switches;
    }
    FormSwitches Switches() override { return switches; }
    void ShowSwitches() override { Record("update", "0"); }

    // The recorded events of one kind, in order.
    std::vector<std::string> Of(const std::string& kind) const {
        std::vector<std::string> result;
        for (const auto& [k, text] : events)
            if (k == kind) result.push_back(text);
        return result;
    }
    // The sources shown in status line 1 ("[ P ]==>"), in order.
    std::vector<std::string> ConvertedSources() const {
        std::vector<std::string> result;
        for (const std::string& line : Of("line1"))
            if (line.starts_with("[ ") && line.ends_with(" ]==>"))
                result.push_back(line.substr(2, line.size() - 7));
        return result;
    }

    std::vector<std::pair<std::string, std::string>> events;
    struct Outcome {
        std::string source, output;
        ConvertResult result;
        bool operator==(const Outcome&) const = default;
    };
    std::vector<Outcome> outcomes;
    std::vector<std::pair<std::string, SkipReason>> skips;
    std::deque<bool> yesNoAnswers;
    std::deque<ExistFileAnswer> existAnswers;
    std::vector<std::string> selectedItems;
    // The pump, if any: called for every message the run pumps.
    std::function<void()> pump;
    // The form's fields, as the window's handlers would have set them.
    FormSwitches switches;
    // Called after each recorded event, for tests that act in the middle of a run.
    std::function<void(const std::string& kind)> onEvent;

private:
    void Record(const std::string& kind, std::string_view text) {
        events.emplace_back(kind, std::string(text));
        if (onEvent) onEvent(kind);
    }
};

}  // namespace velmara::test
