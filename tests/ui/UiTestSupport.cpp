/*
 * Gives the UI tests a recorder for alerts, an application window on a prepared profile, scratch
 * files and small input helpers. An alert goes to the recorder's handler, which logs it and
 * returns the next queued answer if it is a question. A test queues answers and timer callbacks
 * before the action that needs them.
 */
#include "UiTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QtTest>

namespace velmara::test {

AlertRecorder::AlertRecorder() {
    // The handler keeps a pointer to this recorder, so the destructor has to take it out again.
    // Beeps, and questions with no answer left, get false.
    Alerts::Intercept([this](const Alert& alert) {
        alerts.push_back(alert);
        if (alert.kind != Alert::Kind::Question || answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    });
}

AlertRecorder::~AlertRecorder() { Alerts::Intercept({}); }

QStringList AlertRecorder::Log() const {
    QStringList log;
    for (const Alert& alert : alerts)
        log << (alert.kind == Alert::Kind::Beep ? QStringLiteral("beep")
                                                : alert.caption + QLatin1Char('|') + alert.text);
    return log;
}

TestWindow::TestWindow(const std::function<void(SettingsStore&)>& prepare,
                       const QString& helpPage) {
    const std::string profilePath =
        QDir(m_profileDir.path()).filePath(QStringLiteral("VELMARA.INI")).toStdString();
    m_profile = std::make_unique<SettingsStore>(profilePath);
    // Must come before the application is built on the same path, so that start-up already sees
    // these settings.
    if (prepare) prepare(*m_profile);
    m_app = std::make_unique<CVelmaraApp>(profilePath, helpPage);
    m_app->InitInstance();
}

TestWindow::~TestWindow() = default;

TestFiles::TestFiles() = default;

// The trailing slash lets callers append a name directly, as Path() does.
QString TestFiles::Dir() const { return m_dir.path() + QLatin1Char('/'); }

QString TestFiles::Path(const QString& relative) const { return Dir() + relative; }

void TestFiles::Write(const QString& relative, const QByteArray& bytes) const {
    QFile file(Path(relative));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.fileName()));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestFiles::MakeDir(const QString& relative) const { QVERIFY(QDir().mkpath(Path(relative))); }

QByteArray TestFiles::Read(const QString& relative) const {
    QFile file(Path(relative));
    // A missing file reads as empty; Exists() tells the two apart.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool TestFiles::Exists(const QString& relative) const { return QFile::exists(Path(relative)); }

QByteArray LongHtml() {
    QByteArray html = "<HTML><BODY>\n";
    for (int i = 0; i < 20000; ++i) html += "<P>line <B>" + QByteArray::number(i) + "</B></P>\n";
    return html + "</BODY></HTML>\n";
}

void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Fires once an event loop next runs, so anything captured by reference must live until then.
void WhenEventsRun(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

}  // namespace velmara::test
