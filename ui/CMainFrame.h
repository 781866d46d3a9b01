#pragma once
// The main window: a fixed-size frame around the form, with the menu and the accelerators.
// It refuses to close while a run is going.

#include <QMainWindow>
#include <functional>
#include <map>

class QAction;

namespace velmara {

class CVelmaraApp;
class CVelmaraFormView;

class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(CVelmaraApp& app);
    ~CMainFrame() override;

    CVelmaraFormView& View() { return *m_view; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenu(const std::map<int, std::function<void()>>& handlers);
    void BuildAccelerators(const std::map<int, std::function<void()>>& handlers);

    CVelmaraApp& m_app;
    CVelmaraFormView* m_view;
};

}  // namespace velmara
