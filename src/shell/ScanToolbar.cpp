/*
 * Shows the toolbar's scan controls as two forms in one stacked layout, switched by AppState's
 * scanning flag: an idle form with a split scan button and a menu of targets, and a scanning form
 * with a spinner, counts, the current path and Stop. AppState signals drive the toolbar:
 * scanChanged and scanTargetChanged relabel the button, isScanningChanged swaps the forms, and
 * progressChanged goes through a Throttle that calls showProgress. Swapping from the scanning form
 * back to the idle one starts a timer that scanAgain checks against the rescan guard. Menu actions
 * start a scan of a named target, while the button's plain click passes none.
 */
#include "shell/ScanToolbar.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "app/PathText.hpp"
#include "style/Theme.hpp"
#include "widgets/ActivitySpinner.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/Throttle.hpp"

#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace dorvale {

namespace {

constexpr int pathWidth = 260;
constexpr int spinnerSize = 16;

QAction* addTarget(QMenu& menu, const QString& text, const char* name) {
    QAction* action = menu.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// The label and button pointers are declared before m_idleForm and m_scanningForm, so their
// nullptr defaults are set before makeIdleForm and makeScanningForm assign them; declaring them
// later would wipe those assignments.
ScanToolbar::ScanToolbar(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_forms(new QStackedLayout(this))
    , m_idleForm(makeIdleForm())
    , m_scanningForm(makeScanningForm())
    , m_progress(new Throttle(
          progressRepaintInterval, [this] { showProgress(); }, this)) {
    setObjectName(QStringLiteral("scanToolbar"));
    // As wide as the wider form, so the toolbar keeps its width when the form changes; each
    // form keeps to the right.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_forms->addWidget(m_idleForm);
    m_forms->addWidget(m_scanningForm);
    // The current state is shown before the signals are connected, so the toolbar is right from
    // its first paint.
    refreshButton();
    showProgress();
    // The idle form was added first and so is current, so an idle start does not start the rescan
    // guard's timer.
    showForm();
    connect(&m_state, &AppState::isScanningChanged, this, &ScanToolbar::showForm);
    connect(&m_state, &AppState::scanChanged, this, &ScanToolbar::refreshButton);
    connect(&m_state, &AppState::scanTargetChanged, this, &ScanToolbar::refreshButton);
    // Each progress change only asks the Throttle, which later calls showProgress, so a burst of
    // changes does not repaint on every one.
    connect(&m_state, &AppState::progressChanged, m_progress, &Throttle::request);
}

QWidget* ScanToolbar::makeIdleForm() {
    auto* form = new QWidget;
    // The label names the button; the tool tip names the target.
    m_scanButton = new IconButton(QStringLiteral("arrow.clockwise"), QString());
    m_scanButton->setObjectName(QStringLiteral("scanButton"));
    // With MenuButtonPopup, the main part emits clicked (rescan) and only the arrow opens the
    // target menu.
    m_scanButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(m_scanButton);
    connect(addTarget(*menu, tr("Entire Disk"), "entireDiskAction"), &QAction::triggered, this,
            [this] { m_state.startScan(ScanTarget::wholeDisk()); });
    connect(addTarget(*menu, tr("Home Folder"), "homeFolderAction"), &QAction::triggered, this,
            [this] { m_state.startScan(ScanTarget::home()); });
    connect(addTarget(*menu, tr("Choose Folder…"), "chooseFolderAction"), &QAction::triggered, this,
            &ScanToolbar::chooseFolder);
    m_scanButton->setMenu(menu);
    connect(m_scanButton, &IconButton::clicked, this, &ScanToolbar::scanAgain);
    auto* layout = new QHBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(m_scanButton);
    return form;
}

QWidget* ScanToolbar::makeScanningForm() {
    auto* form = new QWidget;
    m_progressLine = new ElidedLabel;
    m_progressLine->setObjectName(QStringLiteral("progressLine"));
    m_progressLine->setTextStyle(TextStyle::Caption, Digits::Tabular);
    m_path = new ElidedLabel;
    m_path->setObjectName(QStringLiteral("progressPath"));
    m_path->setTextStyle(TextStyle::Caption2);
    m_path->setTone(Tone::Secondary);
    m_path->setElideMode(Qt::ElideMiddle);
    // A fixed width, so the Stop button stays put while paths of every length go by.
    m_path->setFixedWidth(pathWidth);
    m_stop = new QPushButton(tr("Stop"));
    m_stop->setObjectName(QStringLiteral("stopButton"));
    connect(m_stop, &QPushButton::clicked, this, [this] { m_state.cancelScan(); });

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    texts->addWidget(m_progressLine);
    texts->addWidget(m_path);
    auto* layout = new QHBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::small);
    layout->addStretch();
    layout->addWidget(new ActivitySpinner(spinnerSize), 0, Qt::AlignVCenter);
    layout->addLayout(texts);
    layout->addWidget(m_stop, 0, Qt::AlignVCenter);
    return form;
}

void ScanToolbar::showForm() {
    const bool scanning = m_state.isScanning();
    // The timer starts only on the swap from the scanning form, not on every idle update.
    if (!scanning && m_forms->currentWidget() == m_scanningForm) {
        m_stopGaveWay.start();
    }
    m_forms->setCurrentWidget(scanning ? m_scanningForm : m_idleForm);
}

// The second click of a double click on Stop, or a click that set out for Stop as the scan
// ended, lands on this button: it must not start the scan just stopped again.
void ScanToolbar::scanAgain() {
    // A timer that was never started is invalid, so no click is ignored before the first scan
    // ends. With a guard of 500 ms, a click 200 ms after Stop gave way is dropped, and one at 600
    // ms rescans.
    if (m_stopGaveWay.isValid() && std::chrono::milliseconds(m_stopGaveWay.elapsed()) <
                                       m_state.services().delays.rescanGuard) {
        return;
    }
    // Unlike the menu actions, this passes no target.
    m_state.startScan();
}

void ScanToolbar::refreshButton() {
    m_scanButton->setLabel(m_state.scan() ? tr("Rescan") : tr("Scan"));
    m_scanButton->setToolTip(tr("Scan: %1").arg(m_state.scanTarget().title()));
}

void ScanToolbar::showProgress() {
    const ScanProgressSnapshot& progress = m_state.progress();
    m_progressLine->setText(
        tr("%Ln files · %1", nullptr, pluralCount(progress.files)).arg(byteText(progress.bytes)));
    m_path->setText(shownPath(progress.currentPath, m_state.services().locations));
}

void ScanToolbar::chooseFolder() {
    const std::optional<std::string> folder = m_state.services().fileDialogs.chooseFolder(
        tr("Choose a folder to scan").toStdString(), tr("Scan").toStdString());
    if (!folder) {
        return;
    }
    // Only the line feed is checked; any other character in the path is accepted.
    if (folder->find('\n') != std::string::npos) {
        refuseFolder();
        return;
    }
    m_state.startScan(ScanTarget::folder(*folder));
}

void ScanToolbar::refuseFolder() {
    // open() with window modality returns at once, and WA_DeleteOnClose frees the box when it is
    // dismissed.
    auto* message = new QMessageBox(window());
    message->setObjectName(QStringLiteral("folderRefusedMessage"));
    message->setIcon(QMessageBox::Warning);
    message->setText(tr("This folder can’t be scanned"));
    message->setInformativeText(tr("Its path holds a line break, which Dorvale can’t keep in "
                                   "its lists of folders. Rename the folder and try again."));
    message->setWindowModality(Qt::WindowModal);
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
}

} // namespace dorvale
