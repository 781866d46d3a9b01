#include "CMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>

#include "Alerts.h"
#include "CVelmaraApp.h"
#include "CVelmaraFormView.h"
#include "Icon.h"
#include "Menu.h"
#include "ResourceIds.h"
#include "Strings.h"
#include "UiText.h"

namespace velmara {

namespace {
// Commands that no document may perform: their items stay disabled whatever the keys say.
constexpr int kDocumentCommands[] = {res::kCmdFileNew, res::kCmdFileOpen, res::kCmdFileSave,
                                     res::kCmdFileSaveAs};

bool IsDocumentCommand(int id) {
    for (int c : kDocumentCommands)
        if (c == id) return true;
    return false;
}

// Commands that wait for the end of a run: their items show disabled while one goes on, and
// their keys do nothing then.
constexpr int kIdleCommands[] = {res::kCmdPreview};

bool IsIdleCommand(int id) {
    for (int c : kIdleCommands)
        if (c == id) return true;
    return false;
}

QString ItemText(const res::MenuItem& item) {
    QString text = FromUtf8(item.label);
    if (item.mnemonic) text += QStringLiteral("(&%1)").arg(QChar(item.mnemonic));
    if (item.ellipsis) text += QStringLiteral("...");
    if (!item.shortcut.empty()) text += QLatin1Char('\t') + FromUtf8(item.shortcut);
    return text;
}

QString CommandName(int id) { return QStringLiteral("command%1").arg(id); }

// A command runs when something handles it and no rule keeps it disabled; items without a
// handler show disabled, as the frame's command update did.
void BindCommand(QAction* action, int id, const std::map<int, std::function<void()>>& handlers) {
    const auto handler = handlers.find(id);
    const bool enabled = handler != handlers.end() && !IsDocumentCommand(id);
    action->setEnabled(enabled);
    if (enabled) QObject::connect(action, &QAction::triggered, action, handler->second);
}
}  // namespace

CMainFrame::CMainFrame(CVelmaraApp& app)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      m_app(app) {
    const std::string_view title = res::kDocTemplateString;
    setWindowTitle(FromUtf8(title.substr(0, title.find('\n'))));
    setWindowIcon(QPixmap(res::IconXpm()));

    m_view = new CVelmaraFormView(app.App(), this);
    setCentralWidget(m_view);

    std::map<int, std::function<void()>> handlers = m_view->CommandHandlers();
    handlers[res::kCmdExit] = [this] { close(); };
    handlers[res::kCmdAbout] = [&app] { app.OnAppAbout(); };
    handlers[res::kCmdHelpIndex] = [&app] { app.OnHelpIndex(); };
    for (const int id : kIdleCommands) {
        const auto handler = handlers.find(id);
        if (handler == handlers.end()) continue;
        handler->second = [this, run = handler->second] {
            if (m_app.App().running != 1) run();
        };
    }
    BuildMenu(handlers);
    BuildAccelerators(handlers);

    // Alt+F4 is the system menu's Close; the window manager usually turns it into a close
    // request itself, and where it does not the frame does.
    auto* closeKey = new QAction(this);
    closeKey->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    connect(closeKey, &QAction::triggered, this, &QWidget::close);
    addAction(closeKey);

    // The frame is exactly as large as the form and its menu, and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::BuildMenu(const std::map<int, std::function<void()>>& handlers) {
    for (const res::MenuPopup& popup : res::kMainMenu) {
        QString label = FromUtf8(popup.label);
        if (popup.mnemonic) label += QStringLiteral("(&%1)").arg(QChar(popup.mnemonic));
        QMenu* menu = menuBar()->addMenu(label);
        // The menu opens from the run's message pump too: its idle commands show disabled then.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            for (QAction* action : menu->actions()) {
                if (IsIdleCommand(action->property("command").toInt()))
                    action->setEnabled(m_app.App().running != 1);
            }
        });
        for (const res::MenuItem& item : popup.items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(ItemText(item));
            action->setObjectName(CommandName(item.id));
            action->setProperty("command", item.id);
            BindCommand(action, item.id, handlers);
            if (item.grayed) action->setEnabled(false);
        }
    }
}

void CMainFrame::BuildAccelerators(const std::map<int, std::function<void()>>& handlers) {
    for (const res::Accelerator& key : res::kAccelerators) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(FromUtf8(key.keys)));
        BindCommand(action, key.command, handlers);
        addAction(action);
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_app.App().running == 1) {
        Alerts::Message(this, FromUtf8(res::kBusyClosing), FromUtf8(res::kAppTitle));
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace velmara
