#include "CPreviewDlg.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <cstring>

#include "DialogSupport.h"
#include "PathLine.h"
#include "Preview.h"
#include "ResourceIds.h"
#include "UiText.h"

namespace velmara {

namespace {

namespace id = res::preview;

constexpr std::string_view kNoFile = "ﾌﾟﾚﾋﾞｭｰするﾌｧｲﾙがありません。";
constexpr std::string_view kCutNote =
    "1 MBを超えるﾌｧｲﾙなので、最初の1 MB (1048576 ﾊﾞｲﾄ)だけを変換しています。";

// The output's text for the screen: decoded from its code, its CR LF as line breaks.
QString ShownText(const Preview& preview) {
    QString text = preview.output == OutputCode::kUtf8 ? QString::fromUtf8(preview.text)
                                                       : FromSjis(preview.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

QRect Grown(const QRect& rect, int wider, int higher) {
    return QRect(rect.topLeft(), QSize(rect.width() + wider, rect.height() + higher));
}

}  // namespace

CPreviewDlg::CPreviewDlg(SettingsStore& settings, std::function<FormSwitches()> switches,
                         QWidget* owner)
    : QDialog(owner, kDialogFlags | Qt::WindowMaximizeButtonHint),
      m_settings(settings),
      m_switches(std::move(switches)) {
    const BuiltTemplate built = BuildDialog(res::kPreviewDialog, *this);
    m_templateSize = built.size;
    // The template's size is the smallest; the window grows from there.
    setMinimumSize(built.size);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(true);
    setModal(false);

    m_closeButton = Control<QPushButton>(built, id::kClose);
    m_fileName = Control<QLabel>(built, id::kFileName);
    m_inputCode = Control<QLabel>(built, id::kInputCode);
    m_outputSize = Control<QLabel>(built, id::kOutputSize);
    m_note = Control<QLabel>(built, id::kNote);
    m_text = Control<QPlainTextEdit>(built, id::kText);
    m_closeRect = m_closeButton->geometry();
    m_fileNameRect = m_fileName->geometry();
    m_outputSizeRect = m_outputSize->geometry();
    m_noteRect = m_note->geometry();
    m_textRect = m_text->geometry();

    CentreOnScreen(*this, owner);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CPreviewDlg::ShowFile(std::string path) {
    m_path = std::move(path);
    Refresh();
}

void CPreviewDlg::Refresh() {
    ShowPathLine(*m_fileName, DisplayText(m_path));
    if (m_path.empty()) {
        m_inputCode->clear();
        m_outputSize->clear();
        m_note->setText(FromUtf8(kNoFile));
        m_text->clear();
        return;
    }
    const Preview preview = PreviewFile(m_settings, m_switches(), m_path);
    if (preview.error != 0) {
        m_inputCode->clear();
        m_outputSize->clear();
        m_note->setText(QStringLiteral("ﾌｧｲﾙを読めません(%1)。")
                            .arg(QString::fromLocal8Bit(std::strerror(preview.error))));
        m_text->clear();
        return;
    }
    m_inputCode->setText(QString::fromStdString(preview.inputCode));
    m_outputSize->setText(QStringLiteral("%1 ﾊﾞｲﾄ、%2 行  (%3)")
                              .arg(preview.text.size())
                              .arg(preview.lines)
                              .arg(preview.output == OutputCode::kUtf8
                                       ? QStringLiteral("UTF-8")
                                       : QStringLiteral("Shift-JIS")));
    m_note->setText(preview.cut ? FromUtf8(kCutNote) : QString());
    // The view keeps its place in the text when the file is converted again.
    const int scrolled = m_text->verticalScrollBar()->value();
    m_text->setPlainText(ShownText(preview));
    m_text->verticalScrollBar()->setValue(scrolled);
}

void CPreviewDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int wider = width() - m_templateSize.width();
    const int higher = height() - m_templateSize.height();
    m_closeButton->move(m_closeRect.x() + wider, m_closeRect.y());
    m_fileName->setGeometry(Grown(m_fileNameRect, wider, 0));
    ShowPathLine(*m_fileName, DisplayText(m_path));
    m_outputSize->setGeometry(Grown(m_outputSizeRect, wider, 0));
    m_note->setGeometry(Grown(m_noteRect, wider, 0));
    m_text->setGeometry(Grown(m_textRect, wider, higher));
}

}  // namespace velmara
