/*
 * Owns the application state and its windows: the main window, made at start and again after it
 * closes, the settings window, made on first request and kept, and the tray extra. Requests from
 * the tray and the main window's menus all end in openMainWindow, showSettings or quit. Whether
 * closing the last window quits follows whether the tray icon is shown. The state prepares on
 * aboutToQuit, and the destructor deletes the windows before the tray.
 */
#include "shell/DorvaleApp.hpp"

#include "app/AppState.hpp"
#include "platform/desktop/SingleInstance.hpp"
#include "shell/MainWindow.hpp"
#include "shell/settings/SettingsWindow.hpp"
#include "style/Symbols.hpp"

#include <QApplication>

#include <algorithm>

namespace dorvale {

namespace {

// Names the theme icon and the bundled fallback, ":/app/<name>.svg".
constexpr auto iconName = "app.dorvale.Dorvale";

// Whether a window the user can reach is open; pop-ups and tool tips do not count.
bool anyWindowOpen() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        const Qt::WindowType type = window->windowType();
        return window->isVisible() && (type == Qt::Window || type == Qt::Dialog);
    });
}

} // namespace

DorvaleApp::DorvaleApp(AppServices services, MenuBarExtra::TrayProbe trayAvailable, QObject* parent)
    : QObject(parent)
    , m_state(std::make_unique<AppState>(std::move(services))) {
    // The state gets its chance to finish while the event loop is still running.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_state.get(),
            &AppState::prepareToQuit);
    // Opened before the tray is followed, so that with no tray the first followTray finds a window
    // open and does not quit.
    openMainWindow();
    m_menuBarExtra = std::make_unique<MenuBarExtra>(*m_state, std::move(trayAvailable));
    connect(m_menuBarExtra.get(), &MenuBarExtra::shownChanged, this, &DorvaleApp::followTray);
    connect(m_menuBarExtra.get(), &MenuBarExtra::openRequested, this, &DorvaleApp::openMainWindow);
    connect(m_menuBarExtra.get(), &MenuBarExtra::quitRequested, this, &DorvaleApp::quit);
    // shownChanged covers later changes; this applies the tray's current one.
    followTray(m_menuBarExtra->isShown());
}

DorvaleApp::~DorvaleApp() {
    closeWindows();
}

QIcon DorvaleApp::icon() {
    Symbols::prepareIconTheme();
    return QIcon::fromTheme(QString::fromLatin1(iconName),
                            QIcon(QStringLiteral(":/app/%1.svg").arg(QLatin1String(iconName))));
}

MainWindow* DorvaleApp::mainWindow() const {
    return m_mainWindow;
}

void DorvaleApp::openMainWindow() {
    if (m_mainWindow == nullptr) {
        m_mainWindow = new MainWindow(*m_state);
        connect(m_mainWindow, &MainWindow::settingsRequested, this, &DorvaleApp::showSettings);
        connect(m_mainWindow, &MainWindow::quitRequested, this, &DorvaleApp::quit);
    }
    // show alone leaves a minimized window minimized; showNormal restores it first.
    if (m_mainWindow->isMinimized()) {
        m_mainWindow->showNormal();
    }
    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

void DorvaleApp::answerLaterLaunches(SingleInstance& instance) {
    // A second launch ends in this handler and brings the main window forward instead of starting
    // another.
    instance.setActivationHandler([this] { openMainWindow(); });
}

void DorvaleApp::showSettings() {
    if (m_settingsWindow == nullptr) {
        m_settingsWindow = std::make_unique<SettingsWindow>(*m_state);
    }
    m_settingsWindow->present(m_mainWindow);
}

void DorvaleApp::quit() {
    QCoreApplication::quit();
}

void DorvaleApp::closeWindows() {
    delete m_mainWindow;
    m_settingsWindow.reset();
    m_menuBarExtra.reset();
}

// Without the tray icon nothing would be left to reach the program by once its windows are
// closed.
void DorvaleApp::followTray(bool shown) {
    QApplication::setQuitOnLastWindowClosed(!shown);
    // Quitting on the last window closed acts only when a window closes; with none open now that
    // will not happen, so quit at once.
    if (!shown && !anyWindowOpen()) {
        quit();
    }
}

} // namespace dorvale
