#include "CVelmaraApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QProcess>
#include <QUrl>

#include "Alerts.h"
#include "CAboutDlg.h"
#include "CMainFrame.h"
#include "CVelmaraFormView.h"
#include "Strings.h"
#include "TemplateBuilder.h"
#include "UiText.h"

namespace velmara {

// The caption of the run's messages and the window's own are one title.
static_assert(res::kAppTitle == Application::kTitle);

namespace {
// Every dialog and the form: light grey behind black text; a disabled control's text is the
// system's grey.
QPalette DialogPalette(QPalette palette) {
    const QColor grey(192, 192, 192);
    const QColor greyText(128, 128, 128);
    palette.setColor(QPalette::Window, grey);
    palette.setColor(QPalette::Button, grey);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, greyText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, greyText);
    return palette;
}
}  // namespace

CVelmaraApp::CVelmaraApp(std::string profilePath, QString helpPage)
    : m_app(std::move(profilePath)), m_helpPage(std::move(helpPage)) {}

CVelmaraApp::~CVelmaraApp() {
    // An opener still at work when the window goes is stopped without a word (a viewer it has
    // started stays open).
    if (m_frame)
        for (QProcess* opener : m_frame->findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
            opener->disconnect();
            opener->kill();
            opener->waitForFinished();
        }
    m_frame.reset();
}

void CVelmaraApp::InitInstance() {
    QApplication::setPalette(DialogPalette(QApplication::palette()));
    // Qt's own texts (an edit's context menu, for one) in Japanese, whatever the locale.
    if (m_qtTexts.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTexts);
    // Menus and message boxes use the dialogs' system font, so that Japanese renders too.
    QApplication::setFont(TemplateFont(res::kAboutBox));

    m_frame = std::make_unique<CMainFrame>(*this);
    m_lostSettings.SetOwner(m_frame.get());
    m_frame->View().OnInitialUpdate();
    m_frame->show();
}

void CVelmaraApp::OnAppAbout() {
    CAboutDlg about(m_frame.get());
    about.exec();
}

void CVelmaraApp::OnHelpIndex() {
    if (!QFileInfo(m_helpPage).isFile()) return ReportHelpFailed();
    // The desktop's opener starts the viewer and tells by its exit status whether one could
    // show the page; it is waited for without holding up the window. Its end is handled from
    // the event loop, so that the message box is not opened inside the process's own signal.
    auto* opener = new QProcess(m_frame.get());
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments(
        {QUrl::fromLocalFile(QFileInfo(m_helpPage).absoluteFilePath()).toString()});
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    QObject::connect(
        opener, &QProcess::finished, opener,
        [this, opener](int exitCode, QProcess::ExitStatus status) {
            opener->deleteLater();
            if (status != QProcess::NormalExit || exitCode != 0) ReportHelpFailed();
        },
        Qt::QueuedConnection);
    QObject::connect(
        opener, &QProcess::errorOccurred, opener,
        [this, opener](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart) return;
            opener->deleteLater();
            ReportHelpFailed();
        },
        Qt::QueuedConnection);
    opener->start();
}

void CVelmaraApp::ReportHelpFailed() {
    Alerts::Message(m_frame.get(), FromUtf8(res::kHelpFailed), FromUtf8(res::kAppTitle));
}

QString DefaultHelpPage() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(VELMARA_HELP_FROM_BIN));
}

}  // namespace velmara
