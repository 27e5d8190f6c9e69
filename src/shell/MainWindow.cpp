#include "shell/MainWindow.hpp"

#include "app/AppState.hpp"
#include "shell/AboutDialog.hpp"
#include "shell/RootView.hpp"
#include "shell/ScanToolbar.hpp"
#include "widgets/PlaceWithin.hpp"

#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QWindow>

namespace dorvale {

namespace {

// The least window, menus included: it fits a 1920 × 1080 screen at 150 % with a panel.
constexpr QSize leastWindow(1040, 680);

QAction* addCommand(QMenu& menu, const QString& text, const char* name,
                    const QKeySequence& shortcut = {}) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    return action;
}

} // namespace

MainWindow::MainWindow(AppState& state, QWidget* parent)
    : QMainWindow(parent)
    , m_state(state)
    , m_root(new RootView(state)) {
    setObjectName(QStringLiteral("mainWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Dorvale"));
    setCentralWidget(m_root);
    makeScanMenu();
    makeEditMenu();
    makeHelpMenu();
    fitMinimumToScreen();
    // F10 opens the first menu, as it does in the desktop's own programs; Alt and the
    // underlined letters work through the menu bar itself.
    auto* openMenus = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(openMenus, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().constFirst()); });
}

// The desktop's own layout: the scan commands and Quit under the first menu, Settings under
// Edit, About under Help.
void MainWindow::makeScanMenu() {
    QMenu* menu = menuBar()->addMenu(tr("&Scan"));
    menu->setObjectName(QStringLiteral("scanMenu"));
    connect(addCommand(*menu, tr("Scan &Entire Disk"), "scanEntireDiskAction",
                       QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, [this] { m_state.startScan(ScanTarget::wholeDisk()); });
    connect(addCommand(*menu, tr("Scan &Home Folder"), "scanHomeFolderAction",
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)),
            &QAction::triggered, this, [this] { m_state.startScan(ScanTarget::home()); });
    connect(addCommand(*menu, tr("Scan &Folder…"), "scanFolderAction",
                       QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, m_root->scanToolbar(), &ScanToolbar::chooseFolder);
    menu->addSeparator();
    connect(addCommand(*menu, tr("Quick &Clean"), "quickCleanAction",
                       QKeySequence(Qt::CTRL | Qt::Key_1)),
            &QAction::triggered, this, [this] { m_state.setSection(AppSection::SmartClean); });
    menu->addSeparator();
    connect(
        addCommand(*menu, tr("&Quit Dorvale"), "quitAction", QKeySequence(Qt::CTRL | Qt::Key_Q)),
        &QAction::triggered, this, &MainWindow::quitRequested);
}

void MainWindow::makeEditMenu() {
    QMenu* menu = menuBar()->addMenu(tr("&Edit"));
    menu->setObjectName(QStringLiteral("editMenu"));
    connect(addCommand(*menu, tr("&Settings…"), "settingsAction",
                       QKeySequence(Qt::CTRL | Qt::Key_Comma)),
            &QAction::triggered, this, &MainWindow::settingsRequested);
}

void MainWindow::makeHelpMenu() {
    QMenu* menu = menuBar()->addMenu(tr("&Help"));
    menu->setObjectName(QStringLiteral("helpMenu"));
    connect(addCommand(*menu, tr("Check for &Updates…"), "checkForUpdatesAction"),
            &QAction::triggered, this, &MainWindow::checkForUpdates);
    menu->addSeparator();
    connect(addCommand(*menu, tr("&About Dorvale"), "aboutAction"), &QAction::triggered, this,
            &MainWindow::showAbout);
}

QMessageBox* MainWindow::message(const QString& name) {
    auto* box = new QMessageBox(this);
    box->setObjectName(name);
    box->setWindowTitle(QStringLiteral("Dorvale"));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

void MainWindow::checkForUpdates() {
    QMessageBox* box = message(QStringLiteral("updatesMessage"));
    box->setIcon(QMessageBox::Information);
    box->setText(QString::fromStdString(m_state.services().updater.checkForUpdates()));
    box->open();
}

void MainWindow::showAbout() {
    (new AboutDialog(this))->open();
}

// Each window starts the services when it first shows; they replace their timer, so closing
// and reopening the window never adds one.
void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_started) {
        m_started = true;
        connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::followScreen);
        followScreen(windowHandle()->screen());
        keepInside(frameGeometry().size() - size());
        m_state.background().start();
    }
}

// A window manager tells the frame's size only once it has framed the window, which moves it.
void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    fitMinimumToScreen();
    const QSize frame = frameGeometry().size() - size();
    if (!m_placed && !frame.isNull()) {
        m_placed = true;
        keepInside(frame);
    }
}

void MainWindow::followScreen(QScreen* screen) {
    disconnect(m_screenWatch);
    if (screen != nullptr) {
        m_screenWatch = connect(screen, &QScreen::availableGeometryChanged, this,
                                &MainWindow::fitMinimumToScreen);
    }
    fitMinimumToScreen();
}

// The least window, less what a small or scaled screen cannot hold: the window with its frame
// and menu bar must fit the screen's free area, or its foot would be cut off.
void MainWindow::fitMinimumToScreen() {
    const QSize bars(0, menuBar()->sizeHint().height());
    QSize least = leastWindow - bars;
    if (const QScreen* shownOn = screen()) {
        const QSize frame = frameGeometry().size() - size();
        const QSize room = shownOn->availableGeometry().size() - frame - bars;
        least = least.boundedTo(room.expandedTo(QSize(0, 0)));
    }
    m_root->setMinimumSize(least);
}

// Brings the window, with a frame of `frame` around it, inside the screen's free area where
// it reaches past it: once when first shown, and once more when the window manager has framed
// it. Where the user moves the window afterwards is left alone.
void MainWindow::keepInside(const QSize& frame) {
    const QScreen* shownOn = screen();
    if (shownOn == nullptr || windowState() != Qt::WindowNoState ||
        shownOn->availableGeometry().contains(frameGeometry())) {
        return;
    }
    placeWithin(*this, frame, QRect(frameGeometry().topLeft(), size() + frame),
                shownOn->availableGeometry());
}

} // namespace dorvale
