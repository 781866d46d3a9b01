/*
 * Turns each report into a call object that is either made on the wrapped screen at once or
 * appended to the current list, for Show to replay. Questions need their answer now, so they run
 * the catch-up callback and then go straight to the wrapped screen. Keep chooses between the two
 * ways, and the lists have to be given to Show in file order for the reports to come out in that
 * order.
 */
#include "OrderedScreen.h"

namespace velmara {

void OrderedScreen::Show(ScreenEvents& events) {
    // Made on the wrapped screen directly, not through Report, which could append to the very list
    // being walked. Emptying it afterwards lets a file's events be shown in part before a question
    // and the rest later, without repeats.
    for (const auto& call : events) call(m_screen);
    events.clear();
}

void OrderedScreen::Report(std::function<void(RunScreen&)> call) {
    // The list belongs to the caller of Keep and must live until Keep names another.
    if (m_events != nullptr)
        m_events->push_back(std::move(call));
    else
        call(m_screen);
}

void OrderedScreen::CatchUp() {
    if (m_events != nullptr && m_beforeAsking) m_beforeAsking();
}

void OrderedScreen::SetStatusLine1(std::string_view text) {
    // The text is copied into the call, since the characters behind a view may be gone by the time
    // it is replayed. The other reports with text do the same.
    Report([text = std::string(text)](RunScreen& screen) { screen.SetStatusLine1(text); });
}

void OrderedScreen::SetStatusLine2(std::string_view text) {
    Report([text = std::string(text)](RunScreen& screen) { screen.SetStatusLine2(text); });
}

void OrderedScreen::SetRunButtonCaption(std::string_view text) {
    Report([text = std::string(text)](RunScreen& screen) { screen.SetRunButtonCaption(text); });
}

void OrderedScreen::Beep() {
    Report([](RunScreen& screen) { screen.Beep(); });
}

void OrderedScreen::ShowMessage(std::string_view text, std::string_view caption) {
    Report([text = std::string(text), caption = std::string(caption)](RunScreen& screen) {
        screen.ShowMessage(text, caption);
    });
}

bool OrderedScreen::AskYesNo(std::string_view text, std::string_view caption) {
    CatchUp();
    return m_screen.AskYesNo(text, caption);
}

ExistFileAnswer OrderedScreen::AskExistingFile(std::string_view existing) {
    CatchUp();
    return m_screen.AskExistingFile(existing);
}

void OrderedScreen::ReportFileError(const FileError& error) {
    Report([error](RunScreen& screen) { screen.ReportFileError(error); });
}

void OrderedScreen::ReportNotConverted(std::string_view path, int error) {
    Report([path = std::string(path), error](RunScreen& screen) {
        screen.ReportNotConverted(path, error);
    });
}

void OrderedScreen::ReportNoOutputName(std::string_view path) {
    Report([path = std::string(path)](RunScreen& screen) { screen.ReportNoOutputName(path); });
}

void OrderedScreen::ReportNotListed(std::string_view directory, int error) {
    Report([directory = std::string(directory), error](RunScreen& screen) {
        screen.ReportNotListed(directory, error);
    });
}

void OrderedScreen::ReportRunEnded() {
    Report([](RunScreen& screen) { screen.ReportRunEnded(); });
}

void OrderedScreen::ReportProfileGap(std::string_view profilePath, ProfileGap gap) {
    Report([profilePath = std::string(profilePath), gap](RunScreen& screen) {
        screen.ReportProfileGap(profilePath, gap);
    });
}

void OrderedScreen::ReportOutcome(std::string_view source, std::string_view output,
                                  const ConvertOutcome& outcome) {
    Report([source = std::string(source), output = std::string(output),
            outcome](RunScreen& screen) { screen.ReportOutcome(source, output, outcome); });
}

void OrderedScreen::ReportSkipped(std::string_view source, SkipReason why) {
    Report([source = std::string(source), why](RunScreen& screen) {
        screen.ReportSkipped(source, why);
    });
}

}  // namespace velmara
