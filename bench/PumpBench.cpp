// velmara-pump-bench: what the window's message pump costs and how quickly the window answers
// during a run. Runs the run button over DIR (its *.htm files, outputs into a temporary
// directory) REPS times and prints, as "key value" lines:
//   run_seconds        the best wall time of a button run
//   unpumped_seconds   the same without the pump (the window frozen meanwhile)
//   max_event_delay_ms the longest an event posted from outside waited before it was handled
//   stop_delay_ms      from a click on the run button during a run to the end of the run
// Usage: velmara-pump-bench DIR [REPS]

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "CMainFrame.h"
#include "CVelmaraApp.h"
#include "CVelmaraFormView.h"
#include "ProfileSchema.h"

using namespace velmara;
using Clock = std::chrono::steady_clock;

namespace {

const QEvent::Type kProbeType = static_cast<QEvent::Type>(QEvent::registerEventType());

struct ProbeEvent : QEvent {
    explicit ProbeEvent(Clock::time_point at) : QEvent(kProbeType), postedAt(at) {}
    Clock::time_point postedAt;
};

// Receives the probes and keeps the longest wait.
class Probe : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kProbeType) return QObject::event(e);
        const auto waited = Clock::now() - static_cast<ProbeEvent*>(e)->postedAt;
        maxDelay = std::max(maxDelay, waited);
        return true;
    }
    Clock::duration maxDelay{};
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Posts a probe every 10 ms from another thread, as input arrives from the display server.
class ProbeThread {
public:
    explicit ProbeThread(Probe& probe)
        : m_thread([this, &probe] {
              while (!m_done) {
                  QCoreApplication::postEvent(&probe, new ProbeEvent(Clock::now()));
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}
    ~ProbeThread() {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

void PostClick(QWidget* button) {
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    const QPointF global = button->mapToGlobal(at);
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                        Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, {}));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: velmara-pump-bench DIR [REPS]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QTemporaryDir work;
    const std::string profile = (work.path() + "/VELMARA.INI").toStdString();
    {
        SettingsStore settings(profile);
        settings.PutString(setting::kPrevDir, (dir + "/").toStdString());
        settings.PutString(setting::kOutDir, (work.path() + "/").toStdString());
        settings.PutInt(setting::kMode, 2);  // overwrite the last repetition's output
    }
    CVelmaraApp app(profile, QString());
    app.InitInstance();
    QPushButton* button = app.MainFrame().findChild<QPushButton*>("runButton");

    Probe probe;
    Clock::duration best = Clock::duration::max();
    for (int i = 0; i < reps; ++i) {
        QCoreApplication::processEvents();
        ProbeThread probes(probe);
        const auto start = Clock::now();
        button->click();
        best = std::min(best, Clock::now() - start);
    }

    QCoreApplication::processEvents();  // the last probes, before the window stops answering
    Clock::duration unpumped = Clock::duration::max();
    app.MainFrame().View().SetPumping(false);
    for (int i = 0; i < reps; ++i) {
        const auto start = Clock::now();
        button->click();
        unpumped = std::min(unpumped, Clock::now() - start);
    }
    app.MainFrame().View().SetPumping(true);

    // A click half-way through a run, delivered as the display server delivers it.
    Clock::time_point clickedAt;
    QTimer::singleShot(static_cast<int>(Ms(best) / 2), [&] {
        clickedAt = Clock::now();
        PostClick(button);
    });
    button->click();
    const auto stopDelay = Clock::now() - clickedAt;

    std::printf(
        "run_seconds %.3f\nunpumped_seconds %.3f\nmax_event_delay_ms %.1f\nstop_delay_ms %.1f\n",
        Ms(best) / 1000.0, Ms(unpumped) / 1000.0, Ms(probe.maxDelay), Ms(stopDelay));
    return 0;
}
