#pragma once
// The application object: the settings and the running flag (Application), the main window,
// the About box and the help page.

#include <QString>
#include <QTranslator>
#include <memory>
#include <string>

#include "Application.h"
#include "LostSettings.h"

namespace velmara {

class CMainFrame;

class CVelmaraApp {
public:
    // `helpPage` is the HTML file that the help index opens.
    CVelmaraApp(std::string profilePath, QString helpPage);
    ~CVelmaraApp();

    // Sets the colours and Qt's texts, builds the main window with its form and shows it.
    void InitInstance();

    Application& App() { return m_app; }
    CMainFrame& MainFrame() { return *m_frame; }

    void OnAppAbout();
    void OnHelpIndex();

private:
    void ReportHelpFailed();

    Application m_app;
    // Says which settings a failed write lost.
    LostSettings m_lostSettings{m_app.Settings()};
    QString m_helpPage;
    QTranslator m_qtTexts;
    std::unique_ptr<CMainFrame> m_frame;
};

// The help page beside the program: ../share/velmara/velmara.html from its directory, the same
// in the build tree and where it is installed.
QString DefaultHelpPage();

}  // namespace velmara
