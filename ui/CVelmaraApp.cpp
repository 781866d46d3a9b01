#include "CVelmaraApp.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QUrl>

#include "Alerts.h"
#include "CAboutDlg.h"
#include "CMainFrame.h"
#include "CVelmaraFormView.h"
#include "QtMessagePump.h"
#include "Strings.h"
#include "TemplateBuilder.h"
#include "UiText.h"

namespace velmara {

// The caption of the run's messages and the window's own are one title.
static_assert(res::kAppTitle == Application::kTitle);

CVelmaraApp::CVelmaraApp(std::string profilePath, QString helpPage)
    : m_app(std::move(profilePath)), m_helpPage(std::move(helpPage)) {}

CVelmaraApp::~CVelmaraApp() {
    m_frame.reset();
    RemoveQtMessagePump();
}

void CVelmaraApp::InitInstance() {
    // Every dialog and the form: light grey behind black text.
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Button, QColor(192, 192, 192));
    palette.setColor(QPalette::ButtonText, Qt::black);
    QApplication::setPalette(palette);
    // Menus and message boxes use the dialogs' system font, so that Japanese renders too.
    QApplication::setFont(TemplateFont(res::kAboutBox));

    InstallQtMessagePump();
    m_frame = std::make_unique<CMainFrame>(*this);
    m_frame->View().OnInitialUpdate();
    m_frame->show();
}

void CVelmaraApp::OnAppAbout() {
    CAboutDlg about(m_frame.get());
    about.exec();
}

void CVelmaraApp::OnHelpIndex() {
    if (QFileInfo(m_helpPage).isFile() &&
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_helpPage).absoluteFilePath())))
        return;
    Alerts::Message(m_frame.get(), FromUtf8(res::kHelpFailed), FromUtf8(res::kAppTitle));
}

QString DefaultHelpPage() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(VELMARA_HELP_FROM_BIN));
}

}  // namespace velmara
