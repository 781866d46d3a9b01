// The form as the run's screen, and the files dropped on it.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <cstring>

#include "Alerts.h"
#include "CExistFileDlg.h"
#include "CVelmaraFormView.h"
#include "FormItems.h"
#include "PathLine.h"
#include "Strings.h"
#include "UiText.h"

namespace velmara {

void CVelmaraFormView::SetStatusLine1(std::string_view text) {
    ShowPathLine(*m_statusLine1, DisplayText(text));
}

void CVelmaraFormView::SetStatusLine2(std::string_view text) {
    ShowPathLine(*m_statusLine2, DisplayText(text));
}

void CVelmaraFormView::SetRunButtonCaption(std::string_view text) {
    m_runButton->setText(DisplayText(text));
}

void CVelmaraFormView::Beep() { Alerts::Beep(); }

void CVelmaraFormView::ShowMessage(std::string_view text, std::string_view caption) {
    Alerts::Message(this, DisplayText(text), DisplayText(caption));
}

bool CVelmaraFormView::AskYesNo(std::string_view text, std::string_view caption) {
    return Alerts::AskYesNo(this, DisplayText(text), DisplayText(caption));
}

ExistFileAnswer CVelmaraFormView::AskExistingFile(std::string_view existing) {
    CExistFileDlg dialog(m_app.Settings(), *this, std::string(existing), window());
    dialog.exec();
    return dialog.Answer();
}

void CVelmaraFormView::ReportFileError(const FileError& error) {
    m_failures.Add(error.Path());
    Alerts::Beep();
    Alerts::Message(
        this,
        FromUtf8(res::kFileError)
            .arg(DisplayText(error.Path()), QString::fromLocal8Bit(std::strerror(error.Error()))),
        FromUtf8(res::kAppTitle));
}

// A file that cannot be opened or created, a source without an output name and a directory that
// cannot be listed show no box: the run goes on, and its end says how many there were.
void CVelmaraFormView::ReportNotConverted(std::string_view path, int) { m_failures.Add(path); }

void CVelmaraFormView::ReportNoOutputName(std::string_view path) { m_failures.Add(path); }

void CVelmaraFormView::ReportNotListed(std::string_view directory, int) {
    m_failures.Add(directory);
}

// "作業終了しました。" stays on status line 1; line 2 tells the failures of the run, if any.
void CVelmaraFormView::ReportRunEnded() {
    if (!m_failures.Empty()) ShowPathLine(*m_statusLine2, m_failures.Summary());
    m_failures.Clear();
}

void CVelmaraFormView::ReportProfileGap(std::string_view profilePath, ProfileGap gap) {
    const std::string_view what = gap == ProfileGap::kMissing ? res::kProfileGapMissing
                                  : gap == ProfileGap::kEmpty ? res::kProfileGapEmpty
                                                              : res::kProfileGapUnreadable;
    Alerts::Message(this, FromUtf8(res::kProfileGap).arg(DisplayText(profilePath), FromUtf8(what)),
                    FromUtf8(res::kAppTitle));
}

std::vector<std::string> CVelmaraFormView::SelectedDirectoryItems() {
    std::vector<std::string> items;
    for (int i = 0; i < m_dirList->count(); ++i)
        if (m_dirList->item(i)->isSelected()) items.push_back(ItemBytes(m_dirList->item(i)));
    return items;
}

void CVelmaraFormView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// A dropped path's bytes come from the URL's percent-encoding: a name that is not UTF-8 (a
// Shift-JIS one) has no QString that gives its bytes back. A path that cannot be opened then goes
// through the run like any other.
void CVelmaraFormView::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) continue;
        const QByteArray bytes =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        paths.emplace_back(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    event->acceptProposedAction();
    // The run starts after the drop has been completed, so that the file manager that dropped
    // the files is not held up by the whole run.
    QTimer::singleShot(0, this, [this, paths = std::move(paths)] { m_run.OnDropFiles(paths); });
}

}  // namespace velmara
