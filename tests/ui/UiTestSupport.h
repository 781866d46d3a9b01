#pragma once
// What every window test needs: a fresh profile, the whole window built on it, a record of the
// beeps and message boxes (with the answers to give), files on disk, and a way to act while a
// run is going.

#include <QAbstractButton>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "Alerts.h"
#include "CMainFrame.h"
#include "CVelmaraApp.h"
#include "CVelmaraFormView.h"
#include "SettingsStore.h"

namespace velmara::test {

// Takes every beep and box while it lives. Questions are answered from `answers` (No when it
// is empty).
class AlertRecorder {
public:
    AlertRecorder();
    ~AlertRecorder();

    // "beep", or the caption and the text as "caption|text", in order.
    QStringList Log() const;

    std::vector<Alert> alerts;
    std::deque<bool> answers;
};

// The program on a profile of its own in a temporary directory.
class TestWindow {
public:
    // `prepare` writes the profile before the program starts.
    explicit TestWindow(const std::function<void(SettingsStore&)>& prepare = {},
                        const QString& helpPage = QStringLiteral("/nonexistent/velmara.html"));
    ~TestWindow();

    CVelmaraApp& App() { return *m_app; }
    CMainFrame& Frame() { return m_app->MainFrame(); }
    CVelmaraFormView& View() { return Frame().View(); }
    // A store of its own on the same profile file, as another reader would see it.
    SettingsStore& Profile() { return *m_profile; }

    template <typename W>
    W* Find(const char* name) {
        return Frame().findChild<W*>(QString::fromLatin1(name));
    }

private:
    QTemporaryDir m_profileDir;
    std::unique_ptr<SettingsStore> m_profile;
    std::unique_ptr<CVelmaraApp> m_app;
};

// A directory with files for a test; paths are given relative to it.
class TestFiles {
public:
    TestFiles();
    // The directory with a trailing "/", as the form shows it.
    QString Dir() const;
    QString Path(const QString& relative) const;
    void Write(const QString& relative, const QByteArray& bytes) const;
    void MakeDir(const QString& relative) const;
    QByteArray Read(const QString& relative) const;
    bool Exists(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

// An HTML file long enough that the window handles its events while the file is converted.
QByteArray LongHtml();

// Calls `action` once, from the first event processing after the call, which during a run is
// the run's message pump.
void WhenEventsRun(std::function<void()> action);

// A left click in the middle of the button.
void Click(QAbstractButton* button);

// The text of a UTF-8 literal.
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace velmara::test
