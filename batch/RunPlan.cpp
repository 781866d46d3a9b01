/*
 * Carries out a button run in dry mode against a screen that records instead of showing, and
 * returns what was recorded. PlanButtonRun builds the form from the settings and the request,
 * gives a copy of it to a PlanScreen, and starts a RunController on that screen. The controller's
 * reports come back through the screen's overrides, which append to the plan by reference, so the
 * plan must outlive the screen.
 */
#include "RunPlan.h"

#include <cstring>
#include <stdexcept>

#include "ExistFileDialogLogic.h"
#include "Flags.h"
#include "RunController.h"

namespace velmara {

namespace {

// A screen that shows nothing and asks no one: it keeps the dry run's names and problems.
class PlanScreen : public RunScreen {
public:
    PlanScreen(SettingsStore& settings, FormSwitches switches, RunPlan& plan)
        : m_settings(settings), m_switches(std::move(switches)), m_plan(plan) {}

    void SetStatusLine1(std::string_view) override {}
    void SetStatusLine2(std::string_view) override {}
    void SetRunButtonCaption(std::string_view) override {}
    void Beep() override {}
    void ShowMessage(std::string_view, std::string_view) override {}
    bool AskYesNo(std::string_view, std::string_view) override { return true; }
    // The dialog is set up but not run: its answer is read straight after OnInitDialog, so it is
    // whatever that set-up selects.
    ExistFileAnswer AskExistingFile(std::string_view existing) override {
        ExistFileDialogLogic dialog(m_settings, *this, std::string(existing));
        dialog.OnInitDialog();
        return dialog.Answer();
    }
    void ReportFileError(const FileError& error) override {
        m_plan.problems.push_back(error.what());
    }
    void ReportNotConverted(std::string_view path, int error) override {
        m_plan.problems.push_back(std::string(path) + ": " + std::strerror(error));
    }
    void ReportNoOutputName(std::string_view path) override {
        m_plan.problems.push_back(std::string(path) + ": no output name left");
    }
    void ReportNotListed(std::string_view directory, int error) override {
        m_plan.problems.push_back(std::string(directory) + ": not listed: " + std::strerror(error));
    }
    // In a dry run ConvertReporting calls this once a name is planned, with a default
    // ConvertOutcome that tells nothing about the file.
    void ReportOutcome(std::string_view source, std::string_view output,
                       const ConvertOutcome&) override {
        m_plan.files.emplace_back(std::string(source), std::string(output));
    }
    std::vector<std::string> SelectedDirectoryItems() override { return {}; }
    FormSwitches TakeSwitches() override { return m_switches; }
    FormSwitches Switches() override { return m_switches; }
    void ShowSwitches() override {}

private:
    SettingsStore& m_settings;
    const FormSwitches m_switches;
    RunPlan& m_plan;
};

}  // namespace

RunPlan PlanButtonRun(Application& app, const RunPlanRequest& request) {
    SettingsStore& settings = app.Settings();
    // The form as the command line sets it up.
    FormSwitches form;
    form.m_bTimeMode = IsOn(settings.GetInt(setting::kTimeMode));
    form.m_bConv2Norm = IsOn(settings.GetInt(setting::kConv2Norm));
    // The directory switch counts only with time mode on: kTimeMode 0 with kTimeRenDir 1 leaves it
    // off.
    form.m_bTimeRenDir = IsOn(form.m_bTimeMode) && IsOn(settings.GetInt(setting::kTimeRenDir));
    form.m_strDir = request.currentDir;
    form.m_strFileName =
        request.pattern.empty() ? settings.GetString(setting::kFileName) : request.pattern;

    RunPlan plan;
    PlanScreen screen(settings, form, plan);
    RunController run(app, screen);
    run.m_bStoreFormState = 0;
    run.SetDryRun();
    run.m_bUpdate = request.update ? 1 : 0;
    // The screen returns no selected items, so a partial gathering would loop over none and find
    // no files; the refusal comes before the run starts.
    if (run.NoSubdirectorySelected())
        throw std::invalid_argument("Regist/Partial=1 needs selected subdirectories");
    run.OnStartRun();
    return plan;
}

}  // namespace velmara
